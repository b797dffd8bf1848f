// Controls of a dialog behind another never draw over the one in front.
#include <functional>

#include "controls_fixture.h"
#include "framework/button.h"
#include "framework/label.h"
#include "framework/scroll_bar.h"
#include "framework/static_text.h"

namespace controls_test {
namespace {

// A back dialog at desktop (0, 0) with controls across columns 2..41, and
// a dialog in front covering desktop columns 20..59.
class CoveredViewTest : public ControlsTest {
 protected:
  // Each control spans 40 columns from column 2, of which 2..19 stay visible and 20..41 lie under
  // the front dialog. The front dialog is opened last, which puts it above the one holding the
  // controls.
  void SetUp() override {
    ControlsTest::SetUp();
    back = OpenDialog(TRect(0, 0, 60, 20));
    bar = new TScrollBar(TRect(2, 2, 42, 3));
    bar->SetParams(0, 0, 37, 1, 1);
    button = new TButton(TRect(2, 4, 42, 6), "~P~ush", 300, bfNormal);
    text = new TStaticText(TRect(2, 7, 42, 8), std::string(40, 'x'));
    label = new TLabel(TRect(2, 9, 42, 10), std::string(38, 'y'), bar);
    for (TView* v :
         {static_cast<TView*>(bar), static_cast<TView*>(button), static_cast<TView*>(text), static_cast<TView*>(label)})
      back->Insert(v);
    front = OpenDialog(TRect(20, 0, 60, 20));
  }
  // Gives one string per screen row of the front dialog, 40 characters followed by 40 attribute
  // bytes, so a change of colour alone counts as damage too. Rows run from 1 to 20 because desktop
  // row 0 is screen row 1.
  std::vector<std::string> FrontRows() const {
    std::vector<std::string> rows;
    for (int y = 1; y <= 20; ++y) {
      std::string r = terminal.Text(20, y, 40);
      for (int x = 20; x < 60; ++x) r += static_cast<char>(terminal.Attr(x, y));
      rows.push_back(r);
    }
    return rows;
  }
  RecordingDialog* back = nullptr;
  RecordingDialog* front = nullptr;
  TScrollBar* bar = nullptr;
  TButton* button = nullptr;
  TStaticText* text = nullptr;
  TLabel* label = nullptr;
};

TEST_F(CoveredViewTest, DrawingBehindLeavesTheFrontDialogIntact) {
  struct Case {
    const char* name;
    TView* view;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"scroll bar moving its indicator under the front", bar, [this] { bar->SetValue(30); }},
      {"button pushed in", button, [this] { button->DrawState(true); }},
      {"static text", text, [this] { text->DrawView(); }},
      {"label lit", label,
       [this] {
         // The flag is set by hand, so the redraw comes from DrawView alone and the focus does not
         // move.
         label->light = true;
         label->DrawView();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = FrontRows();
    // Spoil a visible cell of the back control, so its drawing shows.
    const TPoint visible = c.view->MakeGlobal({0, 0});
    terminal.Screen().At(visible.x, visible.y).ch = '#';
    c.change();
    // Guards against a false pass: a control that drew nothing at all would leave the front dialog
    // intact as well.
    EXPECT_NE(terminal.Char(visible.x, visible.y), '#');
    EXPECT_EQ(FrontRows(), before);
  }
}

}  // namespace
}  // namespace controls_test
