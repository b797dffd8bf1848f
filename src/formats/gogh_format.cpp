// Gogh themes: JSON color_01 ... color_16, 1-based, so color_01 is ANSI 0,
// with a name, foreground and background, and may be a cursor.
#include <cstdio>
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

using color::Special;

constexpr SpecialKey kSpecialKeys[] = {
    {Special::Background, "background"},
    {Special::Foreground, "foreground"},
    {Special::Cursor, "cursor"},
};

// Takes the ANSI number and adds one, padded to two digits: 0 gives "color_01", 9 gives "color_10"
// and 15 gives "color_16".
std::string Key(int n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "color_%02d", n + 1);
  return buf;
}

// Searches the raw text with the quotes included and parses nothing, so broken JSON can still be
// recognised here and is reported by Read.
int Recognise(std::string_view content) { return content.find("\"color_01\"") != std::string_view::npos ? 2 : 0; }

// The colour at key, which is there.
bool ReadValue(const nlohmann::json& root, const std::string& key, std::optional<color::Rgb>& slot, ReadError& error) {
  // StringAt gives nothing for a value of another type, so a number or a list ends in the same
  // message as a malformed colour.
  const auto text = StringAt(root, key.c_str());
  slot = text ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
  return slot || Fail(error, 0, key + " is not a colour \"#rrggbb\"");
}

// Parses the whole document first, then picks out the known keys; other keys are ignored.
bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  const auto root = ParseJson(content, false, error);
  if (!root) return false;
  if (!root->is_object()) return Fail(error, 0, "a JSON object with color_01 ... color_16 wanted");
  for (int n = 0; n < 16; ++n) {
    const std::string key = Key(n);
    // An absent colour is passed over here and left to CheckAllColors at the end, while one that
    // is present but malformed stops the read at once.
    if (root->contains(key) && !ReadValue(*root, key, theme.colors[static_cast<std::size_t>(n)], error)) return false;
  }
  for (const SpecialKey& k : kSpecialKeys)
    if (root->contains(k.key) && !ReadValue(*root, k.key, theme[k.special], error)) return false;
  // A name that is missing or is no string is no error; the theme just stays unnamed.
  if (const auto name = StringAt(*root, "name")) theme.name = *name;
  return CheckAllColors(theme, error);
}

std::string Write(const color::Theme& theme) {
  // The ordered variant keeps keys as inserted, name first; plain nlohmann::json would sort them.
  nlohmann::ordered_json out;
  out["name"] = theme.name;
  // Dereferences without a test, relying on WriteTheme to pass only themes with all sixteen
  // colours, since someColors is left false below.
  for (int n = 0; n < 16; ++n) out[Key(n)] = HashHex(*theme.colors[static_cast<std::size_t>(n)]);
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) out[k.key] = HashHex(*rgb);
  return out.dump(4) + "\n";
}

}  // namespace

// The cursor is among the specials but not among the required ones, so a theme without it is
// written without that key.
const Format kGoghFormat = {
    .name = "gogh",
    .summary = "a Gogh theme (JSON color_01 ... color_16)",
    .fileNameHints = ".json",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = Bit(Special::Foreground) | Bit(Special::Background) | Bit(Special::Cursor),
              .required = Bit(Special::Foreground) | Bit(Special::Background),
              .name = NamePlace::Required},
};

}  // namespace formats
