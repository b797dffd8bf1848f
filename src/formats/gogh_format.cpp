// Gogh themes: JSON color_01 ... color_16, 1-based, so color_01 is ANSI 0.
#include <cstdio>
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// Turns the 0-based index into the 1-based key, padded to two digits: 0 is color_01 and 15 is
// color_16.
std::string Key(int n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "color_%02d", n + 1);
  return buf;
}

int Recognise(std::string_view content) { return content.find("\"color_01\"") != std::string_view::npos ? 2 : 0; }

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  const auto root = ParseJson(content, false, error);
  if (!root) return false;
  if (!root->is_object()) return Fail(error, 0, "a JSON object with color_01 ... color_16 wanted");
  ColorsSeen seen;
  for (int n = 0; n < 16; ++n) {
    const std::string key = Key(n);
    // A missing key is passed over here, while one that is present must hold a valid colour.
    if (!root->contains(key)) continue;
    const auto text = StringAt(*root, key.c_str());
    const auto rgb = text ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
    if (!rgb) return Fail(error, 0, key + " is not a colour \"#rrggbb\"");
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

std::string Write(const ThemePalette& palette) {
  // The ordered type keeps the keys as inserted; plain nlohmann::json would sort them and put
  // background before color_01.
  nlohmann::ordered_json theme;
  theme["name"] = "Kelvaro";
  for (int n = 0; n < 16; ++n) theme[Key(n)] = HashHex(palette[static_cast<std::size_t>(n)]);
  theme["background"] = HashHex(palette[kBackgroundIndex]);
  theme["foreground"] = HashHex(palette[kForegroundIndex]);
  theme["cursor"] = HashHex(palette[kCursorIndex]);
  return theme.dump(4) + "\n";
}

}  // namespace

const Format kGoghFormat = {"gogh", "a Gogh theme (JSON color_01 ... color_16)", ".json", Recognise, Read, Write};

}  // namespace formats
