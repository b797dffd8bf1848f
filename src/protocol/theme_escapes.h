// A whole theme as the terminal's escapes: its sixteen colours and its
// dynamic colours (the default foreground, background, cursor and
// selection colours), sent, and put back as the terminal reported them.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "color/theme.h"
#include "protocol/startup_replies.h"
#include "terminal/palette_escapes.h"

namespace protocol {

// What sets the theme's colours, only those it has: OSC 4 (or the Linux
// console's ESC ] P) for each of the sixteen, OSC 10, 11, 12, 17 and 19 for
// each special but the cursor's text, which no escape sets. The Linux
// console gets no specials: it has none apart from its palette.
std::string ThemeApplySequence(const color::Theme& theme, term::PaletteProtocol protocol);
// The same, one escape a colour, for writes that take whole escapes only.
std::vector<std::string> ThemeApplySequences(const color::Theme& theme, term::PaletteProtocol protocol);

// The specials of theme that protocol cannot send: the cursor's text
// always, all of them on the Linux console.
term::SpecialMask UnsentSpecials(const color::Theme& theme, term::PaletteProtocol protocol);
// "foreground, background and cursor": for a message.
std::string SpecialNames(term::SpecialMask specials);

// What puts the specials in changed back to how they were at start: the
// terminal's own reply text where it reported one, OSC 110, 111, 112, 117
// or 119 where not. Nothing on the Linux console.
std::string SpecialsRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                    term::SpecialMask changed);
// The same, one special at a time, by color::Special: the pieces a way out
// sends for the specials the run has set.
std::array<std::string, color::kSpecialCount> SpecialRestoreParts(const TerminalPaletteAnswer& answer,
                                                                  term::PaletteProtocol protocol);

}  // namespace protocol
