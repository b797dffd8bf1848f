/*
 * Translates key codes by their halves, the character in the low byte and the scan code in the
 * high one. Both Alt functions use one scan table, so they undo each other for A to Z.
 */
#include "framework/event.h"

#include <cstring>

#include "terminal/ascii_case.h"

namespace {
// Scan codes of A..Z on the standard keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

uint16_t CtrlToArrow(uint16_t keyCode) {
  struct Pair {
    uint8_t ctrl;
    uint16_t key;
  };
  static constexpr Pair kMap[] = {{0x13, kbLeft}, {0x04, kbRight}, {0x05, kbUp},  {0x18, kbDown},
                                  {0x01, kbHome}, {0x06, kbEnd},   {0x07, kbDel}, {0x16, kbIns},
                                  {0x12, kbPgUp}, {0x03, kbPgDn},  {0x08, kbBack}};
  // Only the character byte is compared, so 0x1F13 and 0x0013 both give kbLeft.
  const uint8_t c = keyCode & 0xFF;
  for (const Pair& p : kMap)
    if (c == p.ctrl) return p.key;
  return keyCode;
}

char GetAltChar(uint16_t keyCode) {
  // A nonzero character byte is ordinary typing, even with a letter's scan code.
  if ((keyCode & 0xFF) != 0) return 0;
  const uint8_t scan = keyCode >> 8;
  if (scan == 0x02) return static_cast<char>(0xF0);  // Alt+Space
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  return 0;
}

uint16_t GetAltCode(char c) {
  const char u = term::AsciiUpper(c);
  // Keeps the table index within 0..25; 'b' gives 0x3000.
  if (u < 'A' || u > 'Z') return 0;
  return static_cast<uint16_t>(kLetterScan[u - 'A'] << 8);
}
