/*
 * Turns a colour value in X's notation into an Rgb, and holds the table of names taken from the
 * text of an rgb.txt. Names are folded by the same function when stored and when looked up, which
 * is what makes the two meet. The value parser tries the numeric forms first and reaches names
 * only through the lookup function in the options, so it does not depend on the table class
 * directly.
 */
#include "formats/x_color_names.h"

#include "formats/color_values.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

std::string Key(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

// A decimal at the front of text, which moves past it and the blanks after.
bool TakeByte(std::string_view& text, unsigned& value) {
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const auto v = ParseByte(text.substr(0, end));
  if (!v) return false;
  value = *v;
  text = Trim(text.substr(end));
  return true;
}

}  // namespace

XColorNames::XColorNames(std::string_view rgbTxt) {
  for (const TextLine& line : SplitLines(rgbTxt)) {
    std::string_view text = Trim(line.text);
    if (text.empty() || text[0] == '!') continue;
    unsigned r, g, b;
    // The tests run left to right and stop at the first failure, so r, g and b are used only once
    // all three are set. A line with numbers but no name is skipped too.
    if (!TakeByte(text, r) || !TakeByte(text, g) || !TakeByte(text, b) || text.empty()) continue;
    // emplace keeps the entry already there: "light blue" and "LightBlue" both fold to
    // "lightblue", and the earlier line's colour stays.
    names_.emplace(Key(text), color::FromChannels(r, g, b, 8));
  }
}

bool XColorNames::LookUp(std::string_view name, color::Rgb& rgb) const {
  const auto found = names_.find(Key(name));
  if (found == names_.end()) return false;
  rgb = found->second;
  return true;
}

}  // namespace formats

namespace formats {

std::optional<color::Rgb> ParseXColor(std::string_view value, const ReadOptions& options, std::string* why) {
  // The prefix decides: a malformed "#" or "rgb:" value fails here and is never tried as a name.
  if (StartsWith(value, "#")) {
    if (auto rgb = ParseHashColor(value, ShortHex::X)) return rgb;
    *why = Quote(value) + " is not a colour";
    return std::nullopt;
  }
  if (StartsWith(value, "rgb:")) {
    if (auto rgb = ParseXRgb(value)) return rgb;
    *why = Quote(value) + " is not a colour";
    return std::nullopt;
  }
  if (value.empty()) {
    *why = "the colour is empty";
    return std::nullopt;
  }
  if (!options.lookUpColorName) {
    *why = "the colour name " + Quote(value) + " needs the system's rgb.txt, which is not installed";
    return std::nullopt;
  }
  color::Rgb rgb;
  if (options.lookUpColorName(value, rgb)) return rgb;
  *why = Quote(value) + " is not a colour (nor a name in rgb.txt)";
  return std::nullopt;
}

}  // namespace formats
