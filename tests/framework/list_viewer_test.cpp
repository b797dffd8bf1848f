/*
 * Exercises a list viewer through keys, mouse, wheel and scroll bar, and checks the focused item,
 * the first item shown, the broadcasts and the drawn cells. Viewer and bar follow one another:
 * focusing an item sets the bar's value, and a new bar value focuses that item, without the two
 * setting each other off in a loop. Keys go straight into the dialog through Key, while mouse
 * events are queued and worked off by Run. The fixture clears the log of focus calls at the end of
 * its set-up, so a test sees just the calls it caused.
 */
#include "framework/list_viewer.h"

#include <set>
#include <string>

#include "controls_fixture.h"
#include "framework/scroll_bar.h"

namespace controls_test {
namespace {

constexpr uint16_t kbSpace = 0x3920;

// Items "item 0", "item 1", ...; some marked selected; every FocusItem counted.
class NumberedViewer : public TListViewer {
 public:
  using TListViewer::TListViewer;
  std::string GetText(int item, int maxLen) override { return ("item " + std::to_string(item)).substr(0, maxLen); }
  bool IsSelected(int item) override { return marked.count(item) > 0; }
  // Logged before the base call, so a request that the base class refuses is in the log too.
  void FocusItem(int item) override {
    focusCalls.push_back(item);
    TListViewer::FocusItem(item);
  }
  std::set<int> marked;
  std::vector<int> focusCalls;
};

// A dialog at desktop (4, 2) with a holder view, a scroll bar under the list
// and the list itself at dialog (3, 3): 31 columns by 4 rows, two columns.
class ListViewerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(4, 2, 50, 16));
    holder = new IdleView(TRect(3, 10, 12, 11));
    dialog->Insert(holder);
    bar = new TScrollBar(TRect(3, 7, 34, 8));
    dialog->Insert(bar);
    // Items run down the first column and then down the second, so eight are in view: 0 to 3 on
    // the left and 4 to 7 on the right while topItem is 0.
    list = new NumberedViewer(TRect(3, 3, 34, 7), 2, bar);
    dialog->Insert(list);
    list->SetRange(20);
    list->Focus();
    list->focusCalls.clear();
  }
  // A vertical one-column list beside the first, at dialog (36, 3), 8 rows.
  NumberedViewer* AddSingleColumn(int range) {
    // Kept in the fixture so that a test can look at the steps of this second bar.
    vbar = new TScrollBar(TRect(44, 3, 45, 11));
    dialog->Insert(vbar);
    auto* single = new NumberedViewer(TRect(36, 3, 44, 11), 1, vbar);
    dialog->Insert(single);
    single->SetRange(range);
    // Directs later Key calls to the new list, because the dialog passes keys to its current view.
    single->Focus();
    return single;
  }
  // Returns whether a view used the key: a handled event is cleared to evNothing. The dialog is
  // called directly, so the effects can be checked on return without a Run.
  bool Key(uint16_t code) {
    TEvent e = MakeKey(code);
    dialog->HandleEvent(e);
    return e.what == evNothing;
  }
  TPoint Cell(TView* v, int x, int y) const { return v->MakeGlobal({x, y}); }
  uint8_t AttrAt(TView* v, int x, int y) const {
    const TPoint p = Cell(v, x, y);
    return terminal.Attr(p.x, p.y);
  }
  std::string Row(TView* v, int y) const {
    const TPoint p = Cell(v, 0, y);
    return terminal.Text(p.x, p.y, v->size.x);
  }
  uint8_t Slot(int n) const { return dialog->MapColor(static_cast<uint8_t>(n)); }

  RecordingDialog* dialog = nullptr;
  IdleView* holder = nullptr;
  TScrollBar* bar = nullptr;
  TScrollBar* vbar = nullptr;
  NumberedViewer* list = nullptr;
};

