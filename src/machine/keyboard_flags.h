// The BIOS keyboard flag byte (0040h:0017h). There is no such byte on a
// terminal; the input decoder sets it from the shift state of the last key.
#pragma once
#include <cstdint>

namespace machine {

// Bits as the BIOS has them.
constexpr uint8_t kRightShiftDown = 0x01;
constexpr uint8_t kLeftShiftDown = 0x02;
constexpr uint8_t kCtrlDown = 0x04;
constexpr uint8_t kAltDown = 0x08;

uint8_t BiosKeyboardFlags();
void SetBiosKeyboardFlags(uint8_t flags);

}  // namespace machine
