/*
 * Drives the palette, file and directory commands through the real dialogs, with keys queued in a
 * headless terminal, and checks the results in the emulated VGA, the files on the emulated drive
 * and the current DOS directory. Keys must be queued before the command is sent, since the modal
 * dialog reads them while the command runs. What can be seen only while a dialog is open is looked
 * at from the terminal's wait callback. The last test uses no editor fixture and runs a whole
 * interactive session instead, from start directory to exit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "dialogs/file_list_box.h"
#include "dialogs/file_name_dialog.h"
#include "framework/desktop.h"
#include "palette/commands.h"
#include "startup/interactive_run.h"
#include "startup/program_entry.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class PaletteCommandsTest : public EditorFixture {
 protected:
  void Type(const std::string& text) {
    for (char c : text) terminal.PushKey(static_cast<uint8_t>(c));
  }
  // Runs a command whose modal dialog takes the keys queued so far; `during`
  // looks at the screen while the dialog waits for its first key.
  void RunCommand(uint16_t command, std::function<void()> during = nullptr) {
    // The terminal calls back at each wait, but a later wait may find the dialog changed or
    // closed, so only the first one is passed on to `during`.
    bool looked = false;
    terminal.OnWait([&](term::HeadlessTerminal&) {
      if (!looked && during) {
        looked = true;
        during();
      }
    });
    Command(command);
    // The callback refers to locals of this call, so it must be taken out before they go out of
    // scope.
    terminal.OnWait(nullptr);
  }
  // The file layout is the memory layout: 16 colours of three bytes each, red, green, blue, so
  // colour k starts at byte 3 * k and the whole is 48 bytes.
  std::string Bytes(const TPalette16& p) const {
    return std::string(reinterpret_cast<const char*>(p.data()), sizeof p);
  }
  // Reads the colours back from the VGA registers rather than from the editor's own palette state,
  // so a test sees what is on the screen.
  TPalette16 Shown() const {
    TPalette16 p;
    ReadPalette(machine.vga, p);
    return p;
  }
  TGroup* TopDialog() const { return dynamic_cast<TGroup*>(app->TheTopView); }
};

TEST_F(PaletteCommandsTest, SaveWritesExactlyWhatTheScreenShows) {
  SetColour(5, {1, 2, 3});  // changed behind the editor's back: the file must still have it
  // Three tabs reach the red bar of the current colour, 1, and one step to the right takes its red
  // from 0 to 1. Clearing the recorded writes afterwards leaves only those the save itself might
  // make.
  for (int i = 0; i < 3; ++i) Key(kbTab);
  Key(kbRight);
  writes.clear();
  Type("MYPAL");
  terminal.PushKey(kbEnter);
  bool nameFocused = false;
  RunCommand(cmSavePal, [&] {
    auto* d = dynamic_cast<TFileNameDialog*>(app->TheTopView);
    nameFocused = d && d->NameInput->GetState(sfFocused);
  });
  EXPECT_TRUE(nameFocused) << "the save dialog opens with its name input focused";
  ASSERT_TRUE(std::filesystem::exists(machine.c.Path() / "MYPAL.PAL"));
  const std::string file = machine.c.Read("MYPAL.PAL");
  EXPECT_EQ(file.size(), 48u);
  EXPECT_EQ(file, Bytes(Shown()));
  // Byte 3 * 5 + 2 = 17 is the blue of colour 5, set to 3 above without the editor knowing.
  EXPECT_EQ(file[3 * 5 + 2], 3);
  EXPECT_EQ(file[3 * 1], 1) << "the edited red of colour 1";
  EXPECT_TRUE(writes.empty()) << "saving writes no colour register";
}

TEST_F(PaletteCommandsTest, SaveThenLoadLeavesEveryColourAsItWas) {
  SetColour(9, {10, 20, 30});
  const TPalette16 saved = Shown();
  Type("ROUND");
  terminal.PushKey(kbEnter);
  RunCommand(cmSavePal);
  // Puts the start colours back first. Without the check that the screen now differs from the
  // saved palette, a load that did nothing would pass as well.
  Command(cmRestorePal);
  ASSERT_NE(Shown(), saved);
  Type("ROUND.PAL");
  terminal.PushKey(kbEnter);
  RunCommand(cmLoadPal);
  EXPECT_EQ(Shown(), saved);
  EXPECT_EQ(palette.CurrentColor, 1);
}

TEST_F(PaletteCommandsTest, ALoadedPaletteShowsOnTheBarsAndTheGridKeepsItsColour) {
  std::string file(48, '\0');
  // Colour 1 takes bytes 3 to 5. The blue of 100 tells limiting from masking: the bar must show
  // 63, whereas keeping the low six bits would give 100 - 64 = 36.
  file[3] = 7, file[4] = 8, file[5] = 100;  // colour 1, its blue above 63
  machine.c.Write("HOT.PAL", file);
  bool listFocused = false;
  terminal.PushKey(kbEnter);  // the list is focused on HOT.PAL, the only file
  RunCommand(cmLoadPal, [&] {
    auto* d = dynamic_cast<TFileNameDialog*>(app->TheTopView);
    listFocused = d && d->FileListBox->GetState(sfFocused);
  });
  EXPECT_TRUE(listFocused) << "the load dialog opens with its list focused";
  EXPECT_EQ(dialog->RedBar->value, 7);
  EXPECT_EQ(dialog->GreenBar->value, 8);
  EXPECT_EQ(dialog->BlueBar->value, 63);
  EXPECT_EQ(dialog->BlueLabel->text, "Blue = 63");
  EXPECT_EQ(dialog->ColorGrid->Selected, 1);
}

TEST_F(PaletteCommandsTest, AShortFileSaysErrorLoadingFileAndChangesNothing) {
  // One byte short of the 48 a palette needs, and filled with ones, so a partly applied load would
  // change the colours.
  machine.c.Write("SHORT.PAL", std::string(47, '\x01'));
  const TPalette16 before = Shown();
  std::string boxText;
  Type("SHORT.PAL");
  terminal.PushKey(kbEnter);
  terminal.PushKey(kbEnter);  // closes the message box
  bool seen = false;
  // The message box comes up only after the dialog has taken its keys, so the screen is searched
  // at every wait until the text is found, not just at the first as RunCommand does.
  terminal.OnWait([&](term::HeadlessTerminal& t) {
    for (int y = 0; y < 25 && !seen; ++y)
      if (t.Text(y).find("Error loading file!") != std::string::npos) seen = true;
  });
  Command(cmLoadPal);
  terminal.OnWait(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(dialog->RedLabel->text, "~R~ed   = 0") << "the bars did not move";
}

TEST_F(PaletteCommandsTest, CancelChangesNothing) {
  const TPalette16 before = Shown();
  // The text is typed before Esc, so each dialog has a usable name in hand when it is cancelled.
  // Afterwards the current directory must still be the root, which DOS reports as an empty string.
  for (uint16_t command : {cmSavePal, cmLoadPal, cmNewDir}) {
    Type("NOTHING");
    terminal.PushKey(kbEsc);
    RunCommand(command);
  }
  EXPECT_EQ(Shown(), before);
  EXPECT_FALSE(std::filesystem::exists(machine.c.Path() / "NOTHING.PAL"));
  std::string cwd;
  EXPECT_EQ(machine.dos.GetCurrentDirectory(0, cwd), dos::errNone);
  EXPECT_EQ(cwd, "");
}

TEST_F(PaletteCommandsTest, SavingOverAnExistingFileReplacesItWithoutAQuestion) {
  // Longer than a palette on purpose: if the save wrote over the old bytes without replacing the
  // file, 52 of the x characters would remain after the first 48 bytes.
  machine.c.Write("OLD.PAL", std::string(100, 'x'));
  Type("OLD");
  terminal.PushKey(kbEnter);
  RunCommand(cmSavePal);
  EXPECT_EQ(machine.c.Read("OLD.PAL"), Bytes(Shown()));
}

TEST_F(PaletteCommandsTest, ASaveThatCannotBeMadeSaysSoAndLeavesTheOldFile) {
  const auto ro = machine.c.Write("RO.PAL", "keep me");
  chmod(ro.c_str(), 0444);
  // The first name meets a read-only file, the second a folder that does not exist. The message is
  // required for the first only; for both, the old file must survive and no other file may appear.
  for (const char* name : {"RO", "NOSUCH\\DIR\\X"}) {
    bool seen = false;
    terminal.OnWait([&](term::HeadlessTerminal& t) {
      for (int y = 0; y < 25; ++y)
        if (t.Text(y).find("Error saving file!") != std::string::npos) seen = true;
    });
    Type(name);
    terminal.PushKey(kbEnter);
    terminal.PushKey(kbEnter);  // the message box
    terminal.PushKey(kbEsc);    // the dialog, if still open
    Command(cmSavePal);
    terminal.OnWait(nullptr);
    if (std::string(name) == "RO") {
      EXPECT_TRUE(seen) << name;
    }
  }
  EXPECT_EQ(machine.c.Read("RO.PAL"), "keep me");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(machine.c.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "nothing half-written is left behind";
}

// A name DOS cannot hold is the host file of that name, never its 8.3 cut.
TEST_F(PaletteCommandsTest, ALongNameSavesAndLoadsTheHostFileOfThatName) {
  machine.c.Write("solarized-dark.pal", std::string(48, '\x01'));
  // Makes the screen differ from the ones already in solarized-dark.pal, so that file can match
  // only if the save really rewrote it.
  SetColour(3, {7, 8, 9});
  const TPalette16 edited = Shown();
  // Three cases: a new name that gets .PAL added, an existing file typed in other letter case, and
  // a name whose own extension is kept.
  for (const char* name : {"solarized-tweak", "Solarized-Dark", "theme.dark"}) {
    Type(name);
    terminal.PushKey(kbEnter);
    RunCommand(cmSavePal);
  }
  EXPECT_EQ(machine.c.Read("solarized-tweak.PAL"), Bytes(edited)) << "a new file keeps the name as typed";
  EXPECT_EQ(machine.c.Read("solarized-dark.pal"), Bytes(edited)) << "the file of that name, in any case";
  EXPECT_EQ(machine.c.Read("theme.dark"), Bytes(edited)) << "it has an extension";
  EXPECT_FALSE(std::filesystem::exists(machine.c.Path() / "SOLARIZE.PAL")) << "no cut name";

  machine.c.Write("solarized-light.pal", std::string(48, '\x02'));
  terminal.PushKey(kbAltN);  // the load dialog opens in its file list
  Type("solarized-light");
  terminal.PushKey(kbEnter);
  RunCommand(cmLoadPal);
  TPalette16 loaded;
  // The file holds 48 bytes of value 2, so each of the 16 colours must come out as (2, 2, 2),
  // unlike the edited palette shown before.
  for (TRgb& c : loaded) c = {2, 2, 2};
  EXPECT_EQ(Shown(), loaded);
}

TEST_F(PaletteCommandsTest, ALongFolderNameIsTheFolderOfThatName) {
  machine.c.Write("my-themes/THERE.PAL", std::string(48, '\0'));
  terminal.PushKey(kbAltN);
  Type("my-themes");
  terminal.PushKey(kbEnter);
  RunCommand(cmNewDir);
  std::string cwd;
  ASSERT_EQ(machine.dos.GetCurrentDirectory(0, cwd), dos::errNone);
  // The long name typed in the dialog finds the folder, but DOS reports the directory under its
  // short 8.3 alias.
  EXPECT_EQ(cwd, "MY-THE~1");
}

TEST_F(PaletteCommandsTest, TheDirectoryChosenIsTheOneTheNextFileDialogLists) {
  machine.c.MakeDir("WORK");
  machine.c.Write("WORK/THERE.PAL", std::string(48, '\0'));
  terminal.PushKey(kbAltN);  // the directory name, from the tree that has the focus
  Type("C:\\WORK");
  terminal.PushKey(kbEnter);
  RunCommand(cmNewDir);
  std::string cwd;
  EXPECT_EQ(machine.dos.GetCurrentDirectory(0, cwd), dos::errNone);
  ASSERT_EQ(cwd, "WORK");
  std::string folder, first;
  // Queued before the dialog opens; `during` looks at the first wait, and this key then closes the
  // dialog without loading anything.
  terminal.PushKey(kbEsc);
  RunCommand(cmLoadPal, [&] {
    auto* d = dynamic_cast<TFileNameDialog*>(app->TheTopView);
    if (!d) return;
    folder = d->Folder;
    first = d->NameInput->Data();
  });
  EXPECT_EQ(folder, "C:\\WORK\\");
  // The name input already holds the first file of the list, which shows that the list was read
  // from the new directory.
  EXPECT_EQ(first, "THERE.PAL");
  EXPECT_TRUE(writes.empty()) << "changing the directory writes no colour register";
}

TEST(InteractiveRunTest, TheStartDirectoryIsBackAtTheEnd) {
  testing_support::EmulatedMachine machine;
  term::HeadlessTerminal terminal;
  machine.c.MakeDir("PAL");
  machine.c.MakeDir("ELSE");
  ASSERT_EQ(machine.dos.ChangeDirectory("\\PAL"), dos::errNone);
  ProgramRun run;
  run.StartDirectory = "C:\\PAL";
  // F5, then the directory dialog changes to C:\ELSE; Alt+X ends the run.
  terminal.PushKey(kbF5);
  terminal.PushKey(kbAltN);
  for (char c : std::string("C:\\ELSE")) terminal.PushKey(static_cast<uint8_t>(c));
  terminal.PushKey(kbEnter);
  terminal.PushKey(kbAltX);
  bool changed = false;
  // The directory is PAL both before and after the run, so the change to ELSE can be observed only
  // from inside, while the session waits for keys.
  terminal.OnWait([&](term::HeadlessTerminal&) {
    std::string cwd;
    EXPECT_EQ(machine.dos.GetCurrentDirectory(0, cwd), dos::errNone);
    if (cwd == "ELSE") changed = true;
  });
  EXPECT_EQ(RunInteractiveSession(machine.vga, machine.dos, terminal, run), 0);
  EXPECT_TRUE(changed) << "the directory dialog did change it during the run";
  std::string cwd;
  EXPECT_EQ(machine.dos.GetCurrentDirectory(0, cwd), dos::errNone);
  EXPECT_EQ(cwd, "PAL");
}

}  // namespace
