#include "terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/key_codes.h"
#include "terminal/key_mapping.h"

namespace term {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;
// Longer than any key, mouse report or DA reply; longer ones are skipped.
constexpr size_t kMaxCsiLength = 256;
// A palette reply is about 30 bytes; a reply this long is not ours.
constexpr size_t kMaxOscLength = 4096;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// What the bytes at the front of the pending input amount to.
struct Unit {
  size_t length = 0;  // bytes taken; 0 while the bytes so far are an unfinished prefix
  std::optional<InputItem> item;
  std::optional<NamedKey> named;  // the item is this key, so an ESC before it can add Alt
  bool startsPaste = false;
  bool endsPaste = false;
  SkippedSequence skip = SkippedSequence::None;  // the sequence goes on past `length`
};

uint8_t At(std::string_view in, size_t i) { return static_cast<uint8_t>(in[i]); }

Unit Wait() { return {}; }

Unit Ignored(size_t length) {
  Unit u;
  u.length = length;
  return u;
}

Unit KeyUnit(size_t length, KeyPress key) {
  Unit u;
  u.length = length;
  u.item = InputItem{};
  u.item->key = key;
  return u;
}

Unit NamedUnit(size_t length, NamedKey key, uint8_t state) {
  Unit u = KeyUnit(length, NamedKeyPress(key, state));
  u.named = key;
  return u;
}

Unit TextUnit(size_t length, InputItem::Kind kind, std::string_view text) {
  Unit u;
  u.length = length;
  u.item = InputItem{};
  u.item->kind = kind;
  u.item->text = std::string(text);
  return u;
}

bool IsParameterByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "1;5" -> {1, 5}; an empty field is 0. Nothing when the text holds more
// than digits and semicolons (sub-parameters, a second prefix).
std::optional<std::vector<int>> ParseNumbers(std::string_view params) {
  std::vector<int> numbers;
  if (params.empty()) return numbers;
  int value = 0;
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 99999);
    } else {
      return std::nullopt;
    }
  }
  numbers.push_back(value);
  return numbers;
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
uint8_t XtermModifiers(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  uint8_t state = 0;
  if (bits & 1) state |= kbLeftShift;
  if (bits & (2 | 8)) state |= kbAltShift;
  if (bits & 4) state |= kbCtrlShift;
  return state;
}

uint8_t ModifierAt(const std::vector<int>& numbers, size_t index) {
  return index < numbers.size() ? XtermModifiers(numbers[index]) : 0;
}

NamedKey FunctionKey(int n) { return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1); }

struct NumberedKey {
  int number;
  NamedKey key;
  bool shifted;  // rxvt and the console send Shift+F3..F10 as F13..F20
};

constexpr std::array<NumberedKey, 28> kNumberedKeys = {{
    {1, NamedKey::Home, false}, {2, NamedKey::Ins, false},  {3, NamedKey::Del, false},  {4, NamedKey::End, false},
    {5, NamedKey::PgUp, false}, {6, NamedKey::PgDn, false}, {7, NamedKey::Home, false}, {8, NamedKey::End, false},
    {11, NamedKey::F1, false},  {12, NamedKey::F2, false},  {13, NamedKey::F3, false},  {14, NamedKey::F4, false},
    {15, NamedKey::F5, false},  {17, NamedKey::F6, false},  {18, NamedKey::F7, false},  {19, NamedKey::F8, false},
    {20, NamedKey::F9, false},  {21, NamedKey::F10, false}, {23, NamedKey::F11, false}, {24, NamedKey::F12, false},
    {25, NamedKey::F3, true},   {26, NamedKey::F4, true},   {28, NamedKey::F5, true},   {29, NamedKey::F6, true},
    {31, NamedKey::F7, true},   {32, NamedKey::F8, true},   {33, NamedKey::F9, true},   {34, NamedKey::F10, true},
}};

// CSI n ~ (xterm: CSI n ; m ~) and rxvt's CSI n $ / ^ / @.
Unit NumberedKeyUnit(const std::vector<int>& numbers, uint8_t final, size_t length) {
  if (numbers.empty()) return Ignored(length);
  const int n = numbers[0];
  if (final == '~' && n == 200) {
    Unit u = Ignored(length);
    u.startsPaste = true;
    return u;
  }
  uint8_t state = 0;
  switch (final) {
    case '~': state = ModifierAt(numbers, 1); break;
    case '$': state = kbLeftShift; break;
    case '^': state = kbCtrlShift; break;
    case '@': state = kbCtrlShift | kbLeftShift; break;
    default: return Ignored(length);
  }
  for (const NumberedKey& k : kNumberedKeys) {
    if (k.number != n) continue;
    if (k.shifted) state |= kbLeftShift;
    return NamedUnit(length, k.key, state);
  }
  return Ignored(length);  // 201~ outside a paste, modifyOtherKeys, ...
}

