// Windows Terminal colour schemes: a scheme object, or a settings file's
// "schemes" list. Its "purple" is ANSI 5; a scheme has a name, a
// foreground and a background, and may have a cursor and a selection
// background colour.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// The position is the palette index for reading and writing alike, so the order must not change:
// "brightPurple" is entry 13, the bright partner of "purple" at 5.
constexpr const char* kKeys[16] = {"black",       "red",          "green",       "yellow",
                                   "blue",        "purple",       "cyan",        "white",
                                   "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                   "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};

using color::Special;

// The same four specials are listed in the format's holds below; a key added here needs its bit
// there as well.
constexpr SpecialKey kSpecialKeys[] = {
    {Special::Foreground, "foreground"},
    {Special::Background, "background"},
    {Special::Cursor, "cursorColor"},
    {Special::SelectionBackground, "selectionBackground"},
};

std::optional<color::Rgb> ParseValue(const nlohmann::json& scheme, const char* key, ReadError& error) {
  const auto text = StringAt(scheme, key);
  const auto rgb = text ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
  // Only #rgb (4 characters) and #rrggbb (7) pass, whatever other lengths ParseHashColor takes.
  // Reading text's size needs no test of its own, since rgb is set only when text is.
  if (!rgb || (text->size() != 4 && text->size() != 7)) {
    Fail(error, 0, std::string(key) + " is not a colour \"#rrggbb\"");
    return std::nullopt;
  }
  return rgb;
}

int Recognise(std::string_view content) {
  return content.find("\"brightBlack\"") != std::string_view::npos &&
                 content.find("\"brightPurple\"") != std::string_view::npos
             ? 2
             : 0;
}

// An absent key is passed over while a malformed one fails at once. Missing palette colours are
// left to CheckAllColors at the end; the theme may be partly filled when this returns false.
bool ReadScheme(const nlohmann::json& scheme, color::Theme& theme, ReadError& error) {
  for (int n = 0; n < 16; ++n) {
    if (!scheme.contains(kKeys[n])) continue;
    theme.colors[static_cast<std::size_t>(n)] = ParseValue(scheme, kKeys[n], error);
    if (!theme.colors[static_cast<std::size_t>(n)]) return false;
  }
  for (const SpecialKey& k : kSpecialKeys) {
    if (!scheme.contains(k.key)) continue;
    theme[k.special] = ParseValue(scheme, k.key, error);
    if (!theme[k.special]) return false;
  }
  if (const auto name = StringAt(scheme, "name")) theme.name = *name;
  return CheckAllColors(theme, error);
}

// Folds A to Z only. Other bytes must match exactly, so names that differ in the case of an
// accented letter count as different.
bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The scheme --scheme names: the one of exactly that name, or else the one
// whose name differs only in case, if only one does. Null, having said
// which schemes there are, when none is that.
const nlohmann::json* ChosenScheme(const std::vector<const nlohmann::json*>& schemes, const std::string& wanted,
                                   ReadError& error) {
  // Matches in another case are collected, not returned, because an exact one may still follow.
  // With schemes "dusk" and "DUSK", asking for "DUSK" gives the second, while "Dusk" matches both
  // and fails. Of two schemes with exactly the wanted name, the first wins.
  std::vector<const nlohmann::json*> inAnyCase;
  std::string names;
  for (const nlohmann::json* scheme : schemes) {
    const auto name = StringAt(*scheme, "name");
    // A scheme without a name cannot be asked for, nor is it listed in the error.
    if (!name) continue;
    if (*name == wanted) return scheme;
    if (SameInAnyCase(*name, wanted)) inAnyCase.push_back(scheme);
    names += (names.empty() ? "" : ", ") + Quote(*name);
  }
  if (inAnyCase.size() == 1) return inAnyCase[0];
  const std::string why = inAnyCase.empty() ? "no scheme named " + Quote(wanted)
                                            : "several schemes are named " + Quote(wanted) + " in other cases";
  Fail(error, 0, why + (names.empty() ? "; none has a name" : "; the schemes are " + names));
  return nullptr;
}

bool Read(std::string_view content, const ReadOptions& options, color::Theme& theme, ReadError& error) {
  // Its settings file allows comments.
  const auto root = ParseJson(content, true, error);
  if (!root) return false;
  if (!root->is_object()) return Fail(error, 0, "a scheme object or a settings file wanted");
  // These point into root, which has to stay alive and unchanged until the chosen scheme has been
  // read.
  std::vector<const nlohmann::json*> schemes;
  const auto list = root->find("schemes");
  if (list == root->end()) {
    // A lone scheme object is treated as a list of one, so a scheme name given in the options must
    // match it too.
    schemes.push_back(&*root);
  } else {
    if (!list->is_array() || list->empty()) return Fail(error, 0, "\"schemes\" holds no scheme");
    for (const nlohmann::json& scheme : *list) schemes.push_back(&scheme);
  }
  // schemes[0] exists in either case: an empty "schemes" list was refused above. Without a wanted
  // name the first scheme is taken.
  const nlohmann::json* scheme = options.scheme.empty() ? schemes[0] : ChosenScheme(schemes, options.scheme, error);
  if (!scheme) return false;
  if (ReadScheme(*scheme, theme, error)) return true;
  if (list != root->end()) {
    // "the first" is accurate for a nameless scheme: ChosenScheme never returns one, so it can
    // only have come from schemes[0].
    const std::string name = StringAt(*scheme, "name").value_or("the first");
    error.what = "scheme " + Quote(name) + ": " + error.what;
  }
  return false;
}

// ordered_json keeps the order of insertion, so the file shows the name, then the specials the
// theme has, then the palette. All sixteen colours must be set, as they are dereferenced untested.
std::string Write(const color::Theme& theme) {
  nlohmann::ordered_json scheme;
  scheme["name"] = theme.name;
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) scheme[k.key] = HashHex(*rgb);
  for (int n = 0; n < 16; ++n) scheme[kKeys[n]] = HashHex(*theme.colors[static_cast<std::size_t>(n)]);
  return scheme.dump(4) + "\n";
}

}  // namespace

// Foreground and background are required, so CompleteTheme fills them from colours 7 and 0 when
// the theme lacks them; a missing cursor or selection background is simply not written.
const Format kWindowsTerminalFormat = {
    .name = "windows-terminal",
    .summary = "a Windows Terminal scheme or settings.json",
    .fileNameHints = ".json",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = Bit(Special::Foreground) | Bit(Special::Background) | Bit(Special::Cursor) |
                          Bit(Special::SelectionBackground),
              .required = Bit(Special::Foreground) | Bit(Special::Background),
              .name = NamePlace::Required},
    .schemes = true,
};

}  // namespace formats
