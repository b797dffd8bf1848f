// Windows Terminal colour schemes: a scheme object, or a settings file's
// "schemes" list. Its "purple" is ANSI 5.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

constexpr const char* kKeys[16] = {"black",       "red",          "green",       "yellow",
                                   "blue",        "purple",       "cyan",        "white",
                                   "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                   "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};

int Recognise(std::string_view content) {
  return content.find("\"brightBlack\"") != std::string_view::npos &&
                 content.find("\"brightPurple\"") != std::string_view::npos
             ? 2
             : 0;
}

bool ReadScheme(const nlohmann::json& scheme, ThemePalette& palette, ReadError& error) {
  ColorsSeen seen;
  for (int n = 0; n < 16; ++n) {
    if (!scheme.contains(kKeys[n])) continue;
    const auto text = StringAt(scheme, kKeys[n]);
    const auto rgb = text ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
    if (!rgb || (text->size() != 4 && text->size() != 7))
      return Fail(error, 0, std::string(kKeys[n]) + " is not a colour \"#rrggbb\"");
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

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
  std::vector<const nlohmann::json*> inAnyCase;
  std::string names;
  for (const nlohmann::json* scheme : schemes) {
    const auto name = StringAt(*scheme, "name");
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

bool Read(std::string_view content, const ReadOptions& options, ThemePalette& palette, ReadError& error) {
  // Its settings file allows comments.
  const auto root = ParseJson(content, true, error);
  if (!root) return false;
  if (!root->is_object()) return Fail(error, 0, "a scheme object or a settings file wanted");
  std::vector<const nlohmann::json*> schemes;
  const auto list = root->find("schemes");
  if (list == root->end()) {
    schemes.push_back(&*root);
  } else {
    if (!list->is_array() || list->empty()) return Fail(error, 0, "\"schemes\" holds no scheme");
    for (const nlohmann::json& scheme : *list) schemes.push_back(&scheme);
  }
  const nlohmann::json* scheme = options.scheme.empty() ? schemes[0] : ChosenScheme(schemes, options.scheme, error);
  if (!scheme) return false;
  if (ReadScheme(*scheme, palette, error)) return true;
  if (list != root->end()) {
    const std::string name = StringAt(*scheme, "name").value_or("the first");
    error.what = "scheme " + Quote(name) + ": " + error.what;
  }
  return false;
}

std::string Write(const ThemePalette& palette) {
  nlohmann::ordered_json scheme;
  scheme["name"] = "Kelvaro";
  scheme["foreground"] = HashHex(palette[kForegroundIndex]);
  scheme["background"] = HashHex(palette[kBackgroundIndex]);
  scheme["cursorColor"] = HashHex(palette[kCursorIndex]);
  scheme["selectionBackground"] = HashHex(palette[kForegroundIndex]);
  for (int n = 0; n < 16; ++n) scheme[kKeys[n]] = HashHex(palette[static_cast<std::size_t>(n)]);
  return scheme.dump(4) + "\n";
}

}  // namespace

const Format kWindowsTerminalFormat = {"windows-terminal",
                                       "a Windows Terminal scheme, or its settings.json (--scheme NAME)",
                                       ".json",
                                       Recognise,
                                       Read,
                                       Write,
                                       false,
                                       true};

}  // namespace formats