std::optional<NamedKey> CursorKey(uint8_t final) {
  switch (final) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    default: return std::nullopt;
  }
}

// rxvt's lower-case arrows: CSI a..d is Shift, SS3 a..d is Ctrl.
std::optional<NamedKey> RxvtArrow(uint8_t final) {
  switch (final) {
    case 'a': return NamedKey::Up;
    case 'b': return NamedKey::Down;
    case 'c': return NamedKey::Right;
    case 'd': return NamedKey::Left;
    default: return std::nullopt;
  }
}

Unit CsiKeyUnit(const std::vector<int>& numbers, uint8_t final, size_t length) {
  if (auto key = CursorKey(final)) return NamedUnit(length, *key, ModifierAt(numbers, 1));
  if (final >= 'P' && final <= 'S') return NamedUnit(length, FunctionKey(final - 'P' + 1), ModifierAt(numbers, 1));
  if (final == 'Z') return KeyUnit(length, {kbShiftTab, static_cast<uint8_t>(kbLeftShift | ModifierAt(numbers, 1))});
  if (auto key = RxvtArrow(final); key && numbers.empty()) return NamedUnit(length, *key, kbLeftShift);
  if (final == '~' || final == '$' || final == '^' || final == '@') return NumberedKeyUnit(numbers, final, length);
  // Focus in/out (I, O), keypad 5 (E, G) and anything else we did not ask for.
  return Ignored(length);
}

// Button code of a mouse report (SGR, or X10 with the 32 taken off).
std::optional<MouseReport> DecodeMouse(int code, bool sgrRelease, bool legacy, int x, int y) {
  MouseReport r;
  r.x = std::max(x, 0);
  r.y = std::max(y, 0);
  if (code & 4) r.shiftState |= kbLeftShift;
  if (code & 8) r.shiftState |= kbAltShift;
  if (code & 16) r.shiftState |= kbCtrlShift;
  if (code & 128) return std::nullopt;  // buttons 8..11
  const int low = code & 3;
  if (code & 64) {
    if (low > 1) return std::nullopt;  // tilt
    r.action = low == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    return r;
  }
  r.button = low == 3 ? -1 : low;
  if (code & 32) {
    r.action = MouseAction::Move;
  } else if (sgrRelease || (legacy && low == 3)) {
    r.action = MouseAction::Release;  // X10 cannot say which button
  } else if (low == 3) {
    return std::nullopt;
  } else {
    r.action = MouseAction::Press;
  }
  return r;
}

Unit MouseUnit(size_t length, std::optional<MouseReport> report) {
  Unit u = Ignored(length);
  if (!report) return u;
  u.item = InputItem{};
  u.item->kind = InputItem::Kind::Mouse;
  u.item->mouse = *report;
  return u;
}

// CSI M cb cx cy: three raw bytes, each value + 32, coordinates 1-based.
Unit X10MouseUnit(std::string_view in) {
  const int code = At(in, 3) - 32;
  if (code < 0) return Ignored(6);
  return MouseUnit(6, DecodeMouse(code, false, true, At(in, 4) - 33, At(in, 5) - 33));
}

Unit SgrMouseUnit(const std::vector<int>& numbers, bool release, size_t length) {
  if (numbers.size() != 3 || numbers[1] < 1 || numbers[2] < 1) return Ignored(length);
  return MouseUnit(length, DecodeMouse(numbers[0], release, false, numbers[1] - 1, numbers[2] - 1));
}

Unit DispatchCsi(std::string_view params, std::string_view intermediates, uint8_t final, size_t length) {
  char prefix = 0;
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
    prefix = params[0];
    params.remove_prefix(1);
  }
  const auto numbers = ParseNumbers(params);
  if (!numbers) return Ignored(length);
  if (prefix == '?' && intermediates == "$" && final == 'y')
    return TextUnit(length, InputItem::Kind::ModeReport, params);
  if (!intermediates.empty()) return Ignored(length);
  if (prefix == 0 && final == 'n') return TextUnit(length, InputItem::Kind::StatusReport, params);
  if (prefix == '<') {
    if (final == 'M' || final == 'm') return SgrMouseUnit(*numbers, final == 'm', length);
    return Ignored(length);
  }
  if (prefix == '?') {
    if (final == 'c') return TextUnit(length, InputItem::Kind::DeviceAttributes, params);
    return Ignored(length);
  }
  if (prefix != 0) return Ignored(length);  // secondary DA and other replies
  return CsiKeyUnit(*numbers, final, length);
}

