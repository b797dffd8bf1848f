// Konsole's .colorscheme: [Color0] ... [Color7] and [Color0Intense] ...
// with Color=r,g,b.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/ini_lines.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// [ColorN] is ANSI N, [ColorNIntense] 8 + N; -1 for other sections.
int ColorNumber(std::string_view section) {
  if (!StartsWith(section, "Color") || section.size() < 6) return -1;
  const char digit = section[5];
  if (digit < '0' || digit > '7') return -1;
  const std::string_view rest = section.substr(6);
  if (rest.empty()) return digit - '0';
  if (rest == "Intense") return 8 + (digit - '0');
  return -1;
}

std::optional<color::Rgb> ParseComponents(std::string_view text) {
  unsigned channel[3];
  for (int c = 0; c < 3; ++c) {
    const std::size_t comma = text.find(',');
    if ((c < 2) == (comma == std::string_view::npos)) return std::nullopt;
    const auto v = ParseByte(Trim(text.substr(0, comma)));
    if (!v) return std::nullopt;
    channel[c] = *v;
    if (c < 2) text.remove_prefix(comma + 1);
  }
  return color::FromChannels(channel[0], channel[1], channel[2], 8);
}

int Recognise(std::string_view content) {
  return content.find("[Color0]") != std::string_view::npos || content.find("[Color0Intense]") != std::string_view::npos
             ? 2
             : 0;
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  std::vector<IniEntry> entries;
  if (!ReadIni(content, entries, error)) return false;
  ColorsSeen seen;
  for (const IniEntry& e : entries) {
    const int n = ColorNumber(e.section);
    if (n < 0 || e.key != "Color") continue;
    const auto rgb = ParseComponents(e.value);
    if (!rgb)
      return Fail(
          error, e.line,
          std::string("[").append(e.section).append("] ").append(Quote(e.value)).append(" is not a colour r,g,b"));
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

std::string Components(const color::Rgb& rgb) {
  return std::to_string(color::ToEight(rgb.red))
      .append(",")
      .append(std::to_string(color::ToEight(rgb.green)))
      .append(",")
      .append(std::to_string(color::ToEight(rgb.blue)));
}

std::string Write(const ThemePalette& palette) {
  std::string out;
  auto section = [&](const std::string& name, const color::Rgb& rgb) {
    out.append("[").append(name).append("]\nColor=").append(Components(rgb)).append("\n\n");
  };
  section("Background", palette[kBackgroundIndex]);
  section("BackgroundIntense", palette[kBackgroundIndex]);
  for (int n = 0; n < 8; ++n) {
    const std::string name = std::string("Color").append(std::to_string(n));
    section(name, palette[static_cast<std::size_t>(n)]);
    section(name + "Intense", palette[static_cast<std::size_t>(8 + n)]);
  }
  section("Foreground", palette[kForegroundIndex]);
  section("ForegroundIntense", palette[kForegroundIndex]);
  out += "[General]\nDescription=Kelvaro palette\nOpacity=1\n";
  return out;
}

}  // namespace

const Format kKonsoleFormat = {"konsole", "Konsole .colorscheme", ".colorscheme", Recognise, Read, Write};

}  // namespace formats
