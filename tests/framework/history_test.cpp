/*
 * Tests the history lists at two levels: THistoryStore by itself, and the drop-down button
 * THistory working with an input line inside a dialog. Text typed into a line enters the program's
 * store when the line loses the focus, when a button broadcasts cmRecordHistory or when the list
 * is opened, and a choice from the list travels back into the line. Lines share a list through
 * their id, not through the control. The dialog tests script their keys and clicks first and then
 * run the dialog over them.
 */
#include "framework/history.h"

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "framework/button.h"
#include "framework/history_store.h"
#include "framework/history_window.h"
#include "framework/input_line.h"

namespace controls_test {
namespace {

constexpr uint16_t kId = 3, kOtherId = 4;
constexpr uint16_t cmApply = 200;
constexpr uint16_t kbSpace = 0x3920;

// Copies the list of one id in index order, where index 0 is the newest entry, so that a test can
// compare contents and order at once.
std::vector<std::string> Entries(const THistoryStore& history, uint16_t id) {
  std::vector<std::string> out;
  for (int i = 0; i < history.Count(id); ++i) out.push_back(history.Str(id, i));
  return out;
}

// The empty text is ignored, and the second "C:\WORK" moves the existing entry to the front
// instead of adding one. Three entries remain, so index 3 is the first one past the end; it and -1
// give an empty string.
TEST(HistoryStore, NewestFirstWithoutDuplicatesOrEmptyTexts) {
  THistoryStore store;
  for (const char* s : {"C:\\", "C:\\WORK", "", "A.PAL", "C:\\WORK"}) store.Add(kId, s);
  EXPECT_EQ(Entries(store, kId), (std::vector<std::string>{"C:\\WORK", "A.PAL", "C:\\"}));
  EXPECT_EQ(store.Str(kId, 3), "");
  EXPECT_EQ(store.Str(kId, -1), "");
}

// "one" is added under both ids: duplicates are looked for only within the same list.
TEST(HistoryStore, IdsKeepSeparateLists) {
  THistoryStore store;
  store.Add(kId, "one");
  store.Add(kOtherId, "two");
  store.Add(kOtherId, "one");
  EXPECT_EQ(Entries(store, kId), (std::vector<std::string>{"one"}));
  EXPECT_EQ(Entries(store, kOtherId), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(THistoryStore().Count(kId), 0);
}

// The size limit covers all ids together, so entries of one id can push out those of another.
TEST(HistoryStore, TheOldestEntriesOfAnyListGoWhenTheStoreIsFull) {
  THistoryStore store;
  store.Add(kOtherId, "oldest");
  const std::string body(99, 'x');
  for (int i = 0; i < 10; ++i) store.Add(kId, body + static_cast<char>('0' + i));
  // Ten entries of 100 characters (102 bytes each) and one of 8 bytes exceed
  // 1024: only the oldest goes.
  EXPECT_EQ(store.Count(kOtherId), 0);
  EXPECT_EQ(store.Count(kId), 10);
  // The ten long entries take 1020 bytes. An eleventh would make 1122, so the one ending in '0' is
  // dropped, which leaves the one ending in '1' as the oldest at index 9.
  store.Add(kId, body + "A");
  EXPECT_EQ(store.Count(kId), 10);
  EXPECT_EQ(store.Str(kId, 0), body + "A");
  EXPECT_EQ(store.Str(kId, 9), body + "1");
}

// Each program keeps its own lists: a second one starts empty.
TEST(HistoryStore, ListsBelongToTheirProgram) {
  term::HeadlessTerminal first{80, 25}, second{80, 25};
  TApplication one(first, TProgInit{&TProgram::InitStatusLine, &TProgram::InitMenuBar, &TProgram::InitDeskTop});
  TApplication two(second, TProgInit{&TProgram::InitStatusLine, &TProgram::InitMenuBar, &TProgram::InitDeskTop});
  // The line and its button sit on the desktop of the program created first, so the entry has to
  // go to the store of the program that owns the views, not to that of the latest one.
  auto* line = new TInputLine(TRect(1, 1, 20, 2), 79);
  auto* history = new THistory(TRect(20, 1, 23, 2), line, kId);
  one.deskTop->Insert(line);
  one.deskTop->Insert(history);
  history->RecordHistory("C:\\WORK");
  EXPECT_EQ(Entries(one.history, kId), (std::vector<std::string>{"C:\\WORK"}));
  EXPECT_EQ(two.history.Count(kId), 0);
}

// A dialog at desktop (4, 2): a name line with its history button, a second
// line of the same id, one of another id, a holder view and a button.
class HistoryTest : public ControlsTest {
 protected:
  // Inserts eight views, which with the dialog's frame makes the nine subviews that later tests
  // count; an open drop-down is the tenth. The name line has the focus at the end, so each test
  // starts from there.
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(4, 2, 60, 20));
    holder = new IdleView(TRect(3, 14, 12, 15));
    dialog->Insert(holder);
    name = new TInputLine(TRect(3, 3, 31, 4), 79);
    dialog->Insert(name);
    nameHistory = new THistory(TRect(31, 3, 34, 4), name, kId);
    dialog->Insert(nameHistory);
    twin = new TInputLine(TRect(3, 11, 20, 12), 79);
    dialog->Insert(twin);
    twinHistory = new THistory(TRect(20, 11, 23, 12), twin, kId);
    dialog->Insert(twinHistory);
    other = new TInputLine(TRect(30, 11, 45, 12), 79);
    dialog->Insert(other);
    dialog->Insert(new THistory(TRect(45, 11, 48, 12), other, kOtherId));
    apply = new TButton(TRect(40, 14, 50, 16), "~A~pply", cmApply, bfNormal);
    dialog->Insert(apply);
    name->Focus();
  }
  // Sends the characters through the dialog, which passes them to the focused line, hence the
  // Focus call first. Focusing this line takes the focus from another one and thereby records that
  // one's text.
  void Type(TInputLine* line, const std::string& s) {
    line->Focus();
    line->SetText("");
    for (unsigned char c : s) {
      TEvent e = MakeKey(c);
      dialog->HandleEvent(e);
    }
  }
  TPoint Cell(TView* v, int x, int y = 0) const { return v->MakeGlobal({x, y}); }
  // Turns an index into the dialog's palette into the screen attribute to compare with.
  uint8_t Slot(int n) const { return dialog->MapColor(static_cast<uint8_t>(n)); }

