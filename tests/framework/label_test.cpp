/*
 * Scripts clicks and keys against labels in a dialog and checks where the focus ends up and how
 * the label cells are coloured. The fixture links one label to a view that can take the focus and
 * one to a view that cannot, and starts with the focus on an unrelated view, so a wrong move
 * shows. Input is queued on the terminal first, then Run(dialog) works it off, and only then are
 * dialog->current and the cells read. Changes made by direct calls are checked without a Run.
 */
#include "framework/label.h"

#include "controls_fixture.h"

namespace controls_test {
namespace {

constexpr uint16_t kbLowerN = 0x316E;

// A label whose text a program replaces, as a value display does.
class ReplaceableLabel : public TLabel {
 public:
  using TLabel::TLabel;
  // Redraws at once so that a test can read the cells straight after the call. The text has to be
  // stored before DrawView, or the old one would be drawn.
  void SetText(const std::string& s) {
    text = s;
    DrawView();
  }
};

// A dialog at desktop (10, 3): "~N~ame" for a selectable field, "~S~ample"
// for a view that cannot take the focus, and a view holding the focus.
class LabelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(10, 3, 50, 15));
    field = new IdleView(TRect(2, 3, 20, 4));
    sample = new TView(TRect(2, 6, 20, 7));
    holder = new IdleView(TRect(2, 9, 20, 10));
    typist = new TypingView(TRect(22, 9, 30, 10));
    dialog->Insert(field);
    // The label is given a pointer to its link, so the linked view has to exist before the label
    // is built.
    nameLabel = new ReplaceableLabel(TRect(2, 2, 14, 3), "~N~ame", field);
    dialog->Insert(nameLabel);
    dialog->Insert(sample);
    sampleLabel = new TLabel(TRect(2, 5, 14, 6), "~S~ample", sample);
    dialog->Insert(sampleLabel);
    dialog->Insert(holder);
    dialog->Insert(typist);
    // Comes last so that a test starts with neither linked view focused and nameLabel unlit.
    holder->Focus();
  }
  // Expectations name a dialog palette slot, not a final colour, so they hold whatever colours the
  // palette maps to.
  uint8_t Slot(int n) const { return dialog->MapColor(static_cast<uint8_t>(n)); }
  // Takes a column of the view's first row. Column 1 of nameLabel is dialog cell (3, 2), thus
  // desktop cell (13, 5).
  uint8_t AttrAt(TView* v, int x) const {
    const TPoint p = v->MakeGlobal({x, 0});
    return terminal.Attr(p.x, p.y);
  }

  RecordingDialog* dialog = nullptr;
  IdleView* field = nullptr;
  TView* sample = nullptr;
  IdleView* holder = nullptr;
  TypingView* typist = nullptr;
  ReplaceableLabel* nameLabel = nullptr;
  TLabel* sampleLabel = nullptr;
};

TEST_F(LabelTest, AClickFocusesTheLinkOnlyWhenItIsSelectable) {
  struct Case {
    const char* name;
    TLabel* label;
    TView* focusedAfter;
  };
  const Case cases[] = {
      {"selectable link", nameLabel, field},
      {"link that cannot be focused", sampleLabel, holder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case: the first one leaves the focus on field, while the second expects
    // to find it still on holder.
    holder->Focus();
    terminal.PushClick(c.label->MakeGlobal({3, 0}).x, c.label->MakeGlobal({3, 0}).y);
    Run(dialog);
    EXPECT_EQ(dialog->current, c.focusedAfter);
  }
}

// Plain n depends on the view that had the focus: holder lets it through to the label, typist
// keeps it. Alt+N gets to the label from both. Alt+S leaves the focus alone because its link
// cannot take it.
TEST_F(LabelTest, ShortcutLettersFocusTheLink) {
  struct Case {
    const char* name;
    uint16_t key;
    TView* focusedBefore;
    TView* focusedAfter;
  };
  const Case cases[] = {
      {"Alt+N", kbAltN, holder, field},
      {"Alt+N past a typing view", kbAltN, typist, field},
      {"plain n in the post-process pass", kbLowerN, holder, field},
      {"plain n taken by a typing view", kbLowerN, typist, typist},
      {"Alt+S for a link that cannot be focused", kbAltS, holder, holder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.focusedBefore->Focus();
    terminal.PushKey(c.key);
    Run(dialog);
    EXPECT_EQ(dialog->current, c.focusedAfter);
  }
}

// The tildes take no cells: "~N~ame" fills a blank, four letters and a blank, with the letter at
// column 1 in slot 9 and its neighbours in slot 7.
TEST_F(LabelTest, TheTextStartsOneColumnInWithTheShortcutMarked) {
  const TPoint p = nameLabel->MakeGlobal({0, 0});
  EXPECT_EQ(terminal.Text(p.x, p.y, 6), " Name ");
  EXPECT_EQ(AttrAt(nameLabel, 0), Slot(7));
  EXPECT_EQ(AttrAt(nameLabel, 1), Slot(9));
  EXPECT_EQ(AttrAt(nameLabel, 2), Slot(7));
}

// No Run follows the focus changes, so both the light flag and the cells must be up to date when
// Focus returns. The shortcut letter keeps slot 9 while the rest goes from 7 to 8.
TEST_F(LabelTest, ALabelIsHighlightedWhileItsLinkHasTheFocus) {
  EXPECT_FALSE(nameLabel->light);
  field->Focus();
  EXPECT_TRUE(nameLabel->light);
  EXPECT_EQ(AttrAt(nameLabel, 2), Slot(8));
  EXPECT_EQ(AttrAt(nameLabel, 1), Slot(9));
  EXPECT_EQ(AttrAt(sampleLabel, 2), Slot(7));

  holder->Focus();
  EXPECT_FALSE(nameLabel->light);
  EXPECT_EQ(AttrAt(nameLabel, 2), Slot(7));
}

TEST_F(LabelTest, AReplacedTextIsDrawnAndWithoutTildesHasNoShortcut) {
  nameLabel->SetText("Name = 42");
  const TPoint p = nameLabel->MakeGlobal({0, 0});
  EXPECT_EQ(terminal.Text(p.x, p.y, 11), " Name = 42 ");
  EXPECT_EQ(AttrAt(nameLabel, 1), Slot(7));

  // Both ways to the old shortcut are tried, as either could still hold the letter of the replaced
  // text.
  for (uint16_t key : {kbAltN, kbLowerN}) {
    holder->Focus();
    terminal.PushKey(key);
    Run(dialog);
    EXPECT_EQ(dialog->current, holder) << std::hex << key;
  }
}

TEST_F(LabelTest, ALabelWithoutALinkFocusesNothing) {
  // The null link is the point here: the shortcut and the click both hit the label, and neither
  // may move the focus off holder.
  auto* ruler = new TLabel(TRect(22, 2, 36, 3), "~R~uler", nullptr);
  dialog->Insert(ruler);
  holder->Focus();
  terminal.PushKey(kbAltR);
  const TPoint p = ruler->MakeGlobal({2, 0});
  terminal.PushClick(p.x, p.y);
  Run(dialog);
  EXPECT_EQ(dialog->current, holder);
}

}  // namespace
}  // namespace controls_test
