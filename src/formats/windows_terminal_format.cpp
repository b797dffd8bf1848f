// Windows Terminal colour schemes: a scheme object, or a settings file's
// "schemes" list. Its "purple" is ANSI 5.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/json_document.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// The position is the ANSI index, used both for reading and for writing, so the order must not
// change.
constexpr const char* kKeys[16] = {"black",       "red",          "green",       "yellow",
                                   "blue",        "purple",       "cyan",        "white",
                                   "brightBlack", "brightRed",    "brightGreen", "brightYellow",
                                   "brightBlue",  "brightPurple", "brightCyan",  "brightWhite"};

// These two names appear in a single scheme as well as in a settings file that lists schemes, so
// one test covers both forms.
int Recognise(std::string_view content) {
  return content.find("\"brightBlack\"") != std::string_view::npos &&
                 content.find("\"brightPurple\"") != std::string_view::npos
             ? 2
             : 0;
}

// Absent keys are skipped and left to CheckAll, which uses the ANSI names: without "purple" the
// message says that colour 5 (magenta) is missing. A key that is there but holds no colour fails
// at once. Colours read before a failure stay in the palette.
bool ReadScheme(const nlohmann::json& scheme, ThemePalette& palette, ReadError& error) {
  ColorsSeen seen;
  for (int n = 0; n < 16; ++n) {
    if (!scheme.contains(kKeys[n])) continue;
    const auto text = StringAt(scheme, kKeys[n]);
    const auto rgb = text ? ParseHashColor(*text, ShortHex::Css) : std::nullopt;
    // Only the lengths of "#rgb" and "#rrggbb" pass. The test of rgb comes first because text may
    // be empty, and then its size must not be asked for.
    if (!rgb || (text->size() != 4 && text->size() != 7))
      return Fail(error, 0, std::string(kKeys[n]) + " is not a colour \"#rrggbb\"");
    seen.Set(palette, n, *rgb);
  }
  return seen.CheckAll(error);
}

bool Read(std::string_view content, const ReadOptions& options, ThemePalette& palette, ReadError& error) {
  // Its settings file allows comments.
  const auto root = ParseJson(content, true, error);
  if (!root) return false;
  if (!root->is_object()) return Fail(error, 0, "a scheme object or a settings file wanted");
  const auto schemes = root->find("schemes");
  if (schemes == root->end()) {
    // A single scheme must still bear the name that was asked for. A scheme without a name yields
    // an empty optional, which differs from any string and so fails here.
    if (!options.scheme.empty() && StringAt(*root, "name") != options.scheme)
      return Fail(error, 0, "no scheme named " + Quote(options.scheme));
    return ReadScheme(*root, palette, error);
  }
  if (!schemes->is_array() || schemes->empty()) return Fail(error, 0, "\"schemes\" holds no scheme");
  for (const nlohmann::json& scheme : *schemes) {
    // Without a requested name the first scheme is taken, otherwise the first with exactly that
    // name. That choice is final: if its colours are bad, later schemes are not tried.
    if (options.scheme.empty() || StringAt(scheme, "name") == options.scheme) {
      if (ReadScheme(scheme, palette, error)) return true;
      // A scheme without a name can get here only when none was asked for, and then it is the
      // first in the list.
      const std::string name = StringAt(scheme, "name").value_or("the first");
      // Puts the scheme's name in front of the message from ReadScheme; the line in error stays as
      // it is.
      error.what = "scheme " + Quote(name) + ": " + error.what;
      return false;
    }
  }
  // Reached only with a requested name, since the list is not empty and without a name its first
  // scheme would have been taken.
  return Fail(error, 0, "no scheme named " + Quote(options.scheme));
}

std::string Write(const ThemePalette& palette) {
  // Ordered, so that the file lists the name first and the sixteen colours in ANSI order.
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
                                       Write};

}  // namespace formats