  RecordingDialog* dialog = nullptr;
  IdleView* holder = nullptr;
  TInputLine* name = nullptr;
  THistory* nameHistory = nullptr;
  TInputLine* twin = nullptr;
  THistory* twinHistory = nullptr;
  TInputLine* other = nullptr;
  TButton* apply = nullptr;
};

TEST_F(HistoryTest, TheButtonIsAnArrowBetweenHalfBlocks) {
  const TPoint p = Cell(nameHistory, 0);
  EXPECT_EQ(terminal.Text(p.x, p.y, 3), "\xDE\x19\xDD");
  EXPECT_EQ(terminal.Attr(p.x, p.y), Slot(23));
  EXPECT_EQ(terminal.Attr(p.x + 1, p.y), Slot(22));
  EXPECT_EQ(terminal.Attr(p.x + 2, p.y), Slot(23));
}

TEST_F(HistoryTest, PressingAnyButtonRecordsTheLinkedLines) {
  Type(name, "C:\\WORK");
  Type(other, "OTHER");
  // Moves the focus off the last line before the store is replaced; otherwise focusing the button
  // would record "OTHER" and hide a broadcast that did not work.
  holder->Focus();
  app->history = THistoryStore();  // leaving the lines recorded them; start over
  apply->Focus();
  TEvent space = MakeKey(kbSpace);
  dialog->HandleEvent(space);
  // Exactly one broadcast reaches the dialog for one press, and it alone must fill both lists.
  ASSERT_EQ(dialog->Find(evBroadcast, cmRecordHistory).size(), 1u);
  EXPECT_EQ(Entries(app->history, kId), (std::vector<std::string>{"C:\\WORK"}));
  EXPECT_EQ(Entries(app->history, kOtherId), (std::vector<std::string>{"OTHER"}));
}

// The third pass moves "first" back to the front, and the fourth leaves an empty line, which
// records nothing.
TEST_F(HistoryTest, LeavingTheLineRecordsItNewestFirstWithoutDuplicates) {
  for (const char* s : {"first", "second", "first", ""}) {
    Type(name, s);
    holder->Focus();
  }
  EXPECT_EQ(Entries(app->history, kId), (std::vector<std::string>{"first", "second"}));
  // Another line's focus change records that line, not this one.
  name->SetText("unchanged");
  Type(other, "x");
  holder->Focus();
  EXPECT_EQ(Entries(app->history, kId), (std::vector<std::string>{"first", "second"}));
}

// Each Type call takes the focus from the line before it, so the texts are recorded in typing
// order. The last line needs the move to the holder to be left as well.
TEST_F(HistoryTest, LinesOfOneIdShareTheirListAndOtherIdsDoNot) {
  Type(name, "from name");
  Type(twin, "from twin");
  Type(other, "from other");
  holder->Focus();
  EXPECT_EQ(Entries(app->history, kId), (std::vector<std::string>{"from twin", "from name"}));
  EXPECT_EQ(Entries(app->history, kOtherId), (std::vector<std::string>{"from other"}));
}

TEST_F(HistoryTest, TheDropDownPutsTheChosenEntryIntoTheLineSelected) {
  app->history.Add(kId, "C:\\OLD");
  app->history.Add(kId, "C:\\NEWER");
  Type(name, "typed");
  std::vector<std::string> shown;
  // The hook runs while the dialog waits for input, the only time the open list can be seen. Each
  // snapshot replaces the one before, so the last one taken with the list open is compared.
  terminal.OnWait([&](term::HeadlessTerminal&) {
    if (dialog->Subviews().size() != 10) return;  // only while the drop-down is open
    shown.clear();
    const TPoint p = Cell(name, 0);
    for (int y = 0; y < 4; ++y) shown.push_back(terminal.Text(p.x, p.y + y, 12));
  });
  terminal.PushKey(kbDown);  // opens the list: typed, C:\NEWER, C:\OLD
  // The highlight starts on "typed", which was recorded as the list opened. Two steps down reach
  // index 2, "C:\OLD", whose six characters give the selection 0..6 checked below. Choosing an
  // entry does not move it to the front of the store.
  terminal.PushKey(kbDown);
  terminal.PushKey(kbDown);
  terminal.PushKey(kbEnter);
  Run(dialog);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0].substr(1, 6), "typed ");
  EXPECT_EQ(shown[1].substr(1, 9), "C:\\NEWER ");
  EXPECT_EQ(shown[2].substr(1, 7), "C:\\OLD ");
  EXPECT_EQ(name->Data(), "C:\\OLD");
  EXPECT_EQ(name->selStart, 0);
  EXPECT_EQ(name->selEnd, 6);
  EXPECT_EQ(dialog->current, name);
  EXPECT_EQ(dialog->Subviews().size(), 9u) << "the drop-down is gone";
  EXPECT_EQ(Entries(app->history, kId), (std::vector<std::string>{"typed", "C:\\NEWER", "C:\\OLD"}));
}

