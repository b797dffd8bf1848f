// X resources: "*color0: #000000" ... "*color15:", with any class or
// instance prefix ("*.color0", "XTerm*color0", "URxvt.color0"), and the
// terminals' own *foreground, *background, *cursorColor, cursorColor2
// (urxvt's cursor text), *highlightColor and *highlightTextColor. Read
// through what xrdb's preprocessor would make of the file.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"
#include "formats/x_color_names.h"
#include "formats/x_preprocessor.h"

namespace formats {

namespace {

using color::Special;

// SpecialOf looks names up in this table and Write goes through it in order, so an entry added
// here is both read and written.
constexpr SpecialKey kSpecialKeys[] = {
    {Special::Foreground, "foreground"},
    {Special::Background, "background"},
    {Special::Cursor, "cursorColor"},
    {Special::CursorText, "cursorColor2"},
    {Special::SelectionBackground, "highlightColor"},
    {Special::SelectionForeground, "highlightTextColor"},
};

// The names of the terminals' own resources: a foreground under any other
// (*SimpleMenu*foreground, *VT100.scrollbar.foreground) is a widget's.
constexpr std::string_view kTerminalNames[] = {"",      "?",     "XTerm", "xterm", "UXTerm", "uxterm", "VT100",
                                               "vt100", "URxvt", "urxvt", "Rxvt",  "rxvt",   "St",     "st"};

// The part after the last separator: "XTerm*vt100.color3" gives "color3", and a name without "*"
// or "." comes back whole. SpecialOf relies on the result being a suffix of the argument.
std::string_view Leaf(std::string_view resource) {
  const std::size_t last = resource.find_last_of("*.");
  return last == std::string_view::npos ? resource : resource.substr(last + 1);
}

// The colour number a resource name ends in ("...color12"), or -1.
int ColorNumber(std::string_view resource) {
  const std::string_view leaf = Leaf(resource);
  // Six or seven characters leave one or two digits after "color", so a bare "color" and
  // "color100" are refused here.
  if (!StartsWith(leaf, "color") || leaf.size() < 6 || leaf.size() > 7) return -1;
  const std::string_view digits = leaf.substr(5);
  // A leading zero is refused: "color7" is a colour, "color07" is not.
  if (digits.size() == 2 && digits[0] == '0') return -1;
  const auto v = ParseByte(digits);
  return v && *v < 16 ? static_cast<int>(*v) : -1;
}

// The empty name matters: "*.foreground" has only empty components before its leaf, and they must
// count as the terminal's. Case counts too, so "XTERM" is not found.
bool IsTerminalName(std::string_view component) {
  for (std::string_view name : kTerminalNames)
    if (component == name) return true;
  return false;
}

// The special a resource of a terminal sets, or none.
const SpecialKey* SpecialOf(std::string_view resource) {
  const std::string_view leaf = Leaf(resource);
  const SpecialKey* found = nullptr;
  for (const SpecialKey& k : kSpecialKeys)
    if (leaf == k.key) found = &k;
  if (!found) return nullptr;
  // What stands before the leaf, its last separator included: "XTerm*vt100." for
  // "XTerm*vt100.foreground". Each round checks one component and cuts it off, here "XTerm", then
  // "vt100"; "*SimpleMenu*foreground" stops at "SimpleMenu". A bare "foreground" has an empty path
  // and passes.
  std::string_view path = resource.substr(0, resource.size() - leaf.size());
  while (!path.empty()) {
    const std::size_t separator = path.find_first_of("*.");
    if (!IsTerminalName(path.substr(0, separator))) return nullptr;
    path.remove_prefix(separator == std::string_view::npos ? path.size() : separator + 1);
  }
  return found;
}

bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '*' || c == '.' || c == '?'))
      return false;
  return true;
}

// Scores the raw lines, before any preprocessing and without looking at the values: eight or more
// colour lines give 2, one to seven give 1, none gives 0. A colour given twice counts twice.
int Recognise(std::string_view content) {
  if (content.find("color") == std::string_view::npos) return 0;
  int colours = 0;
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(text.substr(0, colon));
    if (IsResourceName(name) && ColorNumber(name) >= 0) ++colours;
  }
  return colours >= 8 ? 2 : colours > 0 ? 1 : 0;
}

// Later lines overwrite earlier ones, so the last setting of a colour wins. On failure theme keeps
// what the lines before the bad one set.
bool Read(std::string_view content, const ReadOptions& options, color::Theme& theme, ReadError& error) {
  std::vector<PreprocessedLine> lines;
  if (!PreprocessXResources(content, lines, error)) return false;
  for (const PreprocessedLine& line : lines) {
    const std::string_view text = Trim(line.text);
    // "!" starts a comment.
    if (text.empty() || text[0] == '!') continue;
    // The first colon ends the name, so a value may hold colons of its own.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Fail(error, line.number, "a resource line needs \"name: value\"");
    const std::string_view name = Trim(text.substr(0, colon));
    if (!IsResourceName(name)) return Fail(error, line.number, Quote(name) + " is not a resource name");
    const int n = ColorNumber(name);
    const SpecialKey* special = n < 0 ? SpecialOf(name) : nullptr;
    // Skipped before its value is parsed, so an unrelated resource may hold any value.
    if (n < 0 && !special) continue;
    std::string why;
    const auto rgb = ParseXColor(Trim(text.substr(colon + 1)), options, &why);
    if (!rgb) return Fail(error, line.number, why);
    if (special)
      theme[special->special] = rgb;
    else
      theme.colors[static_cast<std::size_t>(n)] = rgb;
  }
  return true;
}

// Entries the theme lacks are left out. The "*." prefix has only empty components, so Read takes
// the specials back as the terminal's.
std::string Write(const color::Theme& theme) {
  std::string out = "! Kelvaro palette\n";
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) out += std::string("*.") + k.key + ": " + HashHex(*rgb) + "\n";
  for (int n = 0; n < 16; ++n)
    if (const auto& rgb = theme.colors[static_cast<std::size_t>(n)])
      out += "*.color" + std::to_string(n) + ": " + HashHex(*rgb) + "\n";
  return out;
}

}  // namespace

const Format kXresourcesFormat = {
    .name = "xresources",
    .summary = "X resources (*color0 ...) for xrdb, xterm, urxvt",
    .fileNameHints = ".Xresources .Xdefaults .ad",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials, .someColors = true},
};

}  // namespace formats
