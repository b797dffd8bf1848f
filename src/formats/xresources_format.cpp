// X resources: "*color0: #000000" ... "*color15:", with any class or
// instance prefix ("*.color0", "XTerm*color0", "URxvt.color0").
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/x_color_names.h"

namespace formats {

namespace {

// The colour number a resource name ends in ("...color12"), or -1.
int ColorNumber(std::string_view resource) {
  // Only the last part of the name counts: "XTerm*vt100.color12" leaves "color12", which gives 12.
  const std::size_t last = resource.find_last_of("*.");
  const std::string_view leaf = last == std::string_view::npos ? resource : resource.substr(last + 1);
  // "color" and one or two digits make 6 or 7 characters; this also keeps out names such as
  // "colorMode".
  if (!StartsWith(leaf, "color") || leaf.size() < 6 || leaf.size() > 7) return -1;
  const std::string_view digits = leaf.substr(5);
  // "color05" is refused, while "color0" passes because it has a single digit.
  if (digits.size() == 2 && digits[0] == '0') return -1;
  const auto v = ParseByte(digits);
  // Two digits reach 99, so the bound matters: "color16" and above belong to no entry of the
  // palette.
  return v && *v < 16 ? static_cast<int>(*v) : -1;
}

bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '*' || c == '.' || c == '?'))
      return false;
  return true;
}

// Counts lines that set a colour, not different colours. Eight or more score 2, fewer score 1,
// since a resource file may set just a few. The colour values are not looked at.
int Recognise(std::string_view content) {
  if (content.find("color") == std::string_view::npos) return 0;
  int colours = 0;
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(text.substr(0, colon));
    // The name test also keeps out comments: in "! *color1: red" neither the "!" nor the blank may
    // stand in a name.
    if (IsResourceName(name) && ColorNumber(name) >= 0) ++colours;
  }
  return colours >= 8 ? 2 : colours > 0 ? 1 : 0;
}

// A line ending in a backslash goes on in the next, which is no resource.
bool ContinuesNext(std::string_view text) { return !text.empty() && text.back() == '\\'; }

bool Read(std::string_view content, const ReadOptions& options, ThemePalette& palette, ReadError& error) {
  ColorsSeen seen;
  bool continued = false;
  for (const TextLine& line : SplitLines(content)) {
    const bool wasContinued = continued;
    // Worked out before the line is skipped, so that a value running over three or more lines is
    // skipped to its end. The untrimmed text is used: a blank after the backslash means that the
    // line does not go on.
    continued = ContinuesNext(line.text);
    if (wasContinued) continue;
    const std::string_view text = Trim(line.text);
    // "!" starts a comment; "#" lines are for the C preprocessor xrdb runs.
    if (text.empty() || text[0] == '!' || text[0] == '#') continue;
    // The first colon ends the name; a value such as "rgb:ff/00/00" keeps its own.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Fail(error, line.number, "a resource line needs \"name: value\"");
    const std::string_view name = Trim(text.substr(0, colon));
    if (!IsResourceName(name)) return Fail(error, line.number, Quote(name) + " is not a resource name");
    const int n = ColorNumber(name);
    // Other resources are passed over with their values unread, so a font or a geometry cannot
    // cause an error.
    if (n < 0) continue;
    std::string why;
    const auto rgb = ParseXColor(Trim(text.substr(colon + 1)), options, &why);
    if (!rgb) return Fail(error, line.number, why);
    // When a colour is set twice the later line wins, whatever the prefixes of the two names.
    seen.Set(palette, n, *rgb);
  }
  // Files that set only some of the colours fail here, although Recognise gives them a score.
  return seen.CheckAll(error);
}

// The "*." in front lets the resources apply to any program; ColorNumber drops it again when the
// file is read back. The foreground, background and cursor lines are skipped by Read.
std::string Write(const ThemePalette& palette) {
  std::string out = "! Kelvaro palette\n";
  out += "*.foreground: " + HashHex(palette[kForegroundIndex]) + "\n";
  out += "*.background: " + HashHex(palette[kBackgroundIndex]) + "\n";
  out += "*.cursorColor: " + HashHex(palette[kCursorIndex]) + "\n";
  for (int n = 0; n < 16; ++n)
    out += "*.color" + std::to_string(n) + ": " + HashHex(palette[static_cast<std::size_t>(n)]) + "\n";
  return out;
}

}  // namespace

const Format kXresourcesFormat = {"xresources",
                                  "X resources (*color0 ... *color15), for xrdb, xterm and urxvt",
                                  ".Xresources .Xdefaults .ad",
                                  Recognise,
                                  Read,
                                  Write};

}  // namespace formats