TEST_F(HistoryTest, AClickOpensTheListOfTheLinesIdAndADoubleClickChooses) {
  app->history.Add(kId, "ALPHA");
  app->history.Add(kOtherId, "ELSEWHERE");
  app->history.Add(kId, "BETA");
  holder->Focus();
  // An empty line adds nothing when the list opens, so ALPHA stays in the second row. Any text
  // here would become a new first entry and shift the rows by one.
  twin->SetText("");
  const TPoint button = Cell(twinHistory, 1);
  terminal.PushClick(button.x, button.y);
  // The drop-down covers the twin line's row: its rows are BETA, ALPHA.
  const TPoint alpha = Cell(twin, 3, 1);
  terminal.PushMouse(term::MouseEvent::What::Down, alpha.x, alpha.y, 1, false);
  terminal.PushMouse(term::MouseEvent::What::Up, alpha.x, alpha.y);
  // The first press only moves the highlight to ALPHA; this one carries the double-click flag and
  // makes the choice.
  terminal.PushMouse(term::MouseEvent::What::Down, alpha.x, alpha.y, 1, true);
  terminal.PushMouse(term::MouseEvent::What::Up, alpha.x, alpha.y);
  Run(dialog);
  EXPECT_EQ(twin->Data(), "ALPHA");
  EXPECT_EQ(dialog->current, twin);
}

TEST_F(HistoryTest, EscOrAClickOutsideClosesTheListLeavingTheLineAlone) {
  app->history.Add(kId, "OLD");
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"esc", [&] { terminal.PushKey(kbEsc); }},
      {"click outside", [&] { terminal.PushClick(Cell(holder, 1).x, Cell(holder, 1).y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(name, "KEEP");
    terminal.PushKey(kbDown);
    // Opening the list recorded "KEEP" at the top, so this second Down highlights "OLD". The line
    // would therefore change if closing the list took over the highlighted entry.
    terminal.PushKey(kbDown);
    c.close();
    Run(dialog);
    EXPECT_EQ(name->Data(), "KEEP");
    EXPECT_EQ(dialog->Subviews().size(), 9u);
  }
}

// The list has an entry to offer, so the missing focus on the linked line is the only reason for
// the key to be left alone.
TEST_F(HistoryTest, DownOpensTheListOnlyForTheFocusedLink) {
  app->history.Add(kId, "OLD");
  holder->Focus();
  TEvent down = MakeKey(kbDown);
  dialog->HandleEvent(down);
  EXPECT_EQ(down.what, evKeyDown) << "nothing opened, the key goes on";
}

}  // namespace
}  // namespace controls_test
