// A terminal whose Alt sets the eighth bit (xterm by default, seen through
// tmux or screen) sends Alt+X as "ø": no shortcut sees it, so the status
// line says how to reach the menus instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/menu_bar.h"
#include "framework/status_line.h"
#include "palette/commands.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

const std::string kItems = " Alt+X Exit  \xB3  F2 Save Pal";

class EightBitAltHintTest : public EditorFixture {
 protected:
  std::string StatusRow() const { return terminal.Text(24); }
  bool ShowsHint() const { return StatusRow().find(kEightBitAltHint) != std::string::npos; }
  bool ShowsItems() const { return StatusRow().rfind(kItems, 0) == 0; }
  void Typed(const std::string& bytes) {
    terminal.PushTyped(bytes);
    Pump();
  }
};

struct TypedCase {
  const char* what;
  std::string bytes;
  bool hint;
};

TEST_F(EightBitAltHintTest, ShowsForAnAltLetterThatCameAsACharacterOnly) {
  const std::vector<TypedCase> cases = {
      {"Alt+x as U+00F8", "\xc3\xb8", true},
      {"Alt+X as U+00D8", "\xc3\x98", true},
      {"Alt+f as U+00E6, a CP437 character", "\xc3\xa6", true},
      {"Alt+q as U+00F1", "\xc3\xb1", true},
      {"a plain letter", "x", false},
      {"Alt+x with an ESC prefix", "\x1bx", false},
      {"Alt+1 as U+00B1: no menu has a digit", "\xc2\xb1", false},
      {"a character outside Latin-1", "\xe2\x82\xac", false},
      {"U+00F8 in a paste", "\x1b[200~\xc3\xb8\x1b[201~", false},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ShowsItems()) << StatusRow();
    Typed(c.bytes);
    EXPECT_EQ(ShowsHint(), c.hint) << StatusRow();
    EXPECT_EQ(ShowsItems(), !c.hint) << StatusRow();
    Key(kbTab);  // the next key takes the hint away
    EXPECT_TRUE(ShowsItems()) << StatusRow();
  }
}

TEST_F(EightBitAltHintTest, F10AfterTheHintOpensTheMenus) {
  Typed("\xc3\xb8");
  ASSERT_TRUE(ShowsHint());
  std::string menu;
  terminal.OnWait([&](term::HeadlessTerminal& t) {
    for (int y = 1; y < 12 && menu.empty(); ++y)
      if (t.Text(y).find("Restore RGB") != std::string::npos) menu = t.Text(y);
  });
  terminal.PushKey(kbF10);
  terminal.PushKey(kbEnter);  // "~F~ile" drops down
  terminal.PushKey(kbEsc);
  terminal.PushKey(kbEsc);
  Pump();
  terminal.OnWait(nullptr);
  EXPECT_NE(menu, "") << "no File menu after F10";
  EXPECT_TRUE(ShowsItems()) << StatusRow();
}

// The run ends at a click on "Alt+X Exit" (the rest of the script left
// unread), but not at the same click while the hint covers it.
TEST_F(EightBitAltHintTest, AClickOnTheHintOnlyTakesItAway) {
  for (bool hint : {false, true}) {
    SCOPED_TRACE(hint ? "with the hint" : "without the hint");
    StartApp();
    if (hint) terminal.PushTyped("\xc3\x98");
    terminal.PushClick(3, 24);
    terminal.PushKey(kbTab);
    app->Run();
    EXPECT_EQ(terminal.ScriptEmpty(), hint);
    EXPECT_TRUE(ShowsItems()) << StatusRow();
    while (!terminal.ScriptEmpty()) terminal.WaitEvent();
  }
}

TEST_F(EightBitAltHintTest, ShowsInsideAModalDialogToo) {
  std::vector<std::string> rows;
  terminal.OnWait([&](term::HeadlessTerminal& t) { rows.push_back(t.Text(24)); });
  terminal.PushTyped("\xc3\xb8");
  terminal.PushKey(kbEsc);
  Command(cmAbout);
  terminal.OnWait(nullptr);
  bool shown = false;
  for (const std::string& row : rows) shown |= row.find(kEightBitAltHint) != std::string::npos;
  EXPECT_TRUE(shown) << "no hint while the about box ran";
  EXPECT_TRUE(ShowsItems()) << StatusRow();
}

}  // namespace