Unit Ss3KeyUnit(uint8_t final, uint8_t state, size_t length) {
  if (auto key = CursorKey(final)) return NamedUnit(length, *key, state);
  if (final >= 'P' && final <= 'S') return NamedUnit(length, FunctionKey(final - 'P' + 1), state);
  if (auto key = RxvtArrow(final)) return NamedUnit(length, *key, static_cast<uint8_t>(state | kbCtrlShift));
  if (final == 'M') return KeyUnit(length, {kbEnter, state});
  if (final == 'I') return KeyUnit(length, {kbTab, state});
  // The application keypad: j..y are * + , - . / 0..9, X is =.
  if (final >= 'j' && final <= 'y') {
    // No Shift for * and +: they have keys of their own there.
    constexpr std::string_view keypad = "*+,-./0123456789";
    return KeyUnit(length, {CharKeyPress(static_cast<uint8_t>(keypad[final - 'j'])).code, state});
  }
  if (final == 'X') return KeyUnit(length, {CharKeyPress('=').code, state});
  return Ignored(length);
}

// U+00C1..U+00DA and U+00E1..U+00FA: an ASCII letter with bit 7 set.
bool IsEightBitAltLetter(char32_t cp) {
  if (cp < 0x80 || cp > 0xFF) return false;
  const char32_t low = cp & 0x7F;
  return (low >= 'A' && low <= 'Z') || (low >= 'a' && low <= 'z');
}

// The parsers below look at the front of `in` (never empty). Unless `settle`
// is set they answer Wait() for a prefix that more bytes may complete; when
// it is set they decide with what they have.

Unit ParseUtf8(std::string_view in, bool settle, bool pasted) {
  const uint8_t lead = At(in, 0);
  size_t need = 0;
  char32_t cp = 0;
  uint8_t lowest = 0x80, highest = 0xBF;  // for the second byte; excludes overlongs and surrogates
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return Ignored(1);  // not a lead byte
  }
  for (size_t i = 1; i < need; ++i) {
    if (i == in.size()) return settle ? Ignored(i) : Wait();
    const uint8_t b = At(in, i);
    if (b < (i == 1 ? lowest : 0x80) || b > (i == 1 ? highest : 0xBF)) {
      return Ignored(i);  // a broken character; the byte that broke it is read again
    }
    cp = cp << 6 | (b & 0x3F);
  }
  const int ch = UnicodeToCp437(cp);
  const bool eightBitAlt = !pasted && IsEightBitAltLetter(cp);
  if (eightBitAlt && (ch < 0x20 || ch == 0x7F)) {
    Unit u = KeyUnit(need, {kbNoKey, 0});
    u.item->eightBitAlt = true;
    return u;
  }
  if (ch < 0x20 || ch == 0x7F) return Ignored(need);
  KeyPress key = CharKeyPress(static_cast<uint8_t>(ch));
  if (pasted) key.shiftState = 0;
  Unit u = KeyUnit(need, key);
  u.item->pasted = pasted;
  u.item->eightBitAlt = eightBitAlt;
  return u;
}

// ESC [ ...
Unit ParseCsi(std::string_view in, bool settle) {
  const Unit altBracket = KeyUnit(2, AltKeyPress('['));
  if (in.size() < 3) return settle ? altBracket : Wait();
  if (At(in, 2) == '[') {  // the console's F1..F5: ESC [ [ A..E
    if (in.size() < 4) return settle ? Ignored(3) : Wait();
    const uint8_t f = At(in, 3);
    if (f >= 'A' && f <= 'E') return NamedUnit(4, FunctionKey(f - 'A' + 1), 0);
    return Ignored(f >= 0x20 && f <= 0x7E ? 4 : 3);
  }
  if (At(in, 2) == 'M') {  // X10 mouse, three raw bytes follow
    if (in.size() < 6) return settle ? Ignored(in.size()) : Wait();
    return X10MouseUnit(in);
  }
  // Only the first kMaxCsiLength bytes are looked at, so the outcome does not
  // depend on how much of an overlong sequence one read brought.
  const auto overlong = [] {
    Unit u = Ignored(kMaxCsiLength);
    u.skip = SkippedSequence::Csi;
    return u;
  };
  size_t i = 2;
  while (i < in.size() && i < kMaxCsiLength && IsParameterByte(At(in, i))) ++i;
  if (i == kMaxCsiLength) return overlong();
  const std::string_view params = in.substr(2, i - 2);
  // rxvt ends Shift+key in '$', an intermediate byte by the grammar.
  if (i < in.size() && At(in, i) == '$' && AllDigits(params)) return DispatchCsi(params, {}, '$', i + 1);
  const size_t intermediatesStart = i;
  while (i < in.size() && i < kMaxCsiLength && IsIntermediateByte(At(in, i))) ++i;
  if (i == kMaxCsiLength) return overlong();
  if (i == in.size()) return settle ? Ignored(in.size()) : Wait();
  const uint8_t final = At(in, i);
  if (IsFinalByte(final))
    return DispatchCsi(params, in.substr(intermediatesStart, i - intermediatesStart), final, i + 1);
  // A byte that cannot be in a CSI cuts it short and is read again.
  return i == 2 ? altBracket : Ignored(i);
}

