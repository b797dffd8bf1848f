// Konsole takes no palette changes: a palette set only changes the table
// its queries answer from, and its screen keeps the colours of its
// profile's scheme. There the program reads the scheme for the colours on
// the screen, draws the editor in 24-bit colours, and says that a palette
// it would have set is not kept and how to keep one instead.
#pragma once
#include <string>

#include "color/theme.h"
#include "machine/vga.h"
#include "protocol/startup_replies.h"

// This terminal is Konsole: its variable is set and no tmux stands between.
bool InKonsole();

// The scheme Konsole's default profile shows, all sixteen colours in it.
// False where no folder has that scheme (Konsole then shows the table its
// answers come from), and false with *why where its file cannot be read:
// the answers are all there is then.
bool KonsoleShownTheme(color::Theme& theme, std::string* why);

// The answer with the shown colours in place of the table's (8 bits, no
// reply text).
void TakeShownColors(const color::Theme& shown, protocol::TerminalPaletteAnswer& answer);

// Each VGA colour gets its ANSI colour exactly, in the DAC register its
// palette register selects.
void LoadShownColorsIntoVga(const color::Theme& shown, vga::Vga& vga);

// The one line said instead of a palette applied (--apply, the one-argument
// mode) and instead of one retained by the editor.
std::string KonsoleApplyNotice();
std::string KonsoleRetainNotice();
