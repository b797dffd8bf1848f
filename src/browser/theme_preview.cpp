/*
 * Draws the pane for the highlighted entry in one of three forms: no match, a file's problem, or a
 * theme with swatches and sample text. Draw first collects pieces of text and colour with their
 * positions, then composes each row from them and writes it whole. Cells carry only VGA colour
 * numbers, so the theme's colours appear through whatever the screen's palette holds at the time;
 * only the line of specials reads colour values from the entry itself.
 */
#include "browser/theme_preview.h"

#include <algorithm>
#include <cstdio>

namespace {

// The terminal's look: light gray on black, as a shell's text stands on
// its background.
constexpr uint8_t kGround = 0x07;
constexpr uint8_t kTitle = 0x0F;

uint8_t On(uint8_t fg) { return static_cast<uint8_t>(fg & 0x0F); }

std::string Hex(const color::Rgb& c) {
  // Room for "#", six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color::ToEight(c.red), color::ToEight(c.green),
                color::ToEight(c.blue));
  return text;
}

// The specials the theme has, as text: the cells show sixteen colours, so
// its own foreground, background and cursor are named.
std::string SpecialsText(const color::Theme& theme) {
  std::string text;
  const auto add = [&](color::Special s, const char* name) {
    if (const auto& c = theme[s]) text += std::string(text.empty() ? "" : " ") + name + Hex(*c);
  };
  add(color::Special::Foreground, "fg ");
  add(color::Special::Background, "bg ");
  add(color::Special::Cursor, "cursor ");
  return text;
}

// The lines of a text broken at blanks to fit width.
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  // A pane too narrow for text gives no lines; the loop that cuts long words would never end at
  // width 0.
  if (width <= 0) return lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // A word longer than a line is cut into full-width parts, and its remainder starts the next
    // line. At width 5 "cannot be read" becomes "canno", "t be" and "read".
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, static_cast<size_t>(width)));
      word.erase(0, static_cast<size_t>(width));
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

const std::vector<TThemePreview::TSampleLine>& TThemePreview::SampleLines() {
  // VGA colours: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown
  // (the terminal's yellow), 8 and up their bright forms.
  static const std::vector<TSampleLine> lines = {
      {{"ann@box", 10}, {":", 7}, {"~/src/app", 9}, {" (main)", 6}, {"$ ls", 7}},
      {{"bin/", 9}, {"  ", 7}, {"docs/", 9}, {"  ", 7}, {"build.sh", 10}, {"  notes.txt", 7}},
      {{"lib@", 11}, {"  ", 7}, {"logo.png", 13}, {"  ", 7}, {"old.tar.gz", 12}},
      {{"ann@box", 10}, {":", 7}, {"~/src/app", 9}, {" (main)", 6}, {"$ git diff", 7}},
      {{"diff --git a/hello.c b/hello.c", 15}},
      {{"@@ -1,3 +1,3 @@", 3}, {" int main()", 7}},
      {{"-  puts(\"hello\");", 4}},
      {{"+  puts(\"hello, world\");", 2}},
      {{"plain ", 7}, {"bright ", 15}, {"dim ", 8}, {"blue ", 1}, {"magenta", 5}},
      {{"warning ", 14}, {"error ", 12}, {"ok ", 10}, {"info ", 11}, {"note", 3}},
  };
  return lines;
}

TThemePreview::TThemePreview(const TRect& bounds) : TView(bounds) {}

void TThemePreview::SetEntry(const TThemeEntry* anEntry) {
  // Only the pointer is kept, and each Draw reads through it, so the entry must live until another
  // one or null is set.
  entry = anEntry;
  DrawView();
}

void TThemePreview::Draw() {
  // What goes where, then each row drawn through one buffer.
  struct TPiece {
    int y, x;
    std::string text;  // empty: count blanks
    uint8_t attr;
    int count = 0;
  };
  std::vector<TPiece> pieces;
  const auto put = [&](int y, int x, std::string text, uint8_t attr) {
    pieces.push_back({y, x, std::move(text), attr});
  };

  if (!entry) {
    put(1, 1, "No theme matches.", kGround);
  } else if (!entry->IsTheme()) {
    put(0, 1, entry->name, kTitle);
    put(2, 1, "This file cannot be read:", kGround);
    int y = 3;
    for (const std::string& line : Wrapped(entry->problem, size.x - 2)) put(y++, 1, line, kGround);
  } else {
    put(0, 1, entry->name, kTitle);
    // Two rows of eight numbered swatches, as wide as the pane allows.
    const int cell = std::clamp((size.x - 2) / 8, 2, 4);
    // Each colour takes a number with its swatch on the row below. With cells 4 wide, colour 10
    // starts at x = 1 + 2 * 4 = 9 and y = 2 + 1 * 2 = 4; its number is set to the right at x 10,
    // and its swatch covers x 9 to 11 on row 5.
    for (int k = 0; k < 16; ++k) {
      const int x = 1 + (k % 8) * cell, y = 2 + (k / 8) * 2;
      const std::string number = std::to_string(k);
      put(y, x + std::max(0, cell - 1 - static_cast<int>(number.size())), number, kGround);
      // The colour goes in the high half of the attribute, the background, so blanks show it:
      // colour 4 is 0x40. The last column of the cell stays free as a gap.
      pieces.push_back({y + 1, x, "", static_cast<uint8_t>(k << 4), cell - 1});
    }
    put(7, 1, "Foreground on background", kGround);
    put(8, 1, SpecialsText(entry->theme), kGround);
    int y = 10;
    for (const TSampleLine& line : SampleLines()) {
      int x = 1;
      for (const TSpan& span : line) {
        put(y, x, span.text, On(span.color));
        x += static_cast<int>(std::char_traits<char>::length(span.text));
      }
      ++y;
    }
  }

  TDrawBuffer row;
  for (int y = 0; y < size.y; ++y) {
    row.MoveChar(0, ' ', kGround, size.x);
    for (const TPiece& piece : pieces) {
      // Pieces below the pane match no row, and those starting beyond the right edge are dropped
      // here, which keeps room at 1 or more for the cuts below.
      if (piece.y != y || piece.x >= size.x) continue;
      const int room = size.x - piece.x;
      if (piece.text.empty())
        row.MoveChar(piece.x, ' ', piece.attr, std::min(piece.count, room));
      else
        row.MoveStr(piece.x, std::string_view(piece.text).substr(0, static_cast<size_t>(room)), piece.attr);
    }
    WriteLine(0, y, size.x, 1, row);
  }
}