// ESC O ... (SS3; old terminals put a modifier digit before the final byte)
Unit ParseSs3(std::string_view in, bool settle) {
  const Unit altO = KeyUnit(2, AltKeyPress('O'));
  constexpr size_t kMaxParams = 8;
  size_t i = 2;
  while (i < in.size() && i < 2 + kMaxParams && IsParameterByte(At(in, i))) ++i;
  if (i == in.size()) {
    if (!settle) return Wait();
    return i == 2 ? altO : Ignored(i);
  }
  const uint8_t final = At(in, i);
  if (!IsFinalByte(final)) return i == 2 ? altO : Ignored(i);
  const auto numbers = ParseNumbers(in.substr(2, i - 2));
  if (!numbers) return Ignored(i + 1);
  const uint8_t state = numbers->empty() ? 0 : XtermModifiers(numbers->back());
  return Ss3KeyUnit(final, state, i + 1);
}

// ESC ] body BEL, ESC ] body ESC backslash, and the two ends of a reply
// that has no string terminator: urxvt ends its replies with a bare ESC,
// and an ESC that starts the next sequence ends the one before. A terminal
// writes each reply whole, so no key comes between its bytes: after a bare
// ESC comes the next reply or input, never the rest of an Alt key.
Unit ParseOsc(std::string_view in, bool settle) {
  const Unit altBracket = KeyUnit(2, AltKeyPress(']'));
  if (in.size() < 3) return settle ? altBracket : Wait();
  for (size_t i = 2; i < in.size(); ++i) {
    if (i == kMaxOscLength) {  // look no further, whatever one read brought
      Unit u = Ignored(i);
      u.skip = SkippedSequence::Osc;
      return u;
    }
    const uint8_t b = At(in, i);
    if (b == kBel) return TextUnit(i + 1, InputItem::Kind::OscReply, in.substr(2, i - 2));
    if (b != kEsc) continue;
    const std::string_view body = in.substr(2, i - 2);
    if (i + 1 == in.size()) {
      if (!settle) return Wait();
      return body.empty() ? altBracket : TextUnit(i + 1, InputItem::Kind::OscReply, body);
    }
    const uint8_t next = At(in, i + 1);
    if (next == '\\') return TextUnit(i + 2, InputItem::Kind::OscReply, body);
    if (body.empty()) return altBracket;  // Alt+] and then the ESC's own key
    // The ESC of the next sequence is read again; a bare one is the end.
    const bool nextSequence = next == '[' || next == ']';
    return TextUnit(nextSequence ? i : i + 1, InputItem::Kind::OscReply, body);
  }
  return settle ? Ignored(in.size()) : Wait();
}

// ESC ESC ...: rxvt sends Alt+key as ESC before the key's sequence.
Unit ParseAltSequence(std::string_view in, bool settle) {
  const std::string_view inner = in.substr(1);
  if (inner.size() < 2) return settle ? KeyUnit(1, {kbEsc, 0}) : Wait();
  if (At(inner, 1) == '[' || At(inner, 1) == 'O') {
    Unit u = At(inner, 1) == '[' ? ParseCsi(inner, false) : ParseSs3(inner, false);
    if (u.length == 0 && !settle) return Wait();
    // Longer than two bytes: a real key sequence, not ESC [ taken as Alt+[.
    if (u.length > 2 && u.item && u.item->kind == InputItem::Kind::Key) {
      u.length += 1;
      KeyPress& key = u.item->key;
      key = u.named ? NamedKeyPress(*u.named, static_cast<uint8_t>(key.shiftState | kbAltShift))
                    : KeyPress{key.code, static_cast<uint8_t>(key.shiftState | kbAltShift)};
      return u;
    }
  }
  return KeyUnit(1, {kbEsc, 0});  // the second ESC is read again on its own
}