// Scrolling goes by whole columns of four. Page down from 1 adds the eight items in view and gives
// 9, whose column 8 to 11 becomes the right one, so topItem is 4. Item 19 lies in column 16 to 19,
// which puts topItem at 12.
TEST_F(ListViewerTest, KeysMoveTheFocusByRowsColumnsAndPages) {
  struct Case {
    const char* name;
    int from;
    uint16_t key;
    int to;
    int topItem;
  };
  const Case cases[] = {
      {"down", 2, kbDown, 3, 0},
      {"up", 2, kbUp, 1, 0},
      {"up at the top stays", 0, kbUp, 0, 0},
      {"right moves a column", 1, kbRight, 5, 0},
      {"left moves a column back", 5, kbLeft, 1, 0},
      {"left in the first column goes to the first item", 2, kbLeft, 0, 0},
      {"page down", 1, kbPgDn, 9, 4},
      {"page up from the second page", 9, kbPgUp, 1, 0},
      {"home is the first item shown", 6, kbHome, 0, 0},
      {"end is the last item shown", 2, kbEnd, 7, 0},
      {"ctrl+page down is the last item", 3, kbCtrlPgDn, 19, 12},
      {"ctrl+page up is the first item", 19, kbCtrlPgUp, 0, 0},
      {"down past the last item stays", 19, kbDown, 19, 12},
      {"ctrl+x is down", 4, 0x2D18, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings topItem back to 0 first. The Ctrl+X case follows one that ends with topItem 12, and
    // going from there straight to item 4 could leave a different first item than the expected 0.
    list->FocusItem(0);
    list->FocusItem(c.from);
    // Keys that cannot move the focus, such as up on item 0, still count as used.
    EXPECT_TRUE(Key(c.key));
    EXPECT_EQ(list->focused, c.to);
    EXPECT_EQ(list->topItem, c.topItem);
    EXPECT_EQ(bar->value, c.to) << "the bar names the focused item";
  }
}

TEST_F(ListViewerTest, OneColumnPagesByItsHeightAndLeavesLeftAndRight) {
  NumberedViewer* single = AddSingleColumn(30);
  EXPECT_TRUE(Key(kbPgDn));
  EXPECT_EQ(single->focused, 8);
  // Eight rows starting at item 1 end with item 8, the least scrolling that shows it.
  EXPECT_EQ(single->topItem, 1);
  // With a single column there is nothing to the side, so the keys stay unhandled and other views
  // may have them.
  EXPECT_FALSE(Key(kbRight));
  EXPECT_FALSE(Key(kbLeft));
  EXPECT_EQ(single->focused, 8);
  // The bar's page is one less than the height here, 8 - 1 = 7, although the page down key moved
  // by 8.
  EXPECT_EQ(vbar->pgStep, 7);
  EXPECT_EQ(vbar->arStep, 1);
  EXPECT_EQ(bar->pgStep, 8) << "with columns a page is all items shown";
  EXPECT_EQ(bar->arStep, 4) << "and an arrow steps a column";
}

TEST_F(ListViewerTest, SpaceBroadcastsListItemSelectedWithTheViewer) {
  list->FocusItem(6);
  EXPECT_TRUE(Key(kbSpace));
  const auto selected = dialog->Find(evBroadcast, cmListItemSelected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].info, list);

  list->SetRange(0);
  EXPECT_FALSE(Key(kbSpace)) << "nothing to select in an empty list";
  // Still the one broadcast from item 6: the log was not cleared in between.
  EXPECT_EQ(dialog->Find(evBroadcast, cmListItemSelected).size(), 1u);
}

TEST_F(ListViewerTest, AScrollBarChangeFocusesTheItemItNames) {
  bar->SetValue(13);
  EXPECT_EQ(list->focused, 13);
  // A single entry shows that focusing, which also sets the bar, does not come back as a second
  // request.
  EXPECT_EQ(list->focusCalls, (std::vector<int>{13}));
  // Item 13 is in column 12 to 15, shown on the right, so the left column starts at 8.
  EXPECT_EQ(list->topItem, 8);
  EXPECT_EQ(dialog->Find(evBroadcast, cmScrollBarChanged).size(), 1u);
}

TEST_F(ListViewerTest, FocusItemMovesTheBarWhoseNoticeIsThenIgnored) {
  list->FocusItem(11);
  EXPECT_EQ(bar->value, 11);
  EXPECT_EQ(list->focusCalls, (std::vector<int>{11})) << "the bar's notice does not focus again";
  const auto notices = dialog->Find(evBroadcast, cmScrollBarChanged);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].info, bar);
  list->FocusItem(25);  // outside the range
  // With a range of 20 the request for 25 is ignored, not cut to 19.
  EXPECT_EQ(list->focused, 11);
}

TEST_F(ListViewerTest, RowsShowTextColumnsDividerAndTheirColours) {
  // Filling the set draws nothing, so it is done before FocusItem, after which the cells are read.
  list->marked = {1, 4};
  list->FocusItem(5);
  // Column 0 is cells 0..14 with the text from cell 1, the divider is cell 15,
  // column 1 is cells 16..30.
  EXPECT_EQ(Row(list, 0), std::string(" item 0        \xB3 item 4        "));
  EXPECT_EQ(Row(list, 1).substr(0, 8), " item 1 ");
  EXPECT_EQ(AttrAt(list, 15, 0), Slot(29));
  EXPECT_EQ(AttrAt(list, 0, 0), Slot(26));
  EXPECT_EQ(AttrAt(list, 3, 1), Slot(28)) << "marked selected";
  EXPECT_EQ(AttrAt(list, 20, 0), Slot(28)) << "item 4, marked";
  // Item 5 is the second of the right column, so it is at row 1 from cell 16. The highlight runs
  // to the column's last cell, 30, and the cursor stands on the first letter, cell 17.
  EXPECT_EQ(AttrAt(list, 16, 1), Slot(27)) << "item 5, focused";
  EXPECT_EQ(AttrAt(list, 30, 1), Slot(27));
  EXPECT_EQ(list->cursor, (TPoint{17, 1}));

  holder->Focus();  // the focused row keeps no highlight while the list is not selected
  EXPECT_EQ(AttrAt(list, 16, 1), Slot(26));
  // The mark on item 4 does not depend on the focus, so its colour stays.
  EXPECT_EQ(AttrAt(list, 20, 0), Slot(28));
}

