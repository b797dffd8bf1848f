// WezTerm colour scheme files: TOML [colors] with ansi = [8] and
// brights = [8] of "#rrggbb".
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/toml_document.h"

namespace formats {

namespace {

int Recognise(std::string_view content) {
  if (content.find("[colors]") == std::string_view::npos) return 0;
  return content.find("ansi") != std::string_view::npos && content.find("brights") != std::string_view::npos ? 2 : 0;
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  const auto table = ParseToml(content, error);
  if (!table) return false;
  const char* const kArrays[2] = {"ansi", "brights"};
  for (int g = 0; g < 2; ++g) {
    const toml::array* list = (*table)["colors"][kArrays[g]].as_array();
    if (!list) return Fail(error, 0, std::string("colors.") + kArrays[g] + " is missing");
    const int line = static_cast<int>(list->source().begin.line);
    if (list->size() != 8)
      return Fail(error, line,
                  std::string("colors.") + kArrays[g] + " holds " + std::to_string(list->size()) + " colours, not 8");
    for (std::size_t k = 0; k < 8; ++k) {
      const auto text = (*list)[k].value<std::string>();
      const auto rgb = text && StartsWith(*text, "#") ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
      if (!rgb)
        return Fail(error, line,
                    std::string("colors.") + kArrays[g] + "[" + std::to_string(k) + "] is not a colour \"#rrggbb\"");
      palette[static_cast<std::size_t>(g * 8) + k] = *rgb;
    }
  }
  return true;
}

std::string Write(const ThemePalette& palette) {
  auto quoted = [](const color::Rgb& rgb) { return std::string("\"").append(HashHex(rgb)).append("\""); };
  auto list = [&](std::size_t from) {
    std::string out = "[";
    for (std::size_t k = 0; k < 8; ++k) out.append(k ? ", " : "").append(quoted(palette[from + k]));
    return out + "]";
  };
  std::string out = "# Kelvaro palette\n\n[colors]\n";
  out += "foreground = " + quoted(palette[kForegroundIndex]) + "\n";
  out += "background = " + quoted(palette[kBackgroundIndex]) + "\n";
  out += "cursor_bg = " + quoted(palette[kCursorIndex]) + "\n";
  out += "cursor_fg = " + quoted(palette[kBackgroundIndex]) + "\n";
  out += "cursor_border = " + quoted(palette[kCursorIndex]) + "\n";
  out += "ansi = " + list(0) + "\n";
  out += "brights = " + list(8) + "\n";
  out += "\n[metadata]\nname = \"Kelvaro\"\n";
  return out;
}

}  // namespace

const Format kWeztermFormat = {"wezterm", "WezTerm colour scheme (TOML ansi and brights)", ".toml", Recognise, Read,
                               Write};

}  // namespace formats
