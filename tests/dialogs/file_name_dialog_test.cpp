/*
 * Plays keys and mouse clicks into the file name dialog, or calls its methods directly, and checks
 * the name it composes, its folder and pattern, the focus, the listing and the message boxes. A
 * scripted test opens a dialog, queues its events and only then calls Run(), which plays the queue
 * and yields cmCancel if the dialog is still up at the end. The fixture keeps the dialog alive
 * after Run(), so its state can be read once it has ended. Tables of cases share one DOS and one
 * application, so anything a case leaves behind reaches the next.
 */
#include "dialogs/file_name_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/file_info_bar.h"
#include "file_dialog_fixture.h"
#include "framework/button.h"
#include "framework/scroll_bar.h"

namespace file_dialog_test {
namespace {

using Texts = std::vector<std::string>;
using Boxes = std::vector<SeenBox>;

// Title and text must match what the fixture looks for on the screen, because boxes are recorded
// from the characters shown there and compared as a pair.
const SeenBox kBadDirectory{"Error", "Invalid drive or directory."};
const SeenBox kBadName{"Error", "Invalid file name."};

class FileNameDialogTest : public FileDialogTest {
 protected:
  // The first match in subview order wins, which matters when OK and Open are both present, as
  // they share command 800. Null if the dialog has no such button, so ClickButton needs a command
  // that the open dialog offers.
  TButton* ButtonFor(uint16_t command) const {
    for (TView* v : dialog->Subviews())
      if (auto* b = dynamic_cast<TButton*>(v); b && b->command == command) return b;
    return nullptr;
  }
  TFileInfoBar* Pane() const {
    for (TView* v : dialog->Subviews())
      if (auto* pane = dynamic_cast<TFileInfoBar*>(v)) return pane;
    return nullptr;
  }
  void ClickButton(uint16_t command) {
    // Column 3 of the top row lies inside the 11 x 2 button. The place is worked out when the
    // click is queued, so the dialog must already be on the desktop.
    const TPoint p = ScreenOf(ButtonFor(command), 3, 0);
    app.terminal.PushClick(p.x, p.y);
  }
  // What the dialog's data record holds.
  std::string DataRecord() {
    // GetData fills a fixed-size record; the conversion to a string stops at its first zero byte,
    // so the record has to be terminated.
    char rec[kFileNameRecSize];
    dialog->GetData(rec);
    return rec;
  }
  bool InputHasFocus() const { return dialog->current == dialog->NameInput; }
  bool ListHasFocus() const { return dialog->current == dialog->FileListBox; }
};

TEST_F(FileNameDialogTest, ButtonsFollowTheOptionsWordTheFirstOptionalOneIsTheDefault) {
  struct Expected {
    const char* title;
    uint16_t command;
    uint8_t flags;
  };
  const struct {
    uint16_t options;
    std::vector<Expected> buttons;
  } cases[] = {
      {foOkButton, {{"O~K~", 800, bfDefault}, {"Cancel", 11, bfNormal}}},
      {foOpenButton, {{"~O~pen", 800, bfDefault}, {"Cancel", 11, bfNormal}}},
      {foOkButton | foOpenButton | foReplaceButton | foClearButton | foHelpButton,
       {{"~O~pen", 800, bfDefault},
        {"O~K~", 800, bfNormal},
        {"~R~eplace", 801, bfNormal},
        {"~C~lear", 802, bfNormal},
        {"Cancel", 11, bfNormal},
        {"Help", 9, bfNormal}}},
      {foClearButton | foHelpButton, {{"~C~lear", 802, bfDefault}, {"Cancel", 11, bfNormal}, {"Help", 9, bfNormal}}},
      {0, {{"Cancel", 11, bfNormal}}},
  };
  for (const auto& k : cases) {
    // Never inserted into the desktop: the buttons and their bounds, relative to the dialog, exist
    // as soon as it is constructed.
    TFileNameDialog d(app.app->deskTop, dos, "*.PAL", "Save to File", "~N~ame", k.options, 0);
    std::vector<const TButton*> buttons;
    for (TView* v : d.Subviews())
      if (auto* b = dynamic_cast<TButton*>(v)) buttons.push_back(b);
    // Must stop the test on a mismatch, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(buttons.size(), k.buttons.size()) << k.options;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->title, k.buttons[i].title) << k.options;
      EXPECT_EQ(buttons[i]->command, k.buttons[i].command) << k.options;
      EXPECT_EQ(buttons[i]->flags, k.buttons[i].flags) << k.options << " " << buttons[i]->title;
      // Buttons are two rows high and start three rows apart, without gaps for options left out:
      // the third, i = 2, takes rows 9 and 10.
      EXPECT_EQ(buttons[i]->GetBounds(), TRect(35, 3 + 3 * static_cast<int>(i), 46, 5 + 3 * static_cast<int>(i)))
          << k.options << " " << buttons[i]->title;
    }
  }
}

TEST_F(FileNameDialogTest, OpensCentredWithThePatternInTheFocusedInputAndTabsInInsertionOrder) {
  Open(NewSaveDialog());
  // The odd cells are rounded down: (80 - 49) / 2 = 15 and (23 - 19) / 2 = 2.
  EXPECT_EQ(dialog->GetBounds(), TRect(15, 2, 64, 21));  // 49 x 19, centred on the 80 x 23 desktop
  EXPECT_EQ(dialog->title, "Save to File");
  EXPECT_EQ(dialog->NameInput->GetBounds(), TRect(3, 3, 31, 4));
  EXPECT_EQ(dialog->NameInput->maxLen, 79);
  EXPECT_EQ(dialog->FileListBox->GetBounds(), TRect(3, 6, 34, 14));
  // Two columns of eight rows hold 16 entries, so the 12 of C:\WORK fit without scrolling.
  EXPECT_EQ(dialog->FileListBox->numCols, 2);
  ASSERT_TRUE(dialog->FileListBox->scrollBar);
  EXPECT_EQ(dialog->FileListBox->scrollBar->GetBounds(), TRect(3, 14, 34, 15));
  EXPECT_EQ(Pane()->GetBounds(), TRect(1, 16, 48, 18));
  EXPECT_EQ(dialog->Folder, "C:\\WORK\\");
  EXPECT_EQ(dialog->Pattern, "*.PAL");
  EXPECT_EQ(dialog->NameInput->Data(), "*.PAL") << "the listing leaves the focused input alone";
  EXPECT_TRUE(InputHasFocus());
  EXPECT_EQ(Shown(dialog->FileListBox).size(), 12u);
  EXPECT_EQ(RowOf(dialog.get(), 2).substr(3, 4), "Name");  // a label's text starts one cell in
  EXPECT_EQ(RowOf(dialog.get(), 5).substr(3, 5), "Files");

  std::vector<TView*> focus;
  // Called before each event is fetched, and once more when the queue is empty, so four Tabs give
  // five samples. It refers to a local vector; TearDown unhooks the terminal callback before it
  // does anything else.
  onWait = [&] { focus.push_back(dialog->current); };
  for (int i = 0; i < 4; ++i) Key(kbTab);
  Run();
  // The scroll bar, the labels and the pane are not Tab stops, and the fourth Tab wraps round to
  // the input.
  const std::vector<TView*> expected = {dialog->NameInput, dialog->FileListBox, ButtonFor(cmFileAccept),
                                        ButtonFor(cmCancel), dialog->NameInput};
  EXPECT_EQ(focus, expected);
}

TEST_F(FileNameDialogTest, ComposeFileNameTakesTheDefaultExtensionFromThePattern) {
  Open(NewSaveDialog());
  // Names that fit 8.3 come back in capitals, others keep their case and full length. A typed
  // wildcard keeps the pattern's extension as it is, but a plain name drops the wildcards from it:
  // with *.T?T, MY* gives MY*.T?T and MYNOTE gives MYNOTE.TT.
  const struct {
    const char* pattern;
    const char* typed;
    const char* composed;
  } cases[] = {
      {"*.PAL", "MYPAL", "C:\\WORK\\MYPAL.PAL"},
      {"*.PAL", "  mypal  ", "C:\\WORK\\MYPAL.PAL"},
      {"*.PAL", "MYPAL.TXT", "C:\\WORK\\MYPAL.TXT"},
      {"*.PAL", "", "C:\\WORK\\*.PAL"},
      {"*.PAL", "M*", "C:\\WORK\\M*.PAL"},  // a new pattern
      {"*.PAL", ".TXT", "C:\\WORK\\*.TXT"},
      {"*.PAL", "SUB", "C:\\WORK\\SUB"},  // a directory stays as it is
      {"*.PAL", "sub\\", "C:\\WORK\\SUB\\*.PAL"},
      {"*.PAL", "..\\X", "C:\\X.PAL"},
      {"*.PAL", "D:\\DPAL", "D:\\DPAL.PAL"},
      {"*.PAL", "\\TOP", "C:\\TOP.PAL"},
      {"*.PAL", "ABCDEFGHIJ", "C:\\WORK\\ABCDEFGHIJ.PAL"},  // no 8.3 name: never cut to another file
      {"*.PAL", "solarized-tweak", "C:\\WORK\\solarized-tweak.PAL"},
      {"*.PAL", "theme.dark.pal", "C:\\WORK\\theme.dark.pal"},
      {"*.PAL", "sub\\Long-Name", "C:\\WORK\\SUB\\Long-Name.PAL"},
      {"*.PAL", "d:\\deep\\long-name.pal", "D:\\DEEP\\long-name.pal"},
      {"*.PAL", "pastel-22.pal", "C:\\WORK\\pastel-22.pal"},
      {"*.PAL", "ABCDEFGHIJ.PAL", "C:\\WORK\\ABCDEFGHIJ.PAL"},
      {"*.TXT", "MYNOTE", "C:\\WORK\\MYNOTE.TXT"},
      {"*.T?T", "MYNOTE", "C:\\WORK\\MYNOTE.TT"},
      {"*.T?T", "MY*", "C:\\WORK\\MY*.T?T"},
      {"*", "MYNOTE", "C:\\WORK\\MYNOTE"},
  };
  for (const auto& k : cases) {
    // Assigning the pattern does not rescan; composing needs just the folder, the pattern and the
    // input text.
    dialog->Pattern = k.pattern;
    dialog->NameInput->SetText(k.typed);
    EXPECT_EQ(dialog->ComposeFileName(), k.composed) << k.pattern << " + " << k.typed;
  }
  // A bare name joins the dialog's own folder, not the current directory of DOS, which is still
  // C:\WORK here.
  dialog->Folder = "D:\\DEEP\\";
  dialog->Pattern = "*.PAL";
  dialog->NameInput->SetText("X");
  EXPECT_EQ(dialog->ComposeFileName(), "D:\\DEEP\\X.PAL");
  EXPECT_EQ(DataRecord(), "D:\\DEEP\\X.PAL");
}

TEST_F(FileNameDialogTest, ALongNameOfAnEntryThereGivesThatEntryByItsDosName) {
  c.Write("work/solarized-dark.pal", "s");
  c.MakeDir("work/my-themes");
  Open(NewSaveDialog());
  // The search ignores case and also tries the pattern's extension: solarized-dark finds
  // solarized-dark.pal and yields its alias. A long name with no entry behind it, such as
  // solarized-tweak in the test above, stays long.
  const struct {
    const char* typed;
    const char* composed;
  } cases[] = {
      {"solarized-dark", "C:\\WORK\\SOLARI~1.PAL"},
      {"SOLARIZED-DARK.PAL", "C:\\WORK\\SOLARI~1.PAL"},
      {"my-themes", "C:\\WORK\\MY-THE~1"},  // a folder, without the pattern's extension
  };
  for (const auto& k : cases) {
    dialog->NameInput->SetText(k.typed);
    EXPECT_EQ(dialog->ComposeFileName(), k.composed) << k.typed;
  }
}

TEST_F(FileNameDialogTest, APatternADirectoryOrADriveTypedIntoTheNameChangesTheListing) {
  const struct {
    const char* typed;  // then Enter
    const char* folder;
    const char* pattern;
    Texts shown;
    const char* input;              // the first entry, put there by the list that took the focus
    const char* paneRow = nullptr;  // when not the new folder and pattern
  } cases[] = {
      {"*.txt",
       "C:\\WORK\\",
       "*.TXT",
       {"NOTES.TXT", "README.TXT", "PAINTS\\", "PLAIN\\", "SUB\\", "..\\"},
       "NOTES.TXT"},
      {"sub", "C:\\WORK\\SUB\\", "*.PAL", {"INNER.PAL", "..\\"}, "INNER.PAL"},
      {"..", "C:\\", "*.PAL", {"WORK\\"}, "WORK\\*.PAL"},
      {"d:", "D:\\", "*.PAL", {"DPAL.PAL", "DEEP\\"}, "DPAL.PAL"},
      {"d:\\deep\\*.*", "D:\\DEEP\\", "*.*", {"DEEP.PAL", "..\\"}, "DEEP.PAL"},
      // Nothing to announce: the input and the pane keep what they showed.
      {"e:", "E:\\", "*.PAL", {}, "e:", "C:\\WORK\\*.PAL"},
      {"",
       "C:\\WORK\\",
       "*.PAL",
       {"A.PAL", "A1.PAL", "AB.PAL", "HIDDEN~1.PAL", "PALETTE.PAL", "PASTEL.PAL", "PINK.PAL", "SYS.PAL", "PAINTS\\",
        "PLAIN\\", "SUB\\", "..\\"},
       "A.PAL"},
  };
  for (const auto& k : cases) {
    Open(NewSaveDialog());
    // Typing would replace the selection anyway; the empty case needs this key, or Enter would act
    // on the pattern still in the input.
    Key(kbBack);  // the selected pattern goes
    Type(k.typed);
    Key(kbEnter);
    EXPECT_EQ(Run(), cmCancel) << k.typed << ": still open when the script ran out";
    EXPECT_EQ(dialog->Folder, k.folder) << k.typed;
    EXPECT_EQ(dialog->Pattern, k.pattern) << k.typed;
    EXPECT_EQ(Shown(dialog->FileListBox), k.shown) << k.typed;
    EXPECT_TRUE(ListHasFocus()) << k.typed;
    EXPECT_EQ(dialog->NameInput->Data(), k.input) << k.typed;
    const std::string path = k.paneRow ? k.paneRow : std::string(k.folder) + k.pattern;
    // The pane is 47 cells wide: one blank, then the path padded to 46. C:\WORK\*.TXT has 13
    // characters and so gets 33 blanks. An expected path longer than 46 would wrap the unsigned
    // subtraction.
    EXPECT_EQ(RowOf(Pane(), 0), " " + path + std::string(46 - path.size(), ' ')) << k.typed;
    EXPECT_TRUE(boxes.empty()) << k.typed;
  }
}

TEST_F(FileNameDialogTest, ABareDriveMovesToThatDrivesCurrentDirectory) {
  ASSERT_EQ(dos.ChangeDirectory("D:\\DEEP"), dos::errNone);
  Open(NewSaveDialog());
  Type("d:");
  Key(kbEnter);
  Run();
  EXPECT_EQ(dialog->Folder, "D:\\DEEP\\");
  EXPECT_EQ(Shown(dialog->FileListBox), (Texts{"DEEP.PAL", "..\\"}));
}

TEST_F(FileNameDialogTest, AMissingDriveOrDirectoryOrAnIllegalNameSaysSoAndChangesNothing) {
  const struct {
    const char* typed;
    SeenBox box;
  } cases[] = {
      {"q:", kBadDirectory},
      {"q:\\pal\\*.pal", kBadDirectory},
      {"nope\\*.pal", kBadDirectory},
      {"nope\\x", kBadName},  // no wildcard: a name in a directory that is not there
      {"a b", kBadName},
      {"a;b", kBadName},
      {"long name", kBadName},  // too long for 8.3, and it holds a blank
      {"nope\\long-name", kBadName},
      {"this-name-is-far-too-long-for-the-seventy-nine-characters-of-a-dos-path", kBadName},
  };
  for (const auto& k : cases) {
    // Boxes add up over the whole test, so the comparison with a single box needs an empty record
    // for each case.
    ForgetBoxes();
    Open(NewSaveDialog());
    Type(k.typed);
    Key(kbEnter);
    Key(kbEnter);  // closes the message box
    EXPECT_EQ(Run(), cmCancel) << k.typed << ": still open when the script ran out";
    EXPECT_EQ(boxes, Boxes{k.box}) << k.typed;
    EXPECT_EQ(dialog->Folder, "C:\\WORK\\") << k.typed;
    EXPECT_EQ(dialog->Pattern, "*.PAL") << k.typed;
    // Eight files, three folders and the parent entry: the old listing is still there.
    EXPECT_EQ(dialog->FileListBox->range, 12) << k.typed;
    EXPECT_TRUE(InputHasFocus()) << k.typed;
    EXPECT_EQ(dialog->NameInput->Data(), k.typed) << k.typed;
  }
}

TEST_F(FileNameDialogTest, AFailedFolderChangeGivesTheFocusBackToTheNameInput) {
  Open(NewLoadDialog());
  dialog->FileListBox->Select();
  // Focusing a folder puts SUB\*.PAL into the input, so Enter asks for a listing and the complaint
  // is about the directory.
  dialog->FileListBox->FocusItem(IndexOf(dialog->FileListBox, "SUB\\"));
  std::filesystem::remove_all(c.Path() / "work/sub");  // gone before the user picks it
  Key(kbEnter);
  Key(kbEnter);  // closes the message box
  Run();
  EXPECT_EQ(boxes, Boxes{kBadDirectory});
  EXPECT_TRUE(InputHasFocus());
  EXPECT_EQ(dialog->Folder, "C:\\WORK\\");
}

TEST_F(FileNameDialogTest, TheParentEntryByEnterOrDoubleClickMovesUp) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Enter", [this] { Key(kbCtrlPgDn), Key(kbEnter); }},  // the last entry
      {"double click", [this] { DoubleClickItem(1); }},
  };
  for (const auto& [way, pick] : ways) {
    // The dialog starts in DOS's current directory, so each round has to begin in SUB again.
    ASSERT_EQ(dos.ChangeDirectory("C:\\WORK\\SUB"), dos::errNone);
    Open(NewLoadDialog());
    dialog->FileListBox->Select();
    dialog->FileListBox->FocusItem(0);
    ASSERT_EQ(Shown(dialog->FileListBox), (Texts{"INNER.PAL", "..\\"}));
    // Queued only now, because the double click takes its screen place from the open list; entry 1
    // is the parent.
    pick();
    EXPECT_EQ(Run(), cmCancel) << way << ": still open";
    EXPECT_EQ(dialog->Folder, "C:\\WORK\\") << way;
    EXPECT_EQ(dialog->Pattern, "*.PAL") << way;
    EXPECT_EQ(dialog->FileListBox->range, 12) << way;
    EXPECT_EQ(dialog->NameInput->Data(), "A.PAL") << way;
  }
}

