// foot.ini: [colors] with regular0..7, bright0..7, foreground, background
// and the selection's colours as bare rrggbb, and the cursor's "text
// cursor" pair in [cursor] color= (or, since foot 1.23, [colors] cursor=).
// A file may hold a second theme: [colors2] since foot 1.23, and since
// 1.26 [colors-dark] and [colors-light], with [main] initial-color-theme
// naming the one foot starts with.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/ini_lines.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

using color::Special;

enum class Variant { Dark, Light };

// [colors] and [colors-dark] are the first theme, [colors2] and
// [colors-light] the second; none for any other section.
std::optional<Variant> VariantOf(std::string_view section) {
  if (section == "colors" || section == "colors-dark") return Variant::Dark;
  if (section == "colors2" || section == "colors-light") return Variant::Light;
  return std::nullopt;
}

std::optional<Variant> ParseVariant(std::string_view text) {
  if (text == "dark" || text == "1") return Variant::Dark;
  if (text == "light" || text == "2") return Variant::Light;
  return std::nullopt;
}

// regularN is ANSI N, brightN is 8 + N; -1 for any other key.
int ColorNumber(std::string_view key) {
  int base;
  if (StartsWith(key, "regular"))
    base = 0, key.remove_prefix(7);
  else if (StartsWith(key, "bright"))
    base = 8, key.remove_prefix(6);
  else
    return -1;
  // Exactly one digit 0..7 may remain, so regular8 and regular10 are not colour keys, while
  // bright3 gives 8 + 3 = 11.
  if (key.size() != 1 || key[0] < '0' || key[0] > '7') return -1;
  return base + (key[0] - '0');
}

constexpr SpecialKey kSpecialKeys[] = {
    {Special::Foreground, "foreground"},
    {Special::Background, "background"},
    {Special::SelectionForeground, "selection-foreground"},
    {Special::SelectionBackground, "selection-background"},
};

std::optional<Special> SpecialOf(std::string_view key) {
  for (const SpecialKey& k : kSpecialKeys)
    if (key == k.key) return k.special;
  return std::nullopt;
}

int Recognise(std::string_view content) {
  bool section = false;
  for (std::string_view name : {"[colors]", "[colors-dark]", "[colors-light]", "[colors2]"})
    if (content.find(name) != std::string_view::npos) section = true;
  if (!section) return 0;
  // A key of its own: "regular3=" or "bright7 =" (WezTerm's "brights = [" is none).
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && ColorNumber(Trim(text.substr(0, equals))) >= 0) return 2;
  }
  return 0;
}

// "text cursor", two rrggbb: the cursor's colours.
bool ReadCursor(const IniEntry& e, color::Theme& theme, ReadError& error) {
  const std::size_t blank = e.value.find_first_of(" \t");
  const auto text = ParseBareHex(e.value.substr(0, blank));
  const auto cursor = blank == std::string_view::npos ? std::nullopt : ParseBareHex(Trim(e.value.substr(blank)));
  if (!text || !cursor)
    return Fail(error, e.line, std::string(e.key) + ": " + Quote(e.value) + " is not two colours \"text cursor\"");
  theme[Special::CursorText] = text;
  theme[Special::Cursor] = cursor;
  return true;
}

// Which theme of the file to read: the one asked for, else the one foot
// starts with, else the one there is.
bool ChooseVariant(const std::vector<IniEntry>& entries, const ReadOptions& options, Variant& chosen,
                   ReadError& error) {
  bool has[2] = {false, false};
  std::optional<Variant> initial;
  for (const IniEntry& e : entries) {
    if (const auto v = VariantOf(e.section)) has[static_cast<int>(*v)] = true;
    if (e.section == "main" && e.key == "initial-color-theme") {
      initial = ParseVariant(e.value);
      if (!initial) return Fail(error, e.line, "initial-color-theme is dark or light, not " + Quote(e.value));
    }
  }
  if (!options.scheme.empty()) {
    const auto asked = ParseVariant(options.scheme);
    if (!asked || (options.scheme != "dark" && options.scheme != "light"))
      return Fail(error, 0, "a foot file's scheme is dark or light, not " + Quote(options.scheme));
    chosen = *asked;
  } else if (initial) {
    chosen = *initial;
  } else {
    chosen = has[0] || !has[1] ? Variant::Dark : Variant::Light;
  }
  if (!has[static_cast<int>(chosen)] && (has[0] || has[1]))
    return Fail(error, 0,
                std::string("the file has no ") + (chosen == Variant::Dark ? "dark" : "light") + " colours ([colors-" +
                    (chosen == Variant::Dark ? "dark" : "light") + "])");
  return true;
}

bool Read(std::string_view content, const ReadOptions& options, color::Theme& theme, ReadError& error) {
  std::vector<IniEntry> entries;
  if (!ReadIni(content, InlineComments::Allowed, entries, error)) return false;
  Variant chosen = Variant::Dark;
  if (!ChooseVariant(entries, options, chosen, error)) return false;
  // The theme's own cursor= outweighs the older [cursor] color=, wherever it is.
  bool ownCursor = false;
  for (const IniEntry& e : entries) {
    if (e.section == "cursor" && e.key == "color" && !ownCursor) {
      if (!ReadCursor(e, theme, error)) return false;
      continue;
    }
    if (VariantOf(e.section) != chosen) continue;
    if (e.key == "cursor") {
      if (!ReadCursor(e, theme, error)) return false;
      ownCursor = true;
      continue;
    }
    const int n = ColorNumber(e.key);
    const auto special = n < 0 ? SpecialOf(e.key) : std::nullopt;
    if (n < 0 && !special) continue;
    const auto rgb = ParseBareHex(e.value);
    if (!rgb) return Fail(error, e.line, std::string(e.key) + ": " + Quote(e.value) + " is not a colour rrggbb");
    if (special)
      theme[*special] = rgb;
    else
      theme.colors[static_cast<std::size_t>(n)] = rgb;
  }
  return true;
}

std::string Write(const color::Theme& theme) {
  std::string out = "# Kelvaro palette\n";
  // Both or neither: the pair is kept so by the format's holds.
  if (theme[Special::Cursor] && theme[Special::CursorText])
    out +=
        "\n[cursor]\ncolor=" + HexDigits(*theme[Special::CursorText]) + " " + HexDigits(*theme[Special::Cursor]) + "\n";
  out += "\n[colors]\n";
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) out += std::string(k.key) + "=" + HexDigits(*rgb) + "\n";
  for (int n = 0; n < 16; ++n)
    if (const auto& rgb = theme.colors[static_cast<std::size_t>(n)])
      out += (n < 8 ? "regular" : "bright") + std::to_string(n % 8) + "=" + HexDigits(*rgb) + "\n";
  return out;
}

constexpr SpecialSet kPairs = Bit(Special::Cursor) | Bit(Special::CursorText) | Bit(Special::SelectionForeground) |
                              Bit(Special::SelectionBackground);

}  // namespace

const Format kFootFormat = {
    .name = "foot",
    .summary = "foot.ini [colors] (also -dark and -light)",
    .fileNameHints = ".ini",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .paired = kPairs, .someColors = true},
    .schemes = true,
};

}  // namespace formats
