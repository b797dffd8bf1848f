// Classic 16-bit key codes: scan code in the high byte, character in the
// low byte. The input decoder produces them and the framework names them.
#pragma once
#include <cstdint>

// ControlKeyPress returns this for a byte it has no key for, and AltKeyPress may pass it on with
// the Alt bit set, so test the code alone and not the shift state.
constexpr uint16_t kbNoKey = 0x0000;

// Tab and Shift+Tab share scan code 0Fh and differ only in the low byte, so compare all 16 bits.
constexpr uint16_t kbEsc = 0x011B, kbBack = 0x0E08, kbTab = 0x0F09, kbShiftTab = 0x0F00;
constexpr uint16_t kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A, kbCtrlBack = 0x0E7F;

// The low byte is zero because these keys make no character; the scan code alone tells them apart.
constexpr uint16_t kbUp = 0x4800, kbDown = 0x5000, kbLeft = 0x4B00, kbRight = 0x4D00;
constexpr uint16_t kbHome = 0x4700, kbEnd = 0x4F00, kbPgUp = 0x4900, kbPgDn = 0x5100;
constexpr uint16_t kbIns = 0x5200, kbDel = 0x5300;
// The Ctrl codes follow no fixed offset from the plain ones (Left 4Bh to 73h, Right 4Dh to 74h),
// so they have to be looked up.
constexpr uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlHome = 0x7700, kbCtrlEnd = 0x7500,
                   kbCtrlPgUp = 0x8400, kbCtrlPgDn = 0x7600, kbCtrlUp = 0x8D00, kbCtrlDown = 0x9100;
constexpr uint16_t kbCtrlIns = 0x0400, kbShiftIns = 0x0500, kbCtrlDel = 0x0600, kbShiftDel = 0x0700;

// F1 to F10 run on from 3Bh to 44h, but F11 jumps to 85h, so counting up from kbF1 fails after
// F10.
constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00, kbF6 = 0x4000,
                   kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400, kbF11 = 0x8500, kbF12 = 0x8600;
constexpr uint16_t kbShiftF1 = 0x5400, kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
constexpr uint16_t kbCtrlF1 = 0x5E00, kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
constexpr uint16_t kbAltF1 = 0x6800, kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

constexpr uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000, kbAltE = 0x1200, kbAltF = 0x2100,
                   kbAltG = 0x2200, kbAltH = 0x2300, kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
                   kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900, kbAltQ = 0x1000, kbAltR = 0x1300,
                   kbAltS = 0x1F00, kbAltT = 0x1400, kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00,
                   kbAltY = 0x1500, kbAltZ = 0x2C00;
constexpr uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00, kbAlt5 = 0x7C00, kbAlt6 = 0x7D00,
                   kbAlt7 = 0x7E00, kbAlt8 = 0x7F00, kbAlt9 = 0x8000, kbAlt0 = 0x8100;
// The high byte is 02h and not the space bar's 39h, which is why AltKeyPress handles the space
// before its general rule.
constexpr uint16_t kbAltSpace = 0x0200;
constexpr uint16_t kbAltMinus = 0x8200, kbAltEqual = 0x8300, kbAltBack = 0x0E00;

// Ctrl+letter: the letter's scan code with character 01h..1Ah.
constexpr uint16_t kbCtrlA = 0x1E01, kbCtrlD = 0x2004, kbCtrlE = 0x1205, kbCtrlS = 0x1F13, kbCtrlX = 0x2D18;

// Shift-state bits, as the BIOS keeps them in its keyboard flag byte.
constexpr uint8_t kbRightShift = 0x01, kbLeftShift = 0x02, kbCtrlShift = 0x04, kbAltShift = 0x08,
                  kbShift = kbRightShift | kbLeftShift;
