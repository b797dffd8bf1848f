#include "dialogs/quick_dir_dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dir_dialog_fixture.h"
#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/headless_app.h"
#include "framework/input_line.h"
#include "terminal/key_codes.h"

namespace {

using dir_dialog_test::kClosed;
using dir_dialog_test::kFirst;
using dir_dialog_test::kLast;
using dir_dialog_test::kMiddle;
using dir_dialog_test::kPath;

constexpr uint16_t kHistoryId = 0;
constexpr int kTreeWidth = 29;
constexpr int kTreeRows = 10;

// The dialog as the directory command builds it, noting the commands it is given.
class WatchedQuickDirDialog : public TQuickDirDialog {
 public:
  using TQuickDirDialog::TQuickDirDialog;
  void HandleEvent(TEvent& event) override {
    if (event.what == evCommand) {
      const uint16_t c = event.message.command;
      if (c == cmChdir || c == cmRevertDir || c == cmOK || c == cmCancel) commands.push_back(c);
    }
    TQuickDirDialog::HandleEvent(event);
  }
  std::vector<uint16_t> commands;
};

// What the dialog showed when the script had run out, while it still ran.
struct Seen {
  std::string input;
  std::string shownDir;
  int focused = -1;
  bool treeFocused = false;
  bool okDefault = false;
  bool chdirDefault = false;
  std::vector<std::string> treeRows;  // the list's rows on the screen
  std::vector<uint8_t> rowAttrs;      // the colour of each row's text
};

// Drives A: to D:. C: holds WORK with PAL and OLD (reported in that order)
// and is the default drive, in C:\WORK; D: holds GAMES.
class QuickDirDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drives.Folder('C').MakeDir("WORK/PAL");
    drives.Folder('C').MakeDir("WORK/old");
    drives.Folder('D').MakeDir("GAMES");
    drives.Folder('A').MakeDir("DISK");
    drives.Boot("ABCD", (drives.Folder('C').Path() / "WORK").string());
    app = std::make_unique<headless_app::HeadlessApp>();
    app->terminal.OnWait([this](term::HeadlessTerminal& t) { Watch(t); });
  }
  void TearDown() override {
    Close();
    app.reset();
  }

  // A new dialog on the desktop, centred there, so the script can aim at its controls.
  WatchedQuickDirDialog& Open(uint16_t options = 0) {
    Close();
    dialog = new WatchedQuickDirDialog(drives.dos, options, kHistoryId);
    app->app->deskTop->Insert(dialog);
    return *dialog;
  }
  void Close() {
    if (dialog) app->app->deskTop->Destroy(dialog);
    dialog = nullptr;
  }
  // Runs the dialog modally over the script.
  uint16_t Run() {
    seen.reset();
    messageSeen = false;
    return app->RunModal(dialog);
  }

  void Key(uint16_t code) { app->terminal.PushKey(code); }
  void Type(const std::string& text) {
    for (char c : text) app->terminal.PushKey(static_cast<uint8_t>(c));
  }
  TPoint At(TView* view, int x, int y) const { return view->MakeGlobal({x, y}); }
  void Click(TView* view, int x = 1, int y = 0) {
    const TPoint p = At(view, x, y);
    app->terminal.PushClick(p.x, p.y);
  }
  void DoubleClick(TView* view, int x, int y) {
    const TPoint p = At(view, x, y);
    app->terminal.PushClick(p.x, p.y);
    app->terminal.PushMouse(term::MouseEvent::What::Down, p.x, p.y, 1, true);
    app->terminal.PushMouse(term::MouseEvent::What::Up, p.x, p.y);
  }
  TButton* ButtonTitled(const std::string& title) const {
    for (TView* v : dialog->Subviews())
      if (auto* b = dynamic_cast<TButton*>(v); b && b->title == title) return b;
    return nullptr;
  }

  void Watch(term::HeadlessTerminal& t) {
    for (int y = 0; y < t.Screen().Rows(); ++y)
      if (t.Text(y).find("Invalid directory.") != std::string::npos) messageSeen = true;
    if (seen || !t.ScriptEmpty() || !dialog) return;
    Seen s;
    s.input = dialog->PathInput->Data();
    s.shownDir = dialog->TreeBox->ShownDir;
    s.focused = dialog->TreeBox->focused;
    s.treeFocused = dialog->TreeBox->GetState(sfFocused);
    s.okDefault = dialog->OkayButton->amDefault;
    s.chdirDefault = dialog->ChdirButton->amDefault;
    for (int row = 0; row < kTreeRows; ++row) {
      const TPoint p = At(dialog->TreeBox, 0, row);
      s.treeRows.push_back(t.Text(p.x, p.y, kTreeWidth));
      s.rowAttrs.push_back(t.Attr(p.x + 1, p.y));
    }
    seen = s;
  }

  // A row of the list as drawn: a blank column, then the line, filled out.
  static std::string Row(const std::string& line) {
    std::string row = " " + line;
    row.resize(kTreeWidth, ' ');
    return row;
  }
  static std::vector<std::string> Rows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& line : lines) rows.push_back(Row(line));
    while (rows.size() < kTreeRows) rows.push_back(Row(""));
    return rows;
  }

  dir_dialog_test::DosDrives drives;
  std::unique_ptr<headless_app::HeadlessApp> app;
  WatchedQuickDirDialog* dialog = nullptr;  // owned by the desktop
  std::optional<Seen> seen;
  bool messageSeen = false;
};

