/*
 * Checks how static text is broken into lines, centred, clipped and coloured by reading the drawn
 * cells back from the terminal. Show() inserts a 10 x 4 view into the dialog opened by SetUp(),
 * and Row() returns one of its lines at full width, trailing blanks included. A test that shows
 * several texts must destroy each one before the next, since they share the same place.
 */
#include "framework/static_text.h"

#include "controls_fixture.h"

namespace controls_test {
namespace {

// A 10 x 4 text at dialog (2, 2) of a dialog at desktop (10, 3).
class StaticTextTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(10, 3, 40, 12));
  }
  // The view belongs to the dialog once inserted; the returned pointer is for reading it and for
  // dialog->Destroy().
  TStaticText* Show(const std::string& text) {
    auto* t = new TStaticText(TRect(2, 2, 12, 6), text);
    dialog->Insert(t);
    return t;
  }
  std::string Row(TView* v, int y) const {
    const TPoint p = v->MakeGlobal({0, y});
    return terminal.Text(p.x, p.y, v->size.x);
  }
  RecordingDialog* dialog = nullptr;
};

TEST_F(StaticTextTest, LinesAreCentredBrokenAndWrapped) {
  struct Case {
    const char* name;
    std::string text;
    std::string rows[4];
  };
  // The \x03 that turns centring on stands in a literal of its own, because a hex escape would
  // otherwise swallow following letters such as "abc" as digits. The left margin is half the spare
  // width, rounded down: "abc" leaves 7 of 10 columns, so it starts at column 3.
  const Case cases[] = {
      {"centred",
       "\x03"
       "abc",
       {"   abc    ", "", "", ""}},
      {"carriage return", "one\rtwo", {"one", "two", "", ""}},
      {"empty line between", "one\r\rtwo", {"one", "", "two", ""}},
      {"word wrap", "the quick brown fox", {"the quick", "brown fox", "", ""}},
      {"exact fit", "alpha beta gamma", {"alpha beta", "gamma", "", ""}},
      {"word longer than the line", "abcdefghijklmno", {"abcdefghij", "klmno", "", ""}},
      {"centring holds for wrapped lines",
       "\x03"
       "aa bb cc dd ee\rleft",
       {" aa bb cc", "  dd ee", "left", ""}},
      {"centring ends at the break",
       "\x03"
       "ab\rcd\r\x03"
       "ef",
       {"    ab", "cd", "    ef", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStaticText* t = Show(c.text);
    for (int y = 0; y < 4; ++y) {
      std::string want = c.rows[y];
      // Pads the expected row to the view's width, which also demands that the rest of the row,
      // and rows without text, are blank.
      want.resize(10, ' ');
      EXPECT_EQ(Row(t, y), want) << "row " << y;
    }
    dialog->Destroy(t);
  }
}

TEST_F(StaticTextTest, LinesBeyondTheHeightAreNotDrawn) {
  const TPoint below = dialog->MakeGlobal({2, 6});
  // Taken before the text is shown, to compare with afterwards. The view covers dialog rows 2..5,
  // so row 6 is where a fifth line would end up.
  const std::string before = terminal.Text(below.x, below.y, 10);
  TStaticText* t = Show("a\rb\rc\rd\re\rf");
  EXPECT_EQ(Row(t, 3).substr(0, 2), "d ");
  EXPECT_EQ(terminal.Text(below.x, below.y, 10), before);
  // If the row had held an 'e' from the start, an unchanged row would prove less about the fifth
  // line.
  EXPECT_EQ(before.find('e'), std::string::npos);
}

TEST_F(StaticTextTest, TextIsDrawnInTheStaticTextColour) {
  TStaticText* t = Show("colour");
  const TPoint p = t->MakeGlobal({0, 0});
  // Column 5 is the last letter of the word and column 9 a blank behind it; the colour has to
  // cover both.
  for (int x : {0, 5, 9}) EXPECT_EQ(terminal.Attr(p.x + x, p.y), dialog->MapColor(6));
  EXPECT_EQ(terminal.Attr(p.x, p.y + 3), dialog->MapColor(6));
}

}  // namespace
}  // namespace controls_test
