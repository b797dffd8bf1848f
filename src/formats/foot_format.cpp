// foot.ini: [colors] (since foot 1.26 also [colors-dark]) with regular0..7
// and bright0..7 as bare rrggbb.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/ini_lines.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

bool IsColorSection(std::string_view section) { return section == "colors" || section == "colors-dark"; }

// regularN is ANSI N, brightN is 8 + N; -1 for any other key.
int ColorNumber(std::string_view key) {
  int base;
  if (StartsWith(key, "regular"))
    base = 0, key.remove_prefix(7);
  else if (StartsWith(key, "bright"))
    base = 8, key.remove_prefix(6);
  else
    return -1;
  // Exactly one digit 0..7 may remain, so regular8 and regular10 are not colour keys, while
  // bright3 gives 8 + 3 = 11.
  if (key.size() != 1 || key[0] < '0' || key[0] > '7') return -1;
  return base + (key[0] - '0');
}

// Scores 2 only when a colour section header and the key regular0 both occur; either one alone
// scores 0.
int Recognise(std::string_view content) {
  const bool section =
      content.find("[colors]") != std::string_view::npos || content.find("[colors-dark]") != std::string_view::npos;
  const bool keys = content.find("regular0") != std::string_view::npos;
  return section && keys ? 2 : 0;
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  std::vector<IniEntry> entries;
  if (!ReadIni(content, entries, error)) return false;
  // Both colour sections feed this one object, so entries of [colors] and [colors-dark] go into
  // the same palette in file order.
  ColorsSeen seen;
  for (const IniEntry& e : entries) {
    if (!IsColorSection(e.section)) continue;
    const int n = ColorNumber(e.key);
    // Keys such as foreground are passed over, but a numbered colour with a bad value ends the
    // read below.
    if (n < 0) continue;
    const auto rgb = ParseBareHex(e.value);
    if (!rgb) return Fail(error, e.line, std::string(e.key) + ": " + Quote(e.value) + " is not a colour rrggbb");
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

std::string Write(const ThemePalette& palette) {
  std::string out = "# Kelvaro palette\n\n[cursor]\n";
  // The order of the two colours matters: foot takes the first for the text under the cursor and
  // the second for the cursor itself. Read skips this line, since [cursor] is not a colour
  // section.
  out += "color=" + HexDigits(palette[kBackgroundIndex]) + " " + HexDigits(palette[kCursorIndex]) + "\n";
  out += "\n[colors]\n";
  out += "foreground=" + HexDigits(palette[kForegroundIndex]) + "\n";
  out += "background=" + HexDigits(palette[kBackgroundIndex]) + "\n";
  for (int n = 0; n < 8; ++n)
    out += "regular" + std::to_string(n) + "=" + HexDigits(palette[static_cast<std::size_t>(n)]) + "\n";
  // Entries 8..15 go out as bright0..7, undoing the 8 that ColorNumber adds.
  for (int n = 0; n < 8; ++n)
    out += "bright" + std::to_string(n) + "=" + HexDigits(palette[static_cast<std::size_t>(8 + n)]) + "\n";
  return out;
}

}  // namespace

const Format kFootFormat = {"foot", "foot.ini [colors] (regular0..7, bright0..7)", ".ini", Recognise, Read, Write};

}  // namespace formats
