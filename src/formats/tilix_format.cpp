// Tilix colour schemes: JSON with a name, a "palette" of sixteen "#rrggbb",
// and pairs of colours each with the switch that turns them on:
// use-theme-colors false for foreground-color and background-color,
// use-cursor-color and use-highlight-color for the cursor's and the
// selection's. Tilix ignores a pair that is not turned on, and so does the
// reader.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

using color::Special;

struct Pair {
  const char* flag;
  bool flagOn;  // the value of flag that turns the pair on
  Special first, second;
  const char* firstKey;
  const char* secondKey;
};
constexpr Pair kPairs[] = {
    {"use-theme-colors", false, Special::Foreground, Special::Background, "foreground-color", "background-color"},
    {"use-cursor-color", true, Special::CursorText, Special::Cursor, "cursor-foreground-color",
     "cursor-background-color"},
    {"use-highlight-color", true, Special::SelectionForeground, Special::SelectionBackground,
     "highlight-foreground-color", "highlight-background-color"},
};

// A file that is also a Gogh theme fits both equally: the two are named.
int Recognise(std::string_view content) {
  return content.find("\"palette\"") != std::string_view::npos && StartsWith(Trim(content), "{") ? 2 : 0;
}

std::optional<color::Rgb> ParseValue(const nlohmann::json& item) {
  return item.is_string() ? ParseHashColor(item.get<std::string>(), ShortHex::Css) : std::nullopt;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  const auto root = ParseJson(content, false, error);
  if (!root) return false;
  const auto list = root->is_object() ? root->find("palette") : root->end();
  if (!root->is_object() || list == root->end()) return Fail(error, 0, "\"palette\" is missing");
  if (!list->is_array() || list->size() != 16)
    return Fail(error, 0,
                "\"palette\" must hold 16 colours, it holds " + std::to_string(list->is_array() ? list->size() : 0));
  for (std::size_t n = 0; n < 16; ++n) {
    theme.colors[n] = ParseValue((*list)[n]);
    if (!theme.colors[n]) return Fail(error, 0, "palette[" + std::to_string(n) + "] is not a colour \"#rrggbb\"");
  }
  for (const Pair& p : kPairs) {
    const auto flag = root->find(p.flag);
    const bool on = flag != root->end() && flag->is_boolean() && flag->get<bool>() == p.flagOn;
    // Without use-theme-colors, Tilix takes it as false.
    if (!on && !(flag == root->end() && !p.flagOn)) continue;
    for (const auto& [special, key] : {std::pair{p.first, p.firstKey}, std::pair{p.second, p.secondKey}}) {
      const auto value = root->find(key);
      if (value == root->end()) continue;
      theme[special] = ParseValue(*value);
      if (!theme[special]) return Fail(error, 0, std::string(key) + " is not a colour \"#rrggbb\"");
    }
  }
  if (const auto name = StringAt(*root, "name")) theme.name = *name;
  return true;
}

std::string Write(const color::Theme& theme) {
  nlohmann::ordered_json scheme;
  scheme["name"] = theme.name;
  for (const Pair& p : kPairs) {
    // Both or neither: the pair is kept so by the format's holds.
    const bool on = theme[p.first] && theme[p.second];
    scheme[p.flag] = on == p.flagOn;
    if (!on) continue;
    scheme[p.firstKey] = HashHex(*theme[p.first]);
    scheme[p.secondKey] = HashHex(*theme[p.second]);
  }
  scheme["palette"] = nlohmann::ordered_json::array();
  for (const auto& rgb : theme.colors) scheme["palette"].push_back(HashHex(*rgb));
  return scheme.dump(4) + "\n";
}

}  // namespace

const Format kTilixFormat = {
    .name = "tilix",
    .summary = "a Tilix colour scheme (JSON palette of 16)",
    .fileNameHints = ".json",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .paired = kAllSpecials, .name = NamePlace::Required},
};

}  // namespace formats
