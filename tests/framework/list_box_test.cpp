/*
 * Checks how a list box takes over, shows, lends and destroys its list, using items that count how
 * many of them exist. NameList fills a collection with such items, and NameListBox supplies their
 * text and logs the focus requests. The count starts at zero before a test and must be back at
 * zero once the base teardown is done, so a list left behind fails whichever test caused it.
 */
#include "framework/list_box.h"

#include <string>

#include "controls_fixture.h"
#include "framework/scroll_bar.h"

namespace controls_test {
namespace {

// The count goes up only in this constructor but down in the destructor, so an implicit copy would
// unbalance it. Pass items by pointer.
struct Name {
  explicit Name(std::string t) : text(std::move(t)) { ++alive; }
  ~Name() { --alive; }
  std::string text;
  static int alive;
};
int Name::alive = 0;

class NameList : public TCollectionOf<Name> {
 public:
  NameList(std::initializer_list<const char*> names) : TCollectionOf(5, 5) {
    for (const char* n : names) Insert(new Name(n));
  }
};

class NameListBox : public TListBox {
 public:
  using TListBox::TListBox;
  // Logs before delegating, so the log shows requests, whatever the base class makes of them.
  void FocusItem(int item) override {
    focusCalls.push_back(item);
    TListBox::FocusItem(item);
  }
  std::vector<int> focusCalls;

 protected:
  // The cast holds only because the lists given to this box contain Name objects.
  std::string ItemText(const void* item) override { return static_cast<const Name*>(item)->text; }
};

class ListBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Name::alive = 0;
    dialog = OpenDialog(TRect(4, 2, 50, 16));
    bar = new TScrollBar(TRect(3, 9, 34, 10));
    dialog->Insert(bar);
    box = new NameListBox(TRect(3, 3, 34, 9), 1, bar);
    dialog->Insert(box);
    box->Focus();
  }
  void TearDown() override {
    ControlsTest::TearDown();
    // Read after the base teardown, because until then a live box may rightly still hold its list.
    EXPECT_EQ(Name::alive, 0) << "the list box left items behind";
  }
  std::string Row(int y) const {
    const TPoint p = box->MakeGlobal({0, y});
    return terminal.Text(p.x, p.y, box->size.x);
  }

  RecordingDialog* dialog = nullptr;
  TScrollBar* bar = nullptr;
  NameListBox* box = nullptr;
};

TEST_F(ListBoxTest, NewListReplacesAndDestroysTheOldOneFocusesItemZeroAndRedraws) {
  box->NewList(new NameList({"ALPHA.PAL", "BETA.PAL", "GAMMA.PAL"}));
  box->FocusItem(2);
  EXPECT_EQ(Name::alive, 3);
  // Drops the calls made so far, so that the one expected below can come only from the second
  // NewList.
  box->focusCalls.clear();

  box->NewList(new NameList({"ONE", "TWO"}));
  EXPECT_EQ(Name::alive, 2) << "the previous list and its items are gone";
  EXPECT_EQ(box->range, 2);
  EXPECT_EQ(box->focused, 0);
  EXPECT_EQ(box->focusCalls, (std::vector<int>{0}));
  // The bar's value is an item index, so two items give a maximum of 1.
  EXPECT_EQ(bar->maxVal, 1);
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(Row(0).substr(0, 5), " ONE ");
  EXPECT_EQ(Row(1).substr(0, 5), " TWO ");
  // The third row showed GAMMA.PAL before and must be blanked, since the new list ends at row 1.
  EXPECT_EQ(Row(2).substr(0, 9), "         ");
}

TEST_F(ListBoxTest, AnEmptyOrMissingListFocusesNothing) {
  box->NewList(new NameList({"X"}));
  box->focusCalls.clear();
  box->NewList(new NameList({}));
  EXPECT_TRUE(box->focusCalls.empty());
  EXPECT_EQ(box->range, 0);
  box->NewList(nullptr);
  EXPECT_EQ(box->List(), nullptr);
  EXPECT_EQ(box->range, 0);
  // Asking for text without a list gives an empty string, as does an index past the end.
  EXPECT_EQ(box->GetText(0, 10), "");
  EXPECT_EQ(Name::alive, 0);
}

TEST_F(ListBoxTest, GetTextIsTheItemsTextCutToTheLength) {
  box->NewList(new NameList({"PALETTE.PAL", "SUBDIR\\"}));
  EXPECT_EQ(box->GetText(0, 20), "PALETTE.PAL");
  EXPECT_EQ(box->GetText(0, 4), "PALE");
  EXPECT_EQ(box->GetText(1, 20), "SUBDIR\\");
  EXPECT_EQ(box->GetText(2, 20), "");
  EXPECT_EQ(box->List()->Count(), 2);
}

TEST_F(ListBoxTest, TheDataRecordLendsTheListAndSetDataHandsOneOver) {
  box->NewList(new NameList({"A", "B", "C"}));
  box->FocusItem(1);
  ASSERT_EQ(box->DataSize(), sizeof(TListBoxRec));
  TListBoxRec out;
  box->GetData(&out);
  // The same pointer comes back, not a copy: the box still owns the list, so the receiver must not
  // delete it.
  EXPECT_EQ(out.items, box->List());
  EXPECT_EQ(out.selection, 1);

  TListBoxRec in;
  in.items = new NameList({"D", "E", "F", "G"});
  in.selection = 3;
  // Ownership passes to the box here. The three old items are destroyed, leaving the four new
  // ones, and out.items no longer points to a live list.
  box->SetData(&in);
  EXPECT_EQ(box->List(), in.items);
  EXPECT_EQ(box->focused, 3);
  EXPECT_EQ(Name::alive, 4);
}

TEST_F(ListBoxTest, DestroyingTheListBoxDestroysItsList) {
  box->NewList(new NameList({"A", "B"}));
  dialog->Destroy(box);
  // The view is gone, so the fixture's pointer is cleared as well.
  box = nullptr;
  EXPECT_EQ(Name::alive, 0);
}

}  // namespace
}  // namespace controls_test
