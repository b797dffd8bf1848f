#include <gtest/gtest.h>

#include "framework/desktop.h"

#include <functional>

#include "palette/commands.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

class AboutBoxTest : public EditorFixture {
 protected:
  // Opens the box, looks at it at its first wait, closes it with `close`.
  void OpenAndClose(const std::function<void()>& close) {
    seenTone = false;
    titleRow.clear();
    terminal.OnWait([this](term::HeadlessTerminal& t) {
      if (!seenTone && Colour(3) == TRgb{48, 32, 0}) {
        seenTone = true;
        titleRow = t.Text(20, 7, 40);  // the box: desktop 20, 6 is screen 20, 7
      }
    });
    close();
    TEvent e;
    e.what = evCommand;
    e.message.command = cmAbout;
    app->PutEvent(e);
    Pump();
    terminal.OnWait(nullptr);
  }
  bool seenTone = false;
  std::string titleRow;
};

TEST_F(AboutBoxTest, ColourThreeIsAmberWhileOpenAndBackAfterEveryWayOfClosing) {
  // The box sits at desktop 20, 6 on 80 x 25: its "Ok" button at 35..44, 13..14.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Esc", [this] { terminal.PushKey(kbEsc); }},          {"Enter", [this] { terminal.PushKey(kbEnter); }},
      {"Space", [this] { terminal.PushKey(0x3920); }},       {"Ok click", [this] { terminal.PushClick(38, 14); }},
      {"close icon", [this] { terminal.PushClick(23, 7); }},
  };
  SetColour(3, {1, 2, 3});  // an edited colour 3 comes back, not the start one
  for (const auto& [name, close] : ways) {
    OpenAndClose(close);
    EXPECT_TRUE(seenTone) << name;
    EXPECT_NE(titleRow.find("Tintora"), std::string::npos) << name << ": " << titleRow;
    EXPECT_EQ(Colour(3), (TRgb{1, 2, 3})) << name;
    EXPECT_FALSE(app->InputClosed) << name << " did not close the box";
    EXPECT_EQ(static_cast<TGroup*>(app->deskTop)->current, dialog) << name;
  }
  EXPECT_EQ(palette.WorkPalette[3], palette.StartPalette[3]) << "the box does not touch WorkPalette";
}

}  // namespace
