/*
 * Turns a character, a control or Alt byte, or a named key into a KeyPress by table lookup. kAscii
 * supplies the scan code and Shift for printable ASCII, kNamed the codes of a cursor or function
 * key, and Code packs a scan code and a character into one 16-bit value. AltKeyPress hands bytes
 * outside printable ASCII to ControlKeyPress and adds the Alt bit to the result. The functions
 * keep no state, so calls may come in any order, but both tables are indexed directly and must
 * stay in step with the ASCII range and with NamedKey.
 */
#include "terminal/key_mapping.h"

#include <array>

#include "terminal/key_codes.h"

namespace term {
namespace {

// One kAscii entry; the character itself is not stored, as its position in the table gives it.
struct AsciiKey {
  uint8_t scan;
  // True when the character needs Shift on a US layout, so that 'A' and 'a' share scan code 1Eh
  // and differ only here.
  bool shifted;
};

// The US-layout key behind each printable ASCII character, 20h..7Eh.
constexpr std::array<AsciiKey, 95> kAscii = {{
    {0x39, false},                                                              // space
    {0x02, true},                                                               // !
    {0x28, true},                                                               // "
    {0x04, true},                                                               // #
    {0x05, true},                                                               // $
    {0x06, true},                                                               // %
    {0x08, true},                                                               // &
    {0x28, false},                                                              // '
    {0x0A, true},                                                               // (
    {0x0B, true},                                                               // )
    {0x09, true},                                                               // *
    {0x0D, true},                                                               // +
    {0x33, false},                                                              // ,
    {0x0C, false},                                                              // -
    {0x34, false},                                                              // .
    {0x35, false},                                                              // /
    {0x0B, false}, {0x02, false}, {0x03, false}, {0x04, false}, {0x05, false},  // 0-4
    {0x06, false}, {0x07, false}, {0x08, false}, {0x09, false}, {0x0A, false},  // 5-9
    {0x27, true},                                                               // :
    {0x27, false},                                                              // ;
    {0x33, true},                                                               // <
    {0x0D, false},                                                              // =
    {0x34, true},                                                               // >
    {0x35, true},                                                               // ?
    {0x03, true},                                                               // @
    {0x1E, true},  {0x30, true},  {0x2E, true},  {0x20, true},  {0x12, true},   // A-E
    {0x21, true},  {0x22, true},  {0x23, true},  {0x17, true},  {0x24, true},   // F-J
    {0x25, true},  {0x26, true},  {0x32, true},  {0x31, true},  {0x18, true},   // K-O
    {0x19, true},  {0x10, true},  {0x13, true},  {0x1F, true},  {0x14, true},   // P-T
    {0x16, true},  {0x2F, true},  {0x11, true},  {0x2D, true},  {0x15, true},   // U-Y
    {0x2C, true},                                                               // Z
    {0x1A, false},                                                              // [
    {0x2B, false},                                                              // backslash
    {0x1B, false},                                                              // ]
    {0x07, true},                                                               // ^
    {0x0C, true},                                                               // _
    {0x29, false},                                                              // `
    {0x1E, false}, {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false},  // a-e
    {0x21, false}, {0x22, false}, {0x23, false}, {0x17, false}, {0x24, false},  // f-j
    {0x25, false}, {0x26, false}, {0x32, false}, {0x31, false}, {0x18, false},  // k-o
    {0x19, false}, {0x10, false}, {0x13, false}, {0x1F, false}, {0x14, false},  // p-t
    {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false}, {0x15, false},  // u-y
    {0x2C, false},                                                              // z
    {0x1A, true},                                                               // {
    {0x2B, true},                                                               // |
    {0x1B, true},                                                               // }
    {0x29, true},                                                               // ~
}};

// One key's code under each modifier. Where a modifier has no code of its own the plain one is
// repeated, so a lookup needs no fallback.
struct NamedCodes {
  uint16_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Cursor keys keep the plain code under Shift and Alt
// (the modifier travels in the shift state); only Ins and Del have Shift codes.
constexpr std::array<NamedCodes, 22> kNamed = {{
    {kbUp, kbUp, kbCtrlUp, kbUp},
    {kbDown, kbDown, kbCtrlDown, kbDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbLeft},
    {kbRight, kbRight, kbCtrlRight, kbRight},
    {kbHome, kbHome, kbCtrlHome, kbHome},
    {kbEnd, kbEnd, kbCtrlEnd, kbEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbPgUp},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbDel},
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
}};

// Accented capitals of code page 437; typing one means Shift was down.
bool IsCp437Capital(uint8_t ch) {
  // Only capitals are listed: 80h (C with cedilla) counts as shifted, while its small form 87h
  // falls to the default.
  switch (ch) {
    case 0x80:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x92:
    case 0x99:
    case 0x9A:
    case 0xA5: return true;
    default: return false;
  }
}

// The shift is done in int, so no scan bits are lost: scan 1Eh with 'a' (61h) gives 1E61h.
uint16_t Code(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

}  // namespace

// Picks one code by modifier priority and returns the state untouched, so Ctrl+Shift+Up is
// kbCtrlUp with both bits still set.
KeyPress NamedKeyPress(NamedKey key, uint8_t state) {
  // There is no range check: key has to be a declared NamedKey, and a new enumerator needs its
  // kNamed row at the same position.
  const NamedCodes& codes = kNamed[static_cast<size_t>(key)];
  // Relies on the F-keys being the last enumerators; a cursor key added after F12 would be taken
  // for a function key.
  const bool isFunctionKey = key >= NamedKey::F1;
  uint16_t code = codes.plain;
  // Alt on a cursor key does not stop here, so Ctrl+Alt+Left still reaches the Ctrl branch and
  // gets kbCtrlLeft.
  if (isFunctionKey && (state & kbAltShift)) {
    code = codes.alt;
  } else if (state & kbCtrlShift) {
    code = codes.ctrl;
  } else if (state & kbShift) {
    code = codes.shift;
  }
  return {code, state};
}

KeyPress CharKeyPress(uint8_t ch) {
  // The bounds keep the index within the 95 entries: space is entry 0 and '~' (7Eh) entry 94.
  if (ch >= 0x20 && ch <= 0x7E) {
    const AsciiKey& k = kAscii[ch - 0x20];
    return {Code(k.scan, ch), k.shifted ? kbLeftShift : uint8_t{0}};
  }
  // With scan code 0 the code is just the character, so E1h becomes 00E1h. A control byte passed
  // here would also come out bare, without its key's scan code.
  return {ch, IsCp437Capital(ch) ? kbLeftShift : uint8_t{0}};
}

// The switch takes the bytes that have a key of their own before the letter rule sees them.
// Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M send the same bytes as Backspace, Tab and Enter, and are
// reported as those keys without Ctrl.
KeyPress ControlKeyPress(uint8_t byte) {
  switch (byte) {
    case 0x08:
    case 0x7F: return {kbBack, 0};
    case 0x09: return {kbTab, 0};
    case 0x0A:
    case 0x0D: return {kbEnter, 0};
    case 0x1B: return {kbEsc, 0};
    case 0x00:  // Ctrl+Space (also Ctrl+@): the PC reports the space bar
      return {Code(0x39, 0x20), kbCtrlShift};
    case 0x1C: return {Code(0x2B, byte), kbCtrlShift};  // Ctrl+backslash
    case 0x1D: return {Code(0x1B, byte), kbCtrlShift};  // Ctrl+]
    case 0x1E: return {Code(0x07, byte), kbCtrlShift};  // Ctrl+^
    case 0x1F: return {Code(0x0C, byte), kbCtrlShift};  // Ctrl+_
    default: break;
  }
  // 08h, 09h, 0Ah and 0Dh lie in this range too but have already returned above.
  if (byte >= 0x01 && byte <= 0x1A) {
    // Goes back from the control byte to its letter to find the scan code: 18h gives 'x' (78h),
    // entry 58h, scan code 2Dh, and so 2D18h, which is kbCtrlX.
    const uint8_t letter = static_cast<uint8_t>('a' + byte - 1);
    return {Code(kAscii[letter - 0x20].scan, byte), kbCtrlShift};
  }
  // Reached for bytes from 20h up other than 7Fh, which AltKeyPress can pass on when the byte is
  // above 7Fh.
  return {kbNoKey, 0};
}

// The special cases come first, as Tab and Backspace would otherwise be mapped by ControlKeyPress
// to their plain codes.
KeyPress AltKeyPress(uint8_t byte) {
  // Only the Shift bit is set: the ESC is part of the key's sequence here and does not mean Alt.
  if (byte == 0x09) return {kbShiftTab, kbLeftShift};
  if (byte == 0x08 || byte == 0x7F) return {kbAltBack, kbAltShift};
  // Keeps the kAscii index below in range. The control key's own bits stay, so 18h gives kbCtrlX
  // with Ctrl and Alt, and 0Dh gives kbEnter with Alt.
  if (byte < 0x20 || byte > 0x7E) {
    KeyPress key = ControlKeyPress(byte);
    key.shiftState |= kbAltShift;
    return key;
  }
  if (byte == ' ') return {kbAltSpace, kbAltShift};
  const AsciiKey& k = kAscii[byte - 0x20];
  // Shift is kept in the state because the code cannot show it: 'x' and 'X' both give kbAltX.
  const uint8_t state = static_cast<uint8_t>(kbAltShift | (k.shifted ? kbLeftShift : 0));
  // The top row (1..0, -, =) has Alt codes of its own, 78h..83h.
  if (k.scan >= 0x02 && k.scan <= 0x0D) return {Code(static_cast<uint8_t>(k.scan + 0x76), 0), state};
  // The character byte is zero, as Alt with a key types nothing; 'x' with scan code 2Dh gives
  // 2D00h.
  return {Code(k.scan, 0), state};
}

}  // namespace term
