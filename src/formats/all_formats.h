// The formats, one file each.
#pragma once
#include "formats/format.h"

namespace formats {

extern const Format kPalFormat;
extern const Format kSetvtrgbFormat;
extern const Format kLinuxBootFormat;
extern const Format kXresourcesFormat;
extern const Format kKittyFormat;
extern const Format kAlacrittyFormat;
extern const Format kFootFormat;
extern const Format kWeztermFormat;
extern const Format kWindowsTerminalFormat;
extern const Format kIterm2Format;
extern const Format kKonsoleFormat;
extern const Format kTilixFormat;
extern const Format kGoghFormat;
extern const Format kGplFormat;
extern const Format kBase16Format;
extern const Format kBase24Format;
extern const Format kShFormat;

// Where the formats with foreground, background and cursor take them from:
// VGA colour 7 (light gray) and 0 (black), which are ANSI 7 and 0 too.
constexpr int kForegroundIndex = 7;
constexpr int kBackgroundIndex = 0;
constexpr int kCursorIndex = 7;

}  // namespace formats
