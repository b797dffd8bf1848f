// Turns the bytes a terminal sends (xterm and its kin, rxvt, the Linux
// console) into classic key codes, mouse reports and the replies to our own
// queries. Reads may split a sequence anywhere; the result never depends on
// where. A lone Esc is told from the start of a sequence by a short timeout:
// the owner asks Deadline() how long it may wait and calls Expire() then.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace term {

using Clock = std::chrono::steady_clock;

// code: scan code in the high byte, character in the low byte (key_codes.h).
// shiftState: kbLeftShift / kbCtrlShift / kbAltShift as far as the bytes tell.
struct KeyPress {
  uint16_t code = 0;
  uint8_t shiftState = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

enum class MouseAction { Press, Release, Move, WheelUp, WheelDown };

struct MouseReport {
  MouseAction action = MouseAction::Move;
  int button = -1;   // 0 left, 1 middle, 2 right, -1 none or not known
  int x = 0, y = 0;  // 0-based cells
  uint8_t shiftState = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Replies to the program's own queries are items too, so the start-up wait
// and the editor read the terminal through this one decoder.
struct InputItem {
  enum class Kind { Key, Mouse, OscReply, DeviceAttributes, ModeReport, StatusReport };
  Kind kind = Kind::Key;
  KeyPress key;
  MouseReport mouse;
  // OscReply: the body between "ESC ]" and its end: BEL, ST, a bare ESC
  // (urxvt ends its replies so) or the ESC that starts the next sequence.
  // DeviceAttributes (DA1): the parameters of "CSI ? ... c", e.g. "64;1;2".
  // ModeReport (DECRPM): those of "CSI ? ... $ y", e.g. "2004;2".
  // StatusReport (DSR): those of "CSI ... n", e.g. "0".
  std::string text;
  // A key that came from a bracketed paste: text, not a key stroke.
  bool pasted = false;
  // A typed character that is an ASCII letter with the eighth bit set, as a
  // terminal whose Alt sets that bit sends Alt+letter (xterm's default,
  // seen through tmux or screen): "ø" for Alt+x. The key is the character,
  // or kbNoKey where code page 437 lacks it.
  bool eightBitAlt = false;
  friend bool operator==(const InputItem&, const InputItem&) = default;
};

// A control sequence or reply too long to be real, whose rest is skipped.
enum class SkippedSequence : uint8_t { None, Csi, Osc };

// Bracketed paste (ESC [200~ ... ESC [201~) gives character keys marked
// `pasted`, with no shift state. ESC, line breaks, tabs and the other control
// bytes of a paste are dropped, so pasted text can neither start a sequence
// nor press Enter. A paste lasts until its end marker, or until the bytes
// stop for kPasteSilence, or until kMaxPasteBytes have come: an end marker
// that never comes must not turn every later key into text.
//
// Typed UTF-8 is converted to code page 437. Characters it lacks are
// dropped (but for the eight-bit Alt letters, see InputItem), and so are
// those that would come out as control codes (the CP437 glyphs at 01h..1Fh
// and 7Fh).
class InputDecoder {
 public:
  static constexpr auto kEscTimeout = std::chrono::milliseconds(50);
  // tmux writes a paste buffer out in one go, and ssh sends a paste's
  // packets back to back (its channel window is larger than any paste), so
  // the bytes of a real paste come milliseconds apart. Half a second of
  // silence inside one is a network stall of more than a retransmission on
  // a link of up to about 200 ms round trip; a user whose keys have turned
  // into text pauses longer than that anyway.
  static constexpr auto kPasteSilence = std::chrono::milliseconds(500);
  // Far more than any text the program takes (an input line holds 79
  // characters), yet reached within a minute by a stream that never pauses,
  // such as the mouse reports of a long drag.
  static constexpr size_t kMaxPasteBytes = 64 * 1024;

  // Bytes read from the terminal at `now`. Whatever was pending from an
  // earlier read and is already past its deadline is settled first.
  void Feed(std::string_view bytes, Clock::time_point now);
  // Pops the next complete item; false when there is none.
  bool Next(InputItem& out);

  // Sees every unit as it is decoded, in order: its bytes (valid during the
  // call only) and its item, or null for bytes that make none (a sequence
  // nobody asked for, a broken character, the rest of an overlong one).
  // Returning true takes the item: it is not queued. The start-up wait
  // takes the answers this way and leaves the keys for the editor. The
  // observer must not call back into the decoder; nullptr removes it.
  using UnitObserver = std::function<bool(std::string_view bytes, const InputItem* item)>;
  void Observe(UnitObserver observer) { observer_ = std::move(observer); }
  // When the unfinished prefix now pending (a lone ESC, "ESC [ 1 ;", half a
  // UTF-8 character) has to be settled; nothing while none is pending.
  std::optional<Clock::time_point> Deadline() const;
  // Settles the pending prefix once its deadline has come: a lone ESC is
  // Esc, "ESC [" / "ESC O" / "ESC ]" are Alt+[ / Alt+O / Alt+], and any longer
  // unfinished sequence is dropped. Bytes after it are never swallowed.
  // Inside a paste the deadline is the paste's silence: the paste ends, and
  // what is left of it (half an end marker, half a character) is dropped.
  void Expire(Clock::time_point now);

 private:
  void Drain(bool settle);
  // Whether the observer took the item.
  bool Observed(std::string_view bytes, const InputItem* item) const { return observer_ && observer_(bytes, item); }

  std::string pending_;
  std::deque<InputItem> ready_;
  bool inPaste_ = false;
  size_t pasteBytes_ = 0;  // taken since the paste began
  // Set while the tail of an overlong sequence is being thrown away.
  SkippedSequence skip_ = SkippedSequence::None;
  Clock::time_point lastBytes_{};
  UnitObserver observer_;
};

}  // namespace term
