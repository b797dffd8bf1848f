// The terminal's colours as it reported them, as a theme: what --export
// writes, --check measures and --simulate changes.
#pragma once
#include "color/theme.h"
#include "protocol/startup_replies.h"

// Each colour the terminal reported, the sixteen and its dynamic colours,
// at the precision of its reply; the others absent.
color::Theme TerminalTheme(const protocol::TerminalPaletteAnswer& answer);