const std::vector<std::string> kWorkLines = {"Drives", kPath + "C:\\", "  " + kPath + "WORK", "    " + kFirst + "PAL",
                                             "    " + kLast + "OLD"};

TEST_F(QuickDirDialogTest, OpensOnTheCurrentDirectoryWithChdirAsTheDefault) {
  WatchedQuickDirDialog& d = Open();
  EXPECT_EQ(Run(), cmCancel);  // the script ran out

  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "C:\\WORK");
  EXPECT_EQ(seen->treeRows, Rows(kWorkLines));
  EXPECT_EQ(seen->focused, 2);
  EXPECT_TRUE(seen->treeFocused);
  EXPECT_TRUE(seen->chdirDefault);
  EXPECT_FALSE(seen->okDefault);
  // The focused row has the focused colour; with the cursor on the marked
  // entry no row shows the marked colour.
  EXPECT_EQ(seen->rowAttrs[2], d.TreeBox->MapColor(3));
  EXPECT_EQ(seen->rowAttrs[1], d.TreeBox->MapColor(1));
  ASSERT_TRUE(app->atScriptEnd);
  const TPoint input = At(d.PathInput, 0, 0);
  EXPECT_EQ(app->atScriptEnd->Text(input.x, input.y, 9), " C:\\WORK ");
  const TPoint top = At(&d, 0, 0);
  EXPECT_NE(app->atScriptEnd->rows[top.y].find(" Quick Directory Change "), std::string::npos);
}

TEST_F(QuickDirDialogTest, TheMarkedEntryKeepsItsColourWhenTheCursorLeavesIt) {
  WatchedQuickDirDialog& d = Open();
  Key(kbDown);
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->focused, 3);
  EXPECT_EQ(seen->rowAttrs[2], d.TreeBox->MapColor(4));
  EXPECT_EQ(seen->rowAttrs[3], d.TreeBox->MapColor(3));
  EXPECT_EQ(seen->rowAttrs[4], d.TreeBox->MapColor(1));
}

TEST_F(QuickDirDialogTest, EnterAtOnceAcceptsTheMarkedDirectory) {
  WatchedQuickDirDialog& d = Open();
  Key(kbEnter);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmOK}));
  EXPECT_EQ(drives.DefaultDrive(), 'C');
  EXPECT_EQ(drives.CurrentDir('C'), "WORK");
}

TEST_F(QuickDirDialogTest, ChdirOpensASubdirectoryAndASecondChdirAcceptsIt) {
  WatchedQuickDirDialog& d = Open();
  Key(kbDown);
  Key(kbEnter);
  EXPECT_EQ(Run(), cmCancel);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "C:\\WORK\\PAL");
  EXPECT_EQ(seen->treeRows, Rows({"Drives", kPath + "C:\\", "  " + kPath + "WORK", "    " + kClosed + "PAL"}));
  EXPECT_EQ(seen->focused, 3);
  // Opening a directory changes nothing yet.
  EXPECT_EQ(drives.CurrentDir('C'), "WORK");

  Key(kbEnter);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(drives.CurrentDir('C'), "WORK\\PAL");
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmChdir, cmOK}));
}

