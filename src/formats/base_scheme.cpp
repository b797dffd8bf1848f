/*
 * Recognises and reads the YAML schemes of both base formats, which differ only in their last base
 * number and their mapping. Recognition is a plain text search for the keys; reading parses the
 * YAML, finds the mapping that holds the colours and fills the theme through ReadBase. The first
 * missing or bad colour ends the reading with an error.
 */
#include "formats/base_scheme.h"

#include <cstdio>
#include <string>

#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/yaml_document.h"

namespace formats {

namespace {

// The digits are upper-case hex: 10 gives "base0A".
std::string Key(int base) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "base%02X", base);
  return buf;
}

bool Mentions(std::string_view content, int base) {
  const std::string key = Key(base);
  std::string quoted = "\"";
  quoted += key;
  quoted += "\":";
  return content.find(key + ":") != std::string_view::npos || content.find(quoted) != std::string_view::npos;
}

// The colour of a base key, which must be there.
bool ReadBase(YamlDocument& document, const yaml_node_t* colors, int base, std::optional<color::Rgb>& slot,
              ReadError& error) {
  const std::string key = Key(base);
  const yaml_node_t* value = document.Find(colors, key);
  if (!value) return Fail(error, 0, key + " is missing");
  const auto text = YamlDocument::Scalar(value);
  if (!text) return Fail(error, YamlDocument::Line(value), key + " is not a colour rrggbb");
  // The "#" is optional, which covers both forms of the scheme with one path.
  const std::string_view digits = StartsWith(*text, "#") ? std::string_view(*text).substr(1) : std::string_view(*text);
  slot = ParseBareHex(digits);
  return slot || Fail(error, YamlDocument::Line(value), key + ": " + Quote(*text) + " is not a colour rrggbb");
}

}  // namespace

int RecogniseBaseScheme(std::string_view content, int lastBase) {
  for (int base = 0; base <= lastBase; ++base)
    if (!Mentions(content, base)) return 0;
  // One key past the last is enough to refuse: with lastBase 0x0F, that is base10.
  return Mentions(content, lastBase + 1) ? 0 : 2;
}

bool ReadBaseScheme(std::string_view content, const BaseMapping& mapping, color::Theme& theme, ReadError& error) {
  YamlDocument document;
  if (!document.Load(content, error)) return false;
  const yaml_node_t* root = document.Root();
  if (!YamlDocument::IsMapping(root)) return Fail(error, 0, "a YAML mapping of base00 ... colours wanted");
  const yaml_node_t* nested = document.Find(root, "palette");
  // Without a "palette" mapping the colours are looked for at the top level. The name is taken
  // from the root in either case.
  const yaml_node_t* colors = YamlDocument::IsMapping(nested) ? nested : root;
  for (std::size_t n = 0; n < 16; ++n)
    if (!ReadBase(document, colors, mapping[n], theme.colors[n], error)) return false;
  if (!ReadBase(document, colors, 0x05, theme[color::Special::Foreground], error) ||
      !ReadBase(document, colors, 0x00, theme[color::Special::Background], error))
    return false;
  // "name" comes before "scheme", and a name already in the theme is kept.
  for (const char* key : {"name", "scheme"})
    if (const auto name = YamlDocument::Scalar(document.Find(root, key)); name && theme.name.empty())
      theme.name = *name;
  return true;
}

}  // namespace formats
