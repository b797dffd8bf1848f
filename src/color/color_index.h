// Colour numbers: the VGA's attribute colours and the terminal's ANSI
// indices differ by swapping bits 0 and 2 (1 blue is ANSI 4, 4 red ANSI 1).
#pragma once

namespace color {

constexpr int VgaToAnsi(int k) { return (k & 0x0A) | ((k & 1) << 2) | ((k >> 2) & 1); }
constexpr int AnsiToVga(int i) { return VgaToAnsi(i); }

}  // namespace color
