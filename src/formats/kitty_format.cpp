// kitty.conf and kitty theme files: "color0 #000000" ... "color15".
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

Setting SplitSetting(std::string_view text) {
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), Trim(text.substr(blank))};
}

int ColorNumber(std::string_view key) {
  if (!StartsWith(key, "color") || key.size() < 6 || key.size() > 7) return -1;
  const std::string_view digits = key.substr(5);
  if (digits.size() == 2 && digits[0] == '0') return -1;
  const auto v = ParseByte(digits);
  return v && *v < 16 ? static_cast<int>(*v) : -1;
}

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

bool Read(std::string_view content, const ReadOptions& options, ThemePalette& palette, ReadError& error) {
  ColorsSeen seen;
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    if (text.empty() || text[0] == '#') continue;
    const Setting s = SplitSetting(text);
    const int n = ColorNumber(s.key);
    if (n < 0) continue;  // every other setting is kitty's own
    std::optional<color::Rgb> rgb;
    std::string why;
    if (StartsWith(s.value, "#")) {
      rgb = ParseHashColor(s.value, ShortHex::Css);
      if (!rgb) why = Quote(s.value) + " is not a colour";
    } else {
      rgb = ParseXColor(s.value, options, &why);
    }
    if (!rgb) return Fail(error, line.number, std::string(s.key) + ": " + why);
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

std::string Write(const ThemePalette& palette) {
  std::string out = "## name: Kelvaro palette\n";
  out += "foreground " + HashHex(palette[kForegroundIndex]) + "\n";
  out += "background " + HashHex(palette[kBackgroundIndex]) + "\n";
  out += "cursor " + HashHex(palette[kCursorIndex]) + "\n";
  for (int n = 0; n < 16; ++n)
    out += "color" + std::to_string(n) + " " + HashHex(palette[static_cast<std::size_t>(n)]) + "\n";
  return out;
}

}  // namespace

const Format kKittyFormat = {"kitty", "kitty.conf colours and kitty theme files", ".conf", Recognise, Read, Write};

}  // namespace formats
