// The formats, one file each.
#pragma once
#include "formats/format.h"

namespace formats {

// A const object at namespace scope is private to its file by default. The extern here makes the
// names shared, so each file that defines one must include this header before the definition.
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

}  // namespace formats