TEST_F(QuickDirDialogTest, ADoubleClickIsExactlyOneChdir) {
  WatchedQuickDirDialog& d = Open();
  DoubleClick(d.TreeBox, 3, 4);  // the OLD row
  EXPECT_EQ(Run(), cmCancel);
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir}));
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->shownDir, "C:\\WORK\\OLD");
  EXPECT_EQ(seen->input, "C:\\WORK\\OLD");

  // With the mouse only: a double click on the marked entry accepts it.
  DoubleClick(d.TreeBox, 3, 3);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmChdir, cmOK}));
  EXPECT_EQ(drives.CurrentDir('C'), "WORK\\OLD");
}

TEST_F(QuickDirDialogTest, TheDrivesLineLeadsToTheDriveListAndADriveToItsRoot) {
  WatchedQuickDirDialog& d = Open();
  Key(kbUp);
  Key(kbUp);
  Key(kbEnter);
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "Drives");
  EXPECT_EQ(seen->treeRows, Rows({"Drives", kFirst + "A", kMiddle + "B", kMiddle + "C", kLast + "D"}));
  EXPECT_EQ(seen->focused, 3);

  Key(kbUp);
  Key(kbUp);
  Key(kbEnter);
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "A:\\");
  EXPECT_EQ(seen->treeRows, Rows({"Drives", kPath + "A:\\", "  " + kClosed + "DISK"}));
  EXPECT_EQ(seen->focused, 1);
  EXPECT_TRUE(seen->chdirDefault);
  // Walking the tree leaves DOS alone.
  EXPECT_EQ(drives.DefaultDrive(), 'C');
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmChdir}));
}

TEST_F(QuickDirDialogTest, ChdirOnADriveDosRefusesDoesNothing) {
  drives.Boot("CD", (drives.Folder('C').Path() / "WORK").string());  // no A: and B:
  Open();
  Key(kbUp);
  Key(kbUp);
  Key(kbEnter);  // the drive list, A: and B: listed all the same
  Key(kbUp);
  Key(kbUp);
  Key(kbEnter);  // on A:
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->shownDir, "Drives");
  EXPECT_EQ(seen->input, "Drives");
  EXPECT_EQ(seen->focused, 1);
  EXPECT_FALSE(messageSeen);
}

TEST_F(QuickDirDialogTest, ChdirOnTheCurrentDrivesLineAcceptsTheTextDrivesWhichIsRefused) {
  WatchedQuickDirDialog& d = Open();
  Key(kbUp);
  Key(kbUp);
  Key(kbEnter);  // the drive list, the cursor on C:
  Key(kbEnter);  // OK with "Drives" in the input line
  Key(kbEnter);  // closes the message
  EXPECT_EQ(Run(), cmCancel);
  EXPECT_TRUE(messageSeen);
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmChdir, cmOK}));
  EXPECT_EQ(d.PathInput->Data(), "Drives");
  EXPECT_EQ(drives.CurrentDir('C'), "WORK");
}

TEST_F(QuickDirDialogTest, RevertOffTheMarkedEntryShowsTheDosCurrentDirectory) {
  WatchedQuickDirDialog& d = Open();
  Key(kbDown);
  Key(kbEnter);  // into PAL
  Key(kbUp);     // off the marked entry
  Click(ButtonTitled("~R~evert"), 3, 0);
  EXPECT_EQ(Run(), cmCancel);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "C:\\WORK");
  EXPECT_EQ(seen->treeRows, Rows(kWorkLines));
  EXPECT_EQ(seen->focused, 2);
  // The click took the focus; Revert gives it back to the tree.
  EXPECT_TRUE(seen->treeFocused);
  EXPECT_TRUE(seen->chdirDefault);
  EXPECT_FALSE(seen->okDefault);
  EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmChdir, cmRevertDir}));
}

TEST_F(QuickDirDialogTest, RevertOnTheMarkedEntryAcceptsTheInputLine) {
  Open();
  Key(kbDown);
  Key(kbEnter);  // into PAL, the cursor on its marked line
  Key(kbAltR);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(drives.CurrentDir('C'), "WORK\\PAL");
}

