// kitty.conf and kitty theme files: "color0 #000000" ... "color15", the
// default colours under their own keys, and a "## name:" line.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/x_color_names.h"

namespace formats {

namespace {

struct Setting {
  std::string_view key, value;
};

using color::Special;

constexpr SpecialKey kSpecialKeys[] = {
    {Special::Foreground, "foreground"},
    {Special::Background, "background"},
    {Special::Cursor, "cursor"},
    {Special::CursorText, "cursor_text_color"},
    {Special::SelectionForeground, "selection_foreground"},
    {Special::SelectionBackground, "selection_background"},
};

// Cuts at the first blank or tab and trims the rest, so "color0   #000000" gives "color0" and
// "#000000". A key on its own gets an empty value.
Setting SplitSetting(std::string_view text) {
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), Trim(text.substr(blank))};
}

// Gives the ANSI index, or -1 for a key that is no palette colour of the sixteen: "color7" is 7
// and "color15" is 15, while "color16", "color07" and plain "color" are -1.
int ColorNumber(std::string_view key) {
  if (!StartsWith(key, "color") || key.size() < 6 || key.size() > 7) return -1;
  const std::string_view digits = key.substr(5);
  if (digits.size() == 2 && digits[0] == '0') return -1;
  const auto v = ParseByte(digits);
  return v && *v < 16 ? static_cast<int>(*v) : -1;
}

const SpecialKey* SpecialOf(std::string_view key) {
  for (const SpecialKey& k : kSpecialKeys)
    if (key == k.key) return &k;
  return nullptr;
}

// "## name: Dracula" in kitty's theme files; empty for any other line.
std::string_view NameLine(std::string_view text) {
  if (!StartsWith(text, "##")) return {};
  text = Trim(text.substr(2));
  return StartsWith(text, "name:") ? Trim(text.substr(5)) : std::string_view();
}

// The search for "color" spares most other files the line-by-line count. Eight or more numbered
// colours make it sure (2); one to seven only make it possible (1), where the file name may
// decide.
int Recognise(std::string_view content) {
  if (content.find("color") == std::string_view::npos) return 0;
  int colours = 0;
  for (const TextLine& line : SplitLines(content)) {
    const Setting s = SplitSetting(Trim(line.text));
    // "color0 : #000000" is an X resource, not a kitty setting.
    if (ColorNumber(s.key) >= 0 && !s.value.empty() && s.value[0] != ':') ++colours;
  }
  return colours >= 8 ? 2 : colours > 0 ? 1 : 0;
}

// Goes through the lines once, and a later line for the same key overrides an earlier one.
bool Read(std::string_view content, const ReadOptions& options, color::Theme& theme, ReadError& error) {
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    // Has to come before the comment test, since a name line itself starts with "#". The first
    // name found wins, unlike the colours.
    if (const std::string_view name = NameLine(text); !name.empty() && theme.name.empty()) theme.name = name;
    if (text.empty() || text[0] == '#') continue;
    const Setting s = SplitSetting(text);
    const int n = ColorNumber(s.key);
    // Past the next line exactly one of the two holds: n is a palette index, or special points at
    // a table entry. The assignments at the end rely on that.
    const SpecialKey* special = n < 0 ? SpecialOf(s.key) : nullptr;
    if (n < 0 && !special) continue;  // every other setting is kitty's own
    // "none": the cell's own colours, reversed; no colour of the theme.
    if (special && s.value == "none") {
      // Clears rather than skips, so that "none" also undoes a colour set by an earlier line.
      theme[special->special].reset();
      continue;
    }
    std::optional<color::Rgb> rgb;
    std::string why;
    // Only hash colours are parsed here. All other values, colour names among them, go to
    // ParseXColor, which needs the options for the name lookup and fills in the reason when it
    // fails.
    if (StartsWith(s.value, "#")) {
      rgb = ParseHashColor(s.value, ShortHex::Css);
      if (!rgb) why = Quote(s.value) + " is not a colour";
    } else {
      rgb = ParseXColor(s.value, options, &why);
    }
    if (!rgb) return Fail(error, line.number, std::string(s.key) + ": " + why);
    if (special)
      theme[special->special] = rgb;
    else
      theme.colors[static_cast<std::size_t>(n)] = rgb;
  }
  return true;
}

std::string Write(const color::Theme& theme) {
  std::string out;
  // The name must stay on one line, because a second one would be read back as a setting.
  if (!theme.name.empty()) out += "## name: " + OneLine(theme.name) + "\n";
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) out += std::string(k.key) + " " + HashHex(*rgb) + "\n";
  // Unset colours are left out rather than dereferenced, because this format may be given a theme
  // with only some of the sixteen.
  for (int n = 0; n < 16; ++n)
    if (const auto& rgb = theme.colors[static_cast<std::size_t>(n)])
      out += "color" + std::to_string(n) + " " + HashHex(*rgb) + "\n";
  return out;
}

}  // namespace

// With someColors set, ReadTheme does not ask for all sixteen, so a file with only a background is
// accepted; one that sets no colour is still refused.
const Format kKittyFormat = {
    .name = "kitty",
    .summary = "kitty.conf colours and kitty theme files",
    .fileNameHints = ".conf",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .name = NamePlace::Optional, .someColors = true},
};

}  // namespace formats
