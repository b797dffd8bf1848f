// The browser's commands and broadcasts.
#pragma once
#include <cstdint>

constexpr uint16_t cmKeepTheme = 300;     // Enter: keep the highlighted theme and end
constexpr uint16_t cmPutBack = 301;       // Esc: every colour back as it was, and end
constexpr uint16_t cmNextKind = 302;      // F2: all, dark, light in turn
constexpr uint16_t cmThemeFocused = 310;  // broadcast by the list: another entry is highlighted
constexpr uint16_t cmKindChosen = 311;    // broadcast by the choice: all, dark or light was clicked
