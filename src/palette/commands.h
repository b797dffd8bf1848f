// The system's own commands and the key codes that give them.
#pragma once
#include <cstdint>

constexpr uint16_t cmRestorePal = 100;
constexpr uint16_t cmSavePal = 101;
constexpr uint16_t cmRestoreRgb = 102;
constexpr uint16_t cmLoadPal = 103;
constexpr uint16_t cmNewDir = 104;
constexpr uint16_t cmDiscardChanges = 105;
constexpr uint16_t cmRetainChanges = 106;
constexpr uint16_t cmAbout = 249;
