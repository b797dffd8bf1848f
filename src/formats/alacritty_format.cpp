// Alacritty: TOML [colors.normal] and [colors.bright] with black ... white
// as "#rrggbb" or "0xrrggbb"; before 0.13 the same tree in YAML.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/toml_document.h"
#include "formats/yaml_document.h"

namespace formats {

namespace {

constexpr const char* kKeys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
constexpr const char* kGroups[2] = {"normal", "bright"};

std::optional<color::Rgb> ParseValue(std::string_view text) {
  if (StartsWith(text, "0x") || StartsWith(text, "0X")) return ParseBareHex(text.substr(2));
  if (text.size() == 7) return ParseHashColor(text, ShortHex::Css);
  return std::nullopt;
}

// TOML has sections and "key = value"; the older YAML has neither.
bool LooksLikeToml(std::string_view content) {
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    if (StartsWith(text, "[") || (text.find('=') != std::string_view::npos && text[0] != '#')) return true;
  }
  return false;
}

int Recognise(std::string_view content) {
  if (content.find("[colors.normal]") != std::string_view::npos ||
      content.find("[colors.bright]") != std::string_view::npos)
    return 2;
  if (!LooksLikeToml(content) && content.find("colors:") != std::string_view::npos &&
      content.find("normal:") != std::string_view::npos && content.find("bright:") != std::string_view::npos)
    return 2;
  return 0;
}

bool ReadToml(std::string_view content, ThemePalette& palette, ReadError& error) {
  const auto table = ParseToml(content, error);
  if (!table) return false;
  ColorsSeen seen;
  for (int g = 0; g < 2; ++g) {
    for (int k = 0; k < 8; ++k) {
      const toml::node_view value = (*table)["colors"][kGroups[g]][kKeys[k]];
      if (!value) continue;
      const int line = value.node() ? static_cast<int>(value.node()->source().begin.line) : 0;
      const auto text = value.value<std::string>();
      const auto rgb = text ? ParseValue(*text) : std::nullopt;
      if (!rgb)
        return Fail(error, line, std::string("colors.") + kGroups[g] + "." + kKeys[k] + " is not a colour \"#rrggbb\"");
      seen.Set(palette, g * 8 + k, *rgb);
    }
  }
  return seen.CheckAll(error);
}

bool ReadYaml(std::string_view content, ThemePalette& palette, ReadError& error) {
  YamlDocument document;
  if (!document.Load(content, error)) return false;
  const yaml_node_t* colors = document.Find(document.Root(), "colors");
  ColorsSeen seen;
  for (int g = 0; g < 2; ++g) {
    const yaml_node_t* group = document.Find(colors, kGroups[g]);
    for (int k = 0; k < 8; ++k) {
      const yaml_node_t* value = document.Find(group, kKeys[k]);
      if (!value) continue;
      const auto text = YamlDocument::Scalar(value);
      const auto rgb = text ? ParseValue(*text) : std::nullopt;
      if (!rgb)
        return Fail(error, YamlDocument::Line(value),
                    std::string("colors.") + kGroups[g] + "." + kKeys[k] + " is not a colour \"0xrrggbb\"");
      seen.Set(palette, g * 8 + k, *rgb);
    }
  }
  return seen.CheckAll(error);
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  return LooksLikeToml(content) ? ReadToml(content, palette, error) : ReadYaml(content, palette, error);
}

std::string Write(const ThemePalette& palette) {
  auto line = [](const char* key, const color::Rgb& rgb) { return std::string(key) + " = \"" + HashHex(rgb) + "\"\n"; };
  std::string out = "# Kelvaro palette\n\n[colors.primary]\n";
  out += line("foreground", palette[kForegroundIndex]);
  out += line("background", palette[kBackgroundIndex]);
  out += "\n[colors.cursor]\n";
  out += line("text", palette[kBackgroundIndex]);
  out += line("cursor", palette[kCursorIndex]);
  for (int g = 0; g < 2; ++g) {
    out += std::string("\n[colors.") + kGroups[g] + "]\n";
    for (int k = 0; k < 8; ++k) out += line(kKeys[k], palette[static_cast<std::size_t>(g * 8 + k)]);
  }
  return out;
}

}  // namespace

const Format kAlacrittyFormat = {
    "alacritty", "Alacritty colours (TOML; the older YAML on reading)", ".toml .yml .yaml", Recognise, Read, Write};

}  // namespace formats
