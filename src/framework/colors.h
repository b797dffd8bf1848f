// The application's attribute table and the palettes that map into it.
//
// Application entries (1-based):
//   1      desktop background
//   2..7   menus: normal, disabled, shortcut, selected, selected disabled, selected shortcut
//   8..15  blue window, 16..23 cyan window, 24..31 gray window
//   32..63 gray dialog, 64..95 blue dialog, 96..127 cyan dialog
//
// A dialog's 32 entries: 1 frame passive, 2 frame active, 3 frame icon,
// 4 scroll bar page, 5 scroll bar controls, 6 static text, 7 label normal,
// 8 label highlight, 9 label shortcut, 10 button normal, 11 button default,
// 12 button selected, 13 button disabled, 14 button shortcut, 15 button
// shadow, 16..18 cluster normal/selected/shortcut, 19 input normal,
// 20 input selected, 21 input arrows, 22 history arrow, 23 history sides,
// 24 history window scroll bar page, 25 its controls, 26 list normal,
// 27 list focused, 28 list selected, 29 list divider, 30 information pane,
// 31 cluster disabled, 32 reserved.
#pragma once
#include "framework/view_palette.h"

const TPalette& ApplicationPalette();
const TPalette& DialogPalette(int scheme);  // dpBlueDialog, dpCyanDialog, dpGrayDialog
