/*
 * Recognises and reads YAML colour schemes whose keys run from base00 upwards. Recognition only
 * searches the text for the keys; reading parses the document and fills the sixteen palette
 * entries through the caller's mapping.
 */
#include "formats/base_scheme.h"

#include <cstdio>
#include <string>

#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/yaml_document.h"

namespace formats {

namespace {

// Two upper-case hex digits: 10 gives base0A. The search for it is case-sensitive.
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

}  // namespace

int RecogniseBaseScheme(std::string_view content, int lastBase) {
  for (int base = 0; base <= lastBase; ++base)
    if (!Mentions(content, base)) return 0;
  // One key past the end rejects the text, so a base24 scheme is not also taken for base16.
  return Mentions(content, lastBase + 1) ? 0 : 2;
}

bool ReadBaseScheme(std::string_view content, const BaseMapping& mapping, ThemePalette& palette, ReadError& error) {
  YamlDocument document;
  if (!document.Load(content, error)) return false;
  const yaml_node_t* root = document.Root();
  if (!YamlDocument::IsMapping(root)) return Fail(error, 0, "a YAML mapping of base00 ... colours wanted");
  const yaml_node_t* nested = document.Find(root, "palette");
  // Without a nested palette mapping the colours are looked up at the top level.
  const yaml_node_t* colors = YamlDocument::IsMapping(nested) ? nested : root;
  for (std::size_t n = 0; n < 16; ++n) {
    const std::string key = Key(mapping[n]);
    const yaml_node_t* value = document.Find(colors, key);
    if (!value) return Fail(error, 0, key + " is missing");
    const auto text = YamlDocument::Scalar(value);
    if (!text) return Fail(error, YamlDocument::Line(value), key + " is not a colour rrggbb");
    const std::string_view digits =
        StartsWith(*text, "#") ? std::string_view(*text).substr(1) : std::string_view(*text);
    const auto rgb = ParseBareHex(digits);
    if (!rgb) return Fail(error, YamlDocument::Line(value), key + ": " + Quote(*text) + " is not a colour rrggbb");
    // Entries are stored as they are read, so a failure at a later key leaves the earlier ones
    // changed.
    palette[n] = *rgb;
  }
  return true;
}

}  // namespace formats