TEST_F(QuickDirDialogTest, TypedLettersAreUpperCasedAndTheTreeGivesUpTheDefaultRole) {
  ASSERT_EQ(drives.dos.ChangeDirectory("C:\\"), dos::errNone);
  WatchedQuickDirDialog& d = Open();
  EXPECT_EQ(d.PathInput->Data(), "C:\\");  // a root keeps its backslash
  Key(kbAltN);
  Type("c:\\work");
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "C:\\WORK");
  EXPECT_FALSE(seen->treeFocused);
  EXPECT_TRUE(seen->okDefault);
  EXPECT_FALSE(seen->chdirDefault);
  const TPoint input = At(d.PathInput, 0, 0);
  EXPECT_EQ(app->atScriptEnd->Text(input.x, input.y, 9), " C:\\WORK ");

  Key(kbEnter);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(drives.CurrentDir('C'), "WORK");
}

struct OkCase {
  const char* typed;  // nullptr: the line emptied
  char defaultDrive;
  std::string currentDir;  // of the default drive
};

TEST_F(QuickDirDialogTest, OkChangesToTheInputLinesDirectory) {
  const OkCase cases[] = {
      {nullptr, 'C', "WORK"},  // the current directory: nothing changes
      {"..", 'C', ""},        {"pal", 'C', "WORK\\PAL"}, {"\\work\\old\\", 'C', "WORK\\OLD"},
      {"d:\\", 'D', ""},      {"d:", 'D', "GAMES"},  // a bare drive is its current directory
  };
  for (const OkCase& k : cases) {
    SCOPED_TRACE(k.typed ? k.typed : "(empty)");
    ASSERT_EQ(drives.dos.ChangeDirectory("C:\\WORK"), dos::errNone);
    ASSERT_EQ(drives.dos.ChangeDirectory("D:\\GAMES"), dos::errNone);
    drives.dos.SelectDrive(2);
    Open();
    Key(kbAltN);
    if (k.typed)
      Type(k.typed);
    else
      Key(kbBack);
    Key(kbEnter);
    EXPECT_EQ(Run(), cmOK);
    EXPECT_FALSE(messageSeen);
    EXPECT_EQ(drives.DefaultDrive(), k.defaultDrive);
    EXPECT_EQ(drives.CurrentDir(k.defaultDrive), k.currentDir);
  }
}

TEST_F(QuickDirDialogTest, AMissingDirectoryIsRefusedAndChangesNothing) {
  ASSERT_EQ(drives.dos.ChangeDirectory("D:\\GAMES"), dos::errNone);
  for (const char* typed : {"c:\\work\\nope", "d:\\nope", "q:\\", "work"}) {
    SCOPED_TRACE(typed);
    WatchedQuickDirDialog& d = Open();
    Key(kbAltN);
    Type(typed);
    Key(kbEnter);  // OK: the message
    Key(kbEnter);  // closes the message; the dialog stays
    Run();
    EXPECT_TRUE(messageSeen);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->treeRows, Rows(kWorkLines));
    EXPECT_EQ(seen->input, [typed] {
      std::string upper = typed;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return upper;
    }());
    EXPECT_EQ(d.commands, (std::vector<uint16_t>{cmOK}));
    EXPECT_EQ(drives.DefaultDrive(), 'C');
    EXPECT_EQ(drives.CurrentDir('C'), "WORK");
    EXPECT_EQ(drives.CurrentDir('D'), "GAMES");

    Key(kbAltQ);
    EXPECT_EQ(Run(), cmCancel);
    EXPECT_EQ(drives.DefaultDrive(), 'C');
  }
}

