// GIMP and Inkscape palettes: "GIMP Palette", a "Name:", then rows
// "r g b<TAB>name"; the first sixteen rows are the sixteen colours.
#include <cstdio>
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// Only the start of the content is tested here; Read is stricter and wants the first line to be
// exactly this once trimmed.
int Recognise(std::string_view content) { return StartsWith(content, "GIMP Palette") ? 2 : 0; }

// Takes one number off the front of text, so that calls in a row walk along the columns. value is
// set only on success, but text loses its outer blanks even on failure.
bool TakeNumber(std::string_view& text, unsigned& value) {
  text = Trim(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const auto v = ParseByte(text.substr(0, end));
  // The digits must end at a blank, a tab or the end of the row, so "12,5" is refused rather than
  // read as 12.
  if (!v || (end < text.size() && text[end] != ' ' && text[end] != '\t')) return false;
  value = *v;
  text.remove_prefix(end);
  return true;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  const std::vector<TextLine> lines = SplitLines(content);
  if (lines.empty() || Trim(lines[0].text) != "GIMP Palette") return Fail(error, 1, "\"GIMP Palette\" wanted first");
  std::size_t found = 0;
  // Stops after the sixteenth colour; rows beyond it are not even checked, so a longer palette
  // gives its first sixteen.
  for (std::size_t i = 1; i < lines.size() && found < 16; ++i) {
    std::string_view text = Trim(lines[i].text);
    // The name counts only before the first colour, and a repeated line there replaces the earlier
    // one. A "Name:" further down is skipped below.
    if (StartsWith(text, "Name:") && found == 0) {
      theme.name = Trim(text.substr(5));
      continue;
    }
    if (text.empty() || text[0] == '#' || StartsWith(text, "Name:") || StartsWith(text, "Columns:")) continue;
    unsigned r, g, b;
    // The order matters, as each call removes its number from text: "255 0 0 red" gives r = 255, g
    // = 0, b = 0, and the remaining "red" is dropped.
    if (!TakeNumber(text, r) || !TakeNumber(text, g) || !TakeNumber(text, b))
      return Fail(error, lines[i].number, "a row \"red green blue name\" of values 0-255 wanted");
    theme.colors[found++] = color::FromChannels(r, g, b, 8);
  }
  // Found doubles as the next ANSI index and as the count, so a short file can say how many rows
  // it had.
  if (found < 16) return Fail(error, 0, "16 colours wanted, " + std::to_string(found) + " found");
  return true;
}

std::string Write(const color::Theme& theme) {
  std::string out = "GIMP Palette\n";
  if (!theme.name.empty()) out += "Name: " + OneLine(theme.name) + "\n";
  out += "Columns: 16\n# Kelvaro palette, ANSI order\n";
  char row[64];
  for (int n = 0; n < 16; ++n) {
    // Needs all sixteen colours to be set, which holds because the format leaves someColors false
    // and WriteTheme completes or refuses the theme.
    const color::Rgb& c = *theme.colors[static_cast<std::size_t>(n)];
    // The temporary string lives until snprintf returns, so its c_str() stays valid for the call.
    std::snprintf(row, sizeof row, "%3u %3u %3u\t%s\n", color::ToEight(c.red), color::ToEight(c.green),
                  color::ToEight(c.blue), std::string(AnsiColorName(n)).c_str());
    out += row;
  }
  return out;
}

}  // namespace

const Format kGplFormat = {
    .name = "gpl",
    .summary = "a GIMP or Inkscape palette (16 rows, ANSI order)",
    .fileNameHints = ".gpl",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.name = NamePlace::Optional},
};

}  // namespace formats
