// Alacritty: TOML [colors.normal] and [colors.bright] with black ... white,
// [colors.primary], [colors.cursor] and [colors.selection], as "#rrggbb"
// or "0xrrggbb"; before 0.13 the same tree in YAML.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/toml_document.h"
#include "formats/yaml_document.h"

namespace formats {

namespace {

using color::Special;

// The order is the ANSI order, so key k of group g is colour g * 8 + k: "blue" in "bright" is 1 *
// 8 + 4 = 12. Reading and writing both count on it.
constexpr const char* kKeys[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
constexpr const char* kGroups[2] = {"normal", "bright"};

struct GroupedSpecialKey {
  Special special;
  const char* group;
  const char* key;
};
// Entries of one group must stay next to each other: Write opens a section whenever the group
// changes, and TOML refuses a table defined twice.
constexpr GroupedSpecialKey kSpecialKeys[] = {
    {Special::Foreground, "primary", "foreground"},
    {Special::Background, "primary", "background"},
    {Special::CursorText, "cursor", "text"},
    {Special::Cursor, "cursor", "cursor"},
    {Special::SelectionForeground, "selection", "text"},
    {Special::SelectionBackground, "selection", "background"},
};

// Both spellings need exactly six digits: ParseBareHex checks that after the "0x", and the length
// of 7 lets only "#rrggbb" through to ParseHashColor, not a shorter form such as "#rgb".
std::optional<color::Rgb> ParseValue(std::string_view text) {
  if (StartsWith(text, "0x") || StartsWith(text, "0X")) return ParseBareHex(text.substr(2));
  if (text.size() == 7) return ParseHashColor(text, ShortHex::Css);
  return std::nullopt;
}

// The cursor and the selection may take the cell's own colours: no colour
// of the theme.
bool IsCellColor(std::string_view text) { return text == "CellForeground" || text == "CellBackground"; }

// Where a value goes: a colour of the sixteen or a special.
struct Target {
  std::string key;  // "colors.normal.black", for messages
  // Points into the theme given to Targets, so a Target must not outlive that theme.
  std::optional<color::Rgb>* slot;
  bool special;
};

// The sixteen come first and the specials after them; the readers go through the list in this
// order, so it also decides which of several bad values is reported.
std::vector<Target> Targets(color::Theme& theme) {
  std::vector<Target> targets;
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 8; ++k)
      targets.push_back({std::string("colors.") + kGroups[g] + "." + kKeys[k],
                         &theme.colors[static_cast<std::size_t>(g * 8 + k)], false});
  for (const GroupedSpecialKey& s : kSpecialKeys)
    targets.push_back({std::string("colors.") + s.group + "." + s.key, &theme[s.special], true});
  return targets;
}

// Sets the target from the value's text; false (with the error) for text
// that is no colour.
bool Take(const Target& target, const std::optional<std::string>& text, int line, const char* spelling,
          ReadError& error) {
  // Succeeds without touching the slot, so the special stays as it was. For one of the sixteen the
  // same word goes on to ParseValue and is an error.
  if (target.special && text && IsCellColor(*text)) return true;
  // No text means the value was there but was not a string; it is refused just like a string that
  // cannot be parsed.
  const auto rgb = text ? ParseValue(*text) : std::nullopt;
  if (!rgb) return Fail(error, line, target.key + " is not a colour " + spelling);
  *target.slot = rgb;
  return true;
}

// TOML has sections and "key = value"; the older YAML has neither.
bool LooksLikeToml(std::string_view content) {
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    // text[0] is read only after an "=" was found, so the text is not empty there. A commented
    // line with "=" in it does not count as TOML.
    if (StartsWith(text, "[") || (text.find('=') != std::string_view::npos && text[0] != '#')) return true;
  }
  return false;
}

int Recognise(std::string_view content) {
  if (content.find("[colors.normal]") != std::string_view::npos ||
      content.find("[colors.bright]") != std::string_view::npos)
    return 2;
  // The YAML keys are common words, so all three are wanted, and no line may look like TOML.
  if (!LooksLikeToml(content) && content.find("colors:") != std::string_view::npos &&
      content.find("normal:") != std::string_view::npos && content.find("bright:") != std::string_view::npos)
    return 2;
  return 0;
}

bool ReadToml(std::string_view content, color::Theme& theme, ReadError& error) {
  const auto table = ParseToml(content, error);
  if (!table) return false;
  for (const Target& target : Targets(theme)) {
    // "colors.normal.black" leaves "normal.black", which the dot at 6 splits into "normal" and
    // "black". The view stays valid because the loop keeps the vector of targets alive.
    const std::string_view path = std::string_view(target.key).substr(7);  // after "colors."
    const std::size_t dot = path.find('.');
    const toml::node_view value = (*table)["colors"][path.substr(0, dot)][path.substr(dot + 1)];
    // An absent key, or an absent section above it, is skipped, so a file with only some of the
    // colours reads well.
    if (!value) continue;
    const int line = value.node() ? static_cast<int>(value.node()->source().begin.line) : 0;
    if (!Take(target, value.value<std::string>(), line, "\"#rrggbb\"", error)) return false;
  }
  return true;
}

bool ReadYaml(std::string_view content, color::Theme& theme, ReadError& error) {
  YamlDocument document;
  if (!document.Load(content, error)) return false;
  const yaml_node_t* colors = document.Find(document.Root(), "colors");
  for (const Target& target : Targets(theme)) {
    const std::string_view path = std::string_view(target.key).substr(7);
    const std::size_t dot = path.find('.');
    // The same walk as in ReadToml: the group is looked up under "colors", then the key in that
    // group.
    const yaml_node_t* value = document.Find(document.Find(colors, path.substr(0, dot)), path.substr(dot + 1));
    if (!value) continue;
    if (!Take(target, YamlDocument::Scalar(value), YamlDocument::Line(value), "\"0xrrggbb\"", error)) return false;
  }
  return true;
}

// Chooses by the same test as Recognise uses for YAML. Content without any TOML-like line, even
// empty content, goes to the YAML reader.
bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  return LooksLikeToml(content) ? ReadToml(content, theme, error) : ReadYaml(content, theme, error);
}

std::string Write(const color::Theme& theme) {
  auto line = [](const char* key, const color::Rgb& rgb) { return std::string(key) + " = \"" + HashHex(rgb) + "\"\n"; };
  std::string out = "# Kelvaro palette\n";
  const char* group = nullptr;
  for (const GroupedSpecialKey& s : kSpecialKeys) {
    const auto& rgb = theme[s.special];
    if (!rgb) continue;
    // The header is written only before the first colour present in a group. With no cursor text
    // but a cursor colour, [colors.cursor] still appears once, before "cursor".
    if (!group || std::string_view(group) != s.group) out += std::string("\n[colors.") + s.group + "]\n";
    group = s.group;
    out += line(s.key, *rgb);
  }
  for (int g = 0; g < 2; ++g) {
    // The lines are gathered first so that a group without colours leaves no empty section behind.
    std::string lines;
    for (int k = 0; k < 8; ++k)
      if (const auto& rgb = theme.colors[static_cast<std::size_t>(g * 8 + k)]) lines += line(kKeys[k], *rgb);
    if (!lines.empty()) out += std::string("\n[colors.") + kGroups[g] + "]\n" + lines;
  }
  return out;
}

}  // namespace

const Format kAlacrittyFormat = {
    .name = "alacritty",
    .summary = "Alacritty colours (TOML; also the older YAML)",
    .fileNameHints = ".toml .yml .yaml",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .someColors = true},
};

}  // namespace formats