TEST_F(QuickDirDialogTest, QuitEscAndTheCloseIconChangeNothing) {
  ASSERT_EQ(drives.dos.ChangeDirectory("D:\\GAMES"), dos::errNone);
  enum class Way { Esc, AltQ, ClickQuit, CloseIcon };
  for (Way way : {Way::Esc, Way::AltQ, Way::ClickQuit, Way::CloseIcon}) {
    SCOPED_TRACE(static_cast<int>(way));
    WatchedQuickDirDialog& d = Open();
    // Walk to D:\ and type a path first: neither is a change yet.
    Key(kbUp);
    Key(kbUp);
    Key(kbEnter);
    Key(kbDown);
    Key(kbEnter);
    Key(kbAltN);
    Type("d:\\games");
    switch (way) {
      case Way::Esc: Key(kbEsc); break;
      case Way::AltQ: Key(kbAltQ); break;
      case Way::ClickQuit: Click(ButtonTitled("~Q~uit"), 3, 0); break;
      case Way::CloseIcon: Click(&d, 3, 0); break;
    }
    EXPECT_EQ(Run(), cmCancel);
    EXPECT_EQ(d.commands.back(), cmCancel);
    EXPECT_EQ(d.TreeBox->ShownDir, "D:\\");
    EXPECT_EQ(drives.DefaultDrive(), 'C');
    EXPECT_EQ(drives.CurrentDir('C'), "WORK");
    EXPECT_EQ(drives.CurrentDir('D'), "GAMES");
  }
}

TEST_F(QuickDirDialogTest, TheHistoryIsSharedByEveryDialogOfItsId) {
  Open();
  Key(kbAltN);
  Type("d:\\games");
  Key(kbAltQ);  // a button press records the line
  EXPECT_EQ(Run(), cmCancel);

  WatchedQuickDirDialog& next = Open();
  Key(kbAltN);
  Key(kbDown);  // the drop-down: this line's text, then the earlier one
  Key(kbDown);
  Key(kbEnter);  // picks D:\GAMES
  Run();
  EXPECT_EQ(next.PathInput->Data(), "D:\\GAMES");
  Key(kbEnter);
  EXPECT_EQ(Run(), cmOK);
  EXPECT_EQ(drives.DefaultDrive(), 'D');
  EXPECT_EQ(drives.CurrentDir('D'), "GAMES");
}

TEST_F(QuickDirDialogTest, WithoutTheInitialFillRevertFillsAndChdirWaits) {
  WatchedQuickDirDialog& d = Open(qdNoInitialFill);
  EXPECT_EQ(d.TreeBox->EntryCount(), 0);
  EXPECT_EQ(d.PathInput->Data(), "");
  Key(kbEnter);  // Chdir with nothing to change into
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->shownDir, "");
  EXPECT_TRUE(seen->chdirDefault);

  Key(kbAltR);
  Run();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->input, "C:\\WORK");
  EXPECT_EQ(seen->treeRows, Rows(kWorkLines));
  EXPECT_EQ(drives.CurrentDir('C'), "WORK");
}

TEST_F(QuickDirDialogTest, TheDialogHasItsTenControlsInTabOrder) {
  WatchedQuickDirDialog& d = Open();
  const std::vector<TView*>& views = d.Subviews();
  // The frame comes first; then the controls as inserted.
  ASSERT_EQ(views.size(), 11u);
  const struct {
    TRect bounds;
  } expected[] = {{{3, 3, 30, 4}}, {{2, 2, 17, 3}},  {{30, 3, 33, 4}},  {{32, 6, 33, 16}},  {{3, 6, 32, 16}},
                  {{2, 5, 17, 6}}, {{35, 6, 45, 8}}, {{35, 9, 45, 11}}, {{35, 12, 45, 14}}, {{35, 15, 45, 17}}};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(views[i + 1]->GetBounds(), expected[i].bounds) << i;
  EXPECT_EQ(views[1], d.PathInput);
  EXPECT_EQ(views[5], d.TreeBox);
  EXPECT_EQ(views[7], d.OkayButton);
  EXPECT_EQ(views[8], d.ChdirButton);
  EXPECT_EQ(d.OkayButton->command, cmOK);
  EXPECT_EQ(d.ChdirButton->command, cmChdir);
  EXPECT_EQ(ButtonTitled("~R~evert")->command, cmRevertDir);
  EXPECT_EQ(ButtonTitled("~Q~uit")->command, cmCancel);
  EXPECT_EQ(d.size, (TPoint{48, 18}));
  EXPECT_EQ(d.DataSize(), 0);
  EXPECT_EQ(d.current, d.TreeBox);
}

}  // namespace