Unit ParseEscape(std::string_view in, bool settle) {
  if (in.size() < 2) return settle ? KeyUnit(1, {kbEsc, 0}) : Wait();
  const uint8_t b = At(in, 1);
  switch (b) {
    case '[': return ParseCsi(in, settle);
    case 'O': return ParseSs3(in, settle);
    case ']': return ParseOsc(in, settle);
    case kEsc: return ParseAltSequence(in, settle);
    default: break;
  }
  if (b < 0x80) return KeyUnit(2, AltKeyPress(b));
  return KeyUnit(1, {kbEsc, 0});  // no Alt for a non-ASCII character
}

Unit ParseUnit(std::string_view in, bool settle) {
  const uint8_t b = At(in, 0);
  if (b == kEsc) return ParseEscape(in, settle);
  if (b < 0x20 || b == 0x7F) return KeyUnit(1, ControlKeyPress(b));
  if (b < 0x80) return KeyUnit(1, CharKeyPress(b));
  return ParseUtf8(in, settle, false);
}

// Inside a bracketed paste only the end marker is a sequence.
Unit ParsePasted(std::string_view in) {
  const uint8_t b = At(in, 0);
  if (b == kEsc) {
    const size_t n = std::min(in.size(), kPasteEnd.size());
    if (in.substr(0, n) != kPasteEnd.substr(0, n)) return Ignored(1);
    if (n < kPasteEnd.size()) return Wait();
    Unit u = Ignored(n);
    u.endsPaste = true;
    return u;
  }
  if (b < 0x20 || b == 0x7F) return Ignored(1);
  if (b >= 0x80) return ParseUtf8(in, false, true);
  Unit u = KeyUnit(1, {CharKeyPress(b).code, 0});
  u.item->pasted = true;
  return u;
}

// How many bytes of the skipped sequence's tail lie at the front of `in`;
// clears `skip` once its end is found (a stray byte that ends it is left).
size_t SkippedLength(std::string_view in, SkippedSequence& skip) {
  for (size_t i = 0; i < in.size(); ++i) {
    const uint8_t b = At(in, i);
    if (skip == SkippedSequence::Csi) {
      if (IsParameterByte(b) || IsIntermediateByte(b)) continue;
      skip = SkippedSequence::None;
      return IsFinalByte(b) ? i + 1 : i;
    }
    if (b == kBel) {
      skip = SkippedSequence::None;
      return i + 1;
    }
    if (b == kEsc) {
      if (i + 1 == in.size()) return i;  // wait for what follows
      skip = SkippedSequence::None;
      return At(in, i + 1) == '\\' ? i + 2 : i;
    }
  }
  return in.size();
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  Expire(now);
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastBytes_ = now;
  Drain(false);
}

bool InputDecoder::Next(InputItem& out) {
  if (ready_.empty()) return false;
  out = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

std::optional<Clock::time_point> InputDecoder::Deadline() const {
  if (inPaste_) return lastBytes_ + kPasteSilence;
  if (pending_.empty() && skip_ == SkippedSequence::None) return std::nullopt;
  return lastBytes_ + kEscTimeout;
}

void InputDecoder::Expire(Clock::time_point now) {
  const auto deadline = Deadline();
  if (!deadline || now < *deadline) return;
  if (inPaste_) {
    inPaste_ = false;
    if (!pending_.empty()) Observed(pending_, nullptr);
    pending_.clear();
    return;
  }
  skip_ = SkippedSequence::None;  // a skipped sequence ends when the bytes stop
  Drain(true);
}

void InputDecoder::Drain(bool settle) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    if (skip_ != SkippedSequence::None) {
      const size_t n = SkippedLength(rest, skip_);
      if (n > 0) Observed(rest.substr(0, n), nullptr);
      pos += n;
      if (n == 0 && skip_ != SkippedSequence::None) break;
      continue;
    }
    const bool pasting = inPaste_;
    const Unit u = pasting ? ParsePasted(rest) : ParseUnit(rest, settle);
    if (u.length == 0) break;
    const bool taken = Observed(rest.substr(0, u.length), u.item ? &*u.item : nullptr);
    pos += u.length;
    if (u.item && !taken) ready_.push_back(*u.item);
    if (u.startsPaste) {
      inPaste_ = true;
      pasteBytes_ = 0;
    }
    if (u.endsPaste) inPaste_ = false;
    if (pasting && inPaste_ && (pasteBytes_ += u.length) >= kMaxPasteBytes) inPaste_ = false;
    skip_ = u.skip;
  }
  pending_.erase(0, pos);
}

}  // namespace term