// The notice stands in the first row alone. The rows below are blank but keep the divider at cell
// 15.
TEST_F(ListViewerTest, AnEmptyListSaysSo) {
  list->SetRange(0);
  list->DrawView();
  EXPECT_EQ(Row(list, 0).substr(0, 9), " <empty> ");
  std::string divided(31, ' ');
  divided[15] = '\xB3';
  EXPECT_EQ(Row(list, 1), divided);
}

TEST_F(ListViewerTest, APressFocusesTheItemUnderItAndADragFollows) {
  holder->Focus();
  // Cell 20 is in the right column, which starts at item 4, and row 2 makes it 4 + 2 = 6. The
  // press must also take the focus from holder.
  PushDown(Cell(list, 20, 2));  // item 6
  PushUp(Cell(list, 20, 2));
  Run(dialog);
  EXPECT_EQ(dialog->current, list);
  EXPECT_EQ(list->focused, 6);

  PushDown(Cell(list, 3, 0));  // item 0
  PushMove(Cell(list, 3, 3));  // item 3
  // Row 5 is two below the last row, yet the focus goes from 3 to 4 only: outside the list a move
  // steps by one item and is not turned into a row.
  PushMove(Cell(list, 3, 5));  // below the list: one further
  PushUp(Cell(list, 3, 5));
  Run(dialog);
  EXPECT_EQ(list->focused, 4);
  EXPECT_TRUE(dialog->Find(evBroadcast, cmListItemSelected).empty()) << "no double click yet";
}

TEST_F(ListViewerTest, ADoubleClickSelectsTheItem) {
  // The last argument tells a double click from a single one. The first press, with false, focuses
  // item 4 + 3 = 7, and the second, with true, must give exactly one broadcast.
  terminal.PushMouse(term::MouseEvent::What::Down, Cell(list, 18, 3).x, Cell(list, 18, 3).y, 1, false);
  PushUp(Cell(list, 18, 3));
  terminal.PushMouse(term::MouseEvent::What::Down, Cell(list, 18, 3).x, Cell(list, 18, 3).y, 1, true);
  PushUp(Cell(list, 18, 3));
  Run(dialog);
  EXPECT_EQ(list->focused, 7);
  const auto selected = dialog->Find(evBroadcast, cmListItemSelected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].info, list);
}

TEST_F(ListViewerTest, TheWheelMovesByThreeItemsOrAColumn) {
  terminal.PushMouse(term::MouseEvent::What::WheelDown, Cell(list, 2, 2).x, Cell(list, 2, 2).y, 0);
  Run(dialog);
  // With two columns a notch moves by a column of four, from 0 to 4.
  EXPECT_EQ(list->focused, 4);
  NumberedViewer* single = AddSingleColumn(30);
  terminal.PushMouse(term::MouseEvent::What::WheelDown, Cell(single, 2, 2).x, Cell(single, 2, 2).y, 0);
  terminal.PushMouse(term::MouseEvent::What::WheelDown, Cell(single, 2, 2).x, Cell(single, 2, 2).y, 0);
  terminal.PushMouse(term::MouseEvent::What::WheelUp, Cell(single, 2, 2).x, Cell(single, 2, 2).y, 0);
  Run(dialog);
  // Two notches down and one up, three items each: 0, 3, 6, 3.
  EXPECT_EQ(single->focused, 3);
}

TEST_F(ListViewerTest, TheScrollBarShowsOnlyWhileTheListIsActive) {
  EXPECT_TRUE(bar->GetState(sfVisible));
  // The state is changed on the dialog, not on the list or the bar, and has to reach the bar in
  // both directions.
  dialog->SetState(sfActive, false);
  EXPECT_FALSE(bar->GetState(sfVisible));
  dialog->SetState(sfActive, true);
  EXPECT_TRUE(bar->GetState(sfVisible));
}

TEST_F(ListViewerTest, ClickingTheScrollBarSelectsTheList) {
  // Moves the focus away first, so that the list becoming current can be put down to the click on
  // its bar.
  holder->Focus();
  terminal.PushClick(Cell(bar, 30, 0).x, Cell(bar, 30, 0).y);  // right arrow: one column on
  Run(dialog);
  EXPECT_EQ(dialog->current, list);
  EXPECT_EQ(list->focused, 4);
}

}  // namespace
}  // namespace controls_test