TEST_F(FileNameDialogTest, EndsWithItsCommandOnlyOnALegalName) {
  // Enter in the input and the OK button end with cmFileAccept, a double click on a file with
  // cmOK. Code that tests the result of the dialog has to accept both.
  const struct {
    const char* name;
    std::function<void()> script;
    bool load;
    uint16_t command;
    const char* fileName;
  } cases[] = {
      {"typed and Enter", [this] { Type("mypal"), Key(kbEnter); }, false, cmFileAccept, "C:\\WORK\\MYPAL.PAL"},
      {"typed and OK", [this] { Type("mypal"), ClickButton(cmFileAccept); }, false, cmFileAccept,
       "C:\\WORK\\MYPAL.PAL"},
      {"with extension", [this] { Type("mypal.txt"), Key(kbEnter); }, false, cmFileAccept, "C:\\WORK\\MYPAL.TXT"},
      {"long name", [this] { Type("abcdefghij.pal"), Key(kbEnter); }, false, cmFileAccept, "C:\\WORK\\abcdefghij.pal"},
      {"other drive", [this] { Type("d:\\new"), Key(kbEnter); }, false, cmFileAccept, "D:\\NEW.PAL"},
      {"Open", [this] { Type("pink"), Key(kbEnter); }, true, cmFileAccept, "C:\\WORK\\PINK.PAL"},
      {"double click on a file", [this] { DoubleClickItem(4); }, false, cmOK, "C:\\WORK\\PALETTE.PAL"},
      {"after a new pattern",
       [this] {
         // This Enter only changes the listing and hands the focus to the list, so the name must
         // be selected again before typing. The new pattern then supplies .TXT to mynote.
         Type("*.txt"), Key(kbEnter);
         Key(kbAltN);  // back to the name
         Type("mynote"), Key(kbEnter);
       },
       false, cmFileAccept, "C:\\WORK\\MYNOTE.TXT"},
      {"in a subdirectory", [this] { Type("sub"), Key(kbEnter), Key(kbAltN), Type("x"), Key(kbEnter); }, false,
       cmFileAccept, "C:\\WORK\\SUB\\X.PAL"},
  };
  for (const auto& k : cases) {
    ForgetBoxes();
    // Opened before the script is queued, since clicks are aimed at the screen places of the open
    // dialog.
    Open(k.load ? NewLoadDialog() : NewSaveDialog());
    k.script();
    EXPECT_EQ(Run(), k.command) << k.name;
    EXPECT_EQ(dialog->ComposeFileName(), k.fileName) << k.name;
    EXPECT_EQ(DataRecord(), k.fileName) << k.name;
    EXPECT_TRUE(boxes.empty()) << k.name;
  }
}

