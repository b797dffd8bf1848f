// WezTerm colour scheme files: TOML [colors] with ansi = [8] and
// brights = [8] of "#rrggbb", the default colours under their own keys,
// and [metadata] name.
#include <cstdio>
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/toml_document.h"

namespace formats {

namespace {

using color::Special;

// Read looks each of these keys up and Write emits them in this order. cursor_border is left out
// on purpose: Write repeats the cursor's colour there, and Read passes over it.
constexpr SpecialKey kSpecialKeys[] = {
    {Special::Foreground, "foreground"},
    {Special::Background, "background"},
    {Special::Cursor, "cursor_bg"},
    {Special::CursorText, "cursor_fg"},
    {Special::SelectionBackground, "selection_bg"},
    {Special::SelectionForeground, "selection_fg"},
};

int Recognise(std::string_view content) {
  if (content.find("[colors]") == std::string_view::npos) return 0;
  return content.find("ansi") != std::string_view::npos && content.find("brights") != std::string_view::npos ? 2 : 0;
}

// A missing value, one that is not a string and text without a leading "#" all come out empty, so
// Read has a single failure to report for them.
std::optional<color::Rgb> ParseValue(const std::optional<std::string>& text) {
  return text && StartsWith(*text, "#") ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  const auto table = ParseToml(content, error);
  if (!table) return false;
  const char* const kArrays[2] = {"ansi", "brights"};
  for (int g = 0; g < 2; ++g) {
    // toml++ lets a lookup run through absent nodes, so a missing [colors], a missing key and a
    // value that is no array all end as null here.
    const toml::array* list = (*table)["colors"][kArrays[g]].as_array();
    if (!list) return Fail(error, 0, std::string("colors.") + kArrays[g] + " is missing");
    const int line = static_cast<int>(list->source().begin.line);
    if (list->size() != 8)
      return Fail(error, line,
                  std::string("colors.") + kArrays[g] + " holds " + std::to_string(list->size()) + " colours, not 8");
    for (std::size_t k = 0; k < 8; ++k) {
      const auto rgb = ParseValue((*list)[k].value<std::string>());
      if (!rgb)
        return Fail(error, line,
                    std::string("colors.") + kArrays[g] + "[" + std::to_string(k) + "] is not a colour \"#rrggbb\"");
      // ansi fills 0 to 7 and brights 8 to 15: brights[3] has g = 1 and k = 3, which gives colour
      // 11.
      theme.colors[static_cast<std::size_t>(g * 8) + k] = rgb;
    }
  }
  for (const SpecialKey& k : kSpecialKeys) {
    // These keys are optional: an absent one leaves the theme's special as it was, but one that is
    // present and malformed fails the whole read.
    const toml::node_view value = (*table)["colors"][k.key];
    if (!value) continue;
    const auto rgb = ParseValue(value.value<std::string>());
    if (!rgb)
      return Fail(error, static_cast<int>(value.node()->source().begin.line),
                  std::string("colors.") + k.key + " is not a colour \"#rrggbb\"");
    theme[k.special] = rgb;
  }
  if (const auto name = (*table)["metadata"]["name"].value<std::string>()) theme.name = *name;
  return true;
}

// A TOML basic string, in ASCII: what is not is a \u escape.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    unsigned cp = c;
    std::size_t length = 1;
    if (c >= 0xF0)
      cp = c & 0x07, length = 4;
    else if (c >= 0xE0)
      cp = c & 0x0F, length = 3;
    else if (c >= 0xC0)
      cp = c & 0x1F, length = 2;
    // The bound on i + k keeps a sequence cut off at the end of text from being read past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    char buf[16];
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else {
      std::snprintf(buf, sizeof buf, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", cp);
      out += buf;
    }
  }
  return out + "\"";
}

std::string Write(const color::Theme& theme) {
  auto quoted = [](const color::Rgb& rgb) { return std::string("\"").append(HashHex(rgb)).append("\""); };
  // Eight colours starting at from, each dereferenced without a test, so all sixteen must be set
  // before Write is called.
  auto list = [&](std::size_t from) {
    std::string out = "[";
    for (std::size_t k = 0; k < 8; ++k) out.append(k ? ", " : "").append(quoted(*theme.colors[from + k]));
    return out + "]";
  };
  std::string out = "# Kelvaro palette\n\n[colors]\n";
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) out += std::string(k.key) + " = " + quoted(*rgb) + "\n";
  if (const auto& cursor = theme[Special::Cursor]) out += "cursor_border = " + quoted(*cursor) + "\n";
  out += "ansi = " + list(0) + "\n";
  out += "brights = " + list(8) + "\n";
  // This table must come last: in TOML a key belongs to the header above it, so ansi or brights
  // written below would land in [metadata].
  if (!theme.name.empty()) out += "\n[metadata]\nname = " + Quoted(theme.name) + "\n";
  return out;
}

}  // namespace

// As the name is optional, CompleteTheme leaves an empty one empty, and Write then drops
// [metadata] altogether.
const Format kWeztermFormat = {
    .name = "wezterm",
    .summary = "WezTerm colour scheme (TOML ansi and brights)",
    .fileNameHints = ".toml",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .name = NamePlace::Optional},
};

}  // namespace formats
