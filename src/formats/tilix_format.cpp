// Tilix colour schemes: JSON with a "palette" of sixteen "#rrggbb".
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

int Recognise(std::string_view content) {
  return content.find("\"palette\"") != std::string_view::npos &&
                 content.find("\"color_01\"") == std::string_view::npos && StartsWith(Trim(content), "{")
             ? 2
             : 0;
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  const auto root = ParseJson(content, false, error);
  if (!root) return false;
  const auto list = root->is_object() ? root->find("palette") : root->end();
  if (!root->is_object() || list == root->end()) return Fail(error, 0, "\"palette\" is missing");
  if (!list->is_array() || list->size() != 16)
    return Fail(error, 0,
                "\"palette\" must hold 16 colours, it holds " + std::to_string(list->is_array() ? list->size() : 0));
  for (std::size_t n = 0; n < 16; ++n) {
    const nlohmann::json& item = (*list)[n];
    const auto rgb = item.is_string() ? ParseHashColor(item.get<std::string>(), ShortHex::Css) : std::nullopt;
    if (!rgb) return Fail(error, 0, "palette[" + std::to_string(n) + "] is not a colour \"#rrggbb\"");
    palette[n] = *rgb;
  }
  return true;
}

std::string Write(const ThemePalette& palette) {
  nlohmann::ordered_json scheme;
  scheme["name"] = "Kelvaro";
  scheme["comment"] = "Kelvaro palette";
  scheme["use-theme-colors"] = false;
  scheme["foreground-color"] = HashHex(palette[kForegroundIndex]);
  scheme["background-color"] = HashHex(palette[kBackgroundIndex]);
  scheme["palette"] = nlohmann::ordered_json::array();
  for (const color::Rgb& rgb : palette) scheme["palette"].push_back(HashHex(rgb));
  return scheme.dump(4) + "\n";
}

}  // namespace

const Format kTilixFormat = {"tilix", "a Tilix colour scheme (JSON palette of 16)", ".json", Recognise, Read, Write};

}  // namespace formats