TEST_F(FileNameDialogTest, CancelAndEscEndWithCancelWhateverTheInputHolds) {
  // On Enter, the first three would bring up a message box, the next two would change the listing
  // and the last would be accepted; cancelling must do none of these.
  for (const char* typed : {"q:", "a b", "nope\\x", "*.txt", "sub", "mypal"}) {
    for (bool esc : {true, false}) {
      ForgetBoxes();
      Open(NewSaveDialog());
      Type(typed);
      if (esc)
        Key(kbEsc);
      else
        ClickButton(cmCancel);
      Key('z');  // left over when the dialog ended at once
      EXPECT_EQ(Run(), cmCancel) << typed;
      EXPECT_FALSE(app.terminal.ScriptEmpty()) << typed << (esc ? " Esc" : " Cancel") << " ended the dialog later";
      EXPECT_TRUE(boxes.empty()) << typed;
      EXPECT_EQ(dialog->Folder, "C:\\WORK\\") << typed;
      EXPECT_EQ(dialog->Pattern, "*.PAL") << typed;
      // Uses up the z, which would otherwise be typed into the dialog of the next round.
      app.RunScript();  // the left-over key
    }
  }
}

TEST_F(FileNameDialogTest, TheLoadUseShowsTheFirstEntryAndTheInputFollowsTheListByKeysAndMouse) {
  Open(NewLoadDialog());
  dialog->FileListBox->Select();
  // The input follows the list only while it does not have the focus itself, hence the Select
  // before this.
  dialog->FileListBox->FocusItem(0);
  EXPECT_EQ(dialog->NameInput->Data(), "A.PAL");
  EXPECT_EQ(ButtonFor(cmFileAccept)->title, "~O~pen");

  // The input's text and whether the list has the focus, before each event.
  std::vector<std::pair<std::string, bool>> seen;
  // A click is two events, press and release, so the script below has nine events and gives ten
  // samples, the last one taken with the queue empty.
  onWait = [&] { seen.push_back({dialog->NameInput->Data(), ListHasFocus()}); };
  Key(kbDown);
  ClickItem(6);  // PINK.PAL
  Key(kbShiftTab);
  // Entry 10 sits in the second column, third row: 10 / 8 = 1 and 10 % 8 = 2. The place is fixed
  // when queued, which holds because the list never scrolls here.
  ClickItem(10);  // SUB: the press takes the focus from the input first
  Key(kbShiftTab);
  const TPoint arrow = ScreenOf(dialog->FileListBox->scrollBar, 0, 0);
  // One column is eight entries, so the focus goes from 10 to 2, AB.PAL.
  app.terminal.PushClick(arrow.x, arrow.y);  // the bar's left arrow selects the list, one column back
  Run();
  const std::vector<std::pair<std::string, bool>> expected = {
      {"A.PAL", true},      {"A1.PAL", true},     {"PINK.PAL", true},    {"PINK.PAL", true}, {"PINK.PAL", false},
      {"SUB\\*.PAL", true}, {"SUB\\*.PAL", true}, {"SUB\\*.PAL", false}, {"AB.PAL", true},   {"AB.PAL", true},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(FileNameDialogTest, SetDataTakesAPathAndAPresetPatternChangesTheListing) {
  Open(NewSaveDialog());
  EXPECT_EQ(dialog->DataSize(), kFileNameRecSize);
  // The order matters, as one dialog takes all the presets in turn: the empty one keeps the folder
  // and pattern that D:\*.* left behind.
  const struct {
    const char* preset;
    const char* folder;
    const char* pattern;
    int listed;
    const char* fileName;
  } cases[] = {
      {"MYPAL", "C:\\WORK\\", "*.PAL", 12, "C:\\WORK\\MYPAL.PAL"},
      {"C:\\WORK\\*.TXT", "C:\\WORK\\", "*.TXT", 6, "C:\\WORK\\*.TXT"},
      {"D:\\*.*", "D:\\", "*.*", 2, "D:\\*.*"},
      {"", "D:\\", "*.*", 2, "D:\\*.*"},
  };
  for (const auto& k : cases) {
    char rec[kFileNameRecSize] = {};
    // copy() adds no terminator; the zeroed buffer and the byte held back supply it.
    std::string(k.preset).copy(rec, sizeof rec - 1);
    dialog->SetData(rec);
    EXPECT_EQ(dialog->Folder, k.folder) << k.preset;
    EXPECT_EQ(dialog->Pattern, k.pattern) << k.preset;
    EXPECT_EQ(dialog->FileListBox->range, k.listed) << k.preset;
    EXPECT_EQ(dialog->NameInput->Data(), k.preset) << k.preset;
    EXPECT_TRUE(InputHasFocus()) << k.preset;
    EXPECT_EQ(DataRecord(), k.fileName) << k.preset;
  }
}

TEST_F(FileNameDialogTest, WithoutTheInitialReadTheEmptyFolderStandsForTheCurrentDirectory) {
  // Skips the scan during construction, which leaves the list and the folder empty until something
  // asks for a listing.
  Open(new TFileNameDialog(app.app->deskTop, dos, "*.PAL", "Save to File", "~N~ame", foOkButton | foNoInitialRead, 0));
  EXPECT_EQ(dialog->FileListBox->range, 0);
  EXPECT_EQ(dialog->Folder, "");
  dialog->NameInput->SetText("X");
  EXPECT_EQ(dialog->ComposeFileName(), "C:\\WORK\\X.PAL");
  EXPECT_EQ(RowOf(Pane(), 0).substr(0, 15), " C:\\WORK\\*.PAL ");
  // Even an empty preset makes the dialog read the listing that construction skipped, here the 12
  // entries of C:\WORK.
  dialog->SetData("");
  EXPECT_EQ(dialog->FileListBox->range, 12);
}

}  // namespace
}  // namespace file_dialog_test
