/*
 * Turns a theme into escapes, and the dynamic colours the terminal reported into the escapes that
 * restore them. Colours the theme lacks are skipped, and UnsentSpecials tells which of those it
 * has cannot be sent, with SpecialNames wording them for a message. Sending and restoring both
 * walk term::kDynamicColors, so a special outside that list yields no escape either way.
 */
#include "protocol/theme_escapes.h"

#include <vector>

namespace protocol {

namespace {

const char* NameOf(color::Special s) {
  switch (s) {
    case color::Special::Foreground: return "foreground";
    case color::Special::Background: return "background";
    case color::Special::Cursor: return "cursor";
    case color::Special::CursorText: return "cursor text";
    case color::Special::SelectionBackground: return "selection background";
    case color::Special::SelectionForeground: return "selection foreground";
  }
  // Reached only by a value that is none of the cases above.
  return "?";
}

}  // namespace

// The sixteen come first, then the specials. Gaps are left out, so a position in the result is not
// a colour index.
std::vector<std::string> ThemeApplySequences(const color::Theme& theme, term::PaletteProtocol protocol) {
  std::vector<std::string> out;
  for (int n = 0; n < 16; ++n)
    if (const auto& rgb = theme.colors[static_cast<size_t>(n)])
      out.push_back(term::EncodePaletteSet(protocol, n, *rgb));
  // An empty encoding means the protocol has no escape for the special; it is dropped so that no
  // element of the result is empty.
  for (color::Special s : term::kDynamicColors)
    if (const auto& rgb = theme[s])
      if (std::string set = term::EncodeDynamicColorSet(protocol, s, *rgb); !set.empty()) out.push_back(std::move(set));
  return out;
}

std::string ThemeApplySequence(const color::Theme& theme, term::PaletteProtocol protocol) {
  std::string out;
  for (const std::string& sequence : ThemeApplySequences(theme, protocol)) out += sequence;
  return out;
}

term::SpecialMask UnsentSpecials(const color::Theme& theme, term::PaletteProtocol protocol) {
  term::SpecialMask unsent = 0;
  // A special counts only if the theme has it. DynamicColorNumber gives 0 for one without an OSC
  // number.
  for (color::Special s : color::kAllSpecials)
    if (theme[s] && (protocol == term::PaletteProtocol::LinuxConsole || term::DynamicColorNumber(s) == 0))
      unsent = static_cast<term::SpecialMask>(unsent | term::SpecialBit(s));
  return unsent;
}

std::string SpecialNames(term::SpecialMask specials) {
  std::vector<const char*> names;
  for (color::Special s : color::kAllSpecials)
    if (specials & term::SpecialBit(s)) names.push_back(NameOf(s));
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the last name is joined with "and": three names give "a, b and c", two give "a and b".
    // An empty mask gives an empty string.
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

std::string SpecialsRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                    term::SpecialMask changed) {
  std::string out;
  for (color::Special s : term::kDynamicColors) {
    if (!(changed & term::SpecialBit(s))) continue;
    const auto k = static_cast<size_t>(s);
    // The reported flag decides first, since specialRgb holds just its default when no answer
    // came. Reply text is preferred to rgb because it goes back exactly as it was sent.
    if (!answer.specialReported[k])
      out += term::EncodeDynamicColorReset(protocol, s);
    else if (!answer.specialReply[k].empty())
      out += term::EncodeDynamicColorSetText(protocol, s, answer.specialReply[k]);
    else
      out += term::EncodeDynamicColorSet(protocol, s, answer.specialRgb[k]);
  }
  return out;
}

std::array<std::string, color::kSpecialCount> SpecialRestoreParts(const TerminalPaletteAnswer& answer,
                                                                  term::PaletteProtocol protocol) {
  std::array<std::string, color::kSpecialCount> parts;
  // Each call gets a mask of one bit. The cursor's text gets an empty string, so the array can
  // still be indexed by any special.
  for (color::Special s : color::kAllSpecials)
    parts[static_cast<size_t>(s)] = SpecialsRestoreSequence(answer, protocol, term::SpecialBit(s));
  return parts;
}

}  // namespace protocol
