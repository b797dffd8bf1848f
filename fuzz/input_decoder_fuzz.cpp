// Hostile terminal input: whatever bytes arrive, the decoder must not crash,
// must give the same items however the reads split them, and every item it
// gives must be one the framework can take. The mouse items also go through
// the mouse tracker, with time passing as the input says.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "terminal/input_decoder.h"
#include "terminal/key_codes.h"
#include "terminal/mouse_tracker.h"

namespace {

using std::chrono::milliseconds;
using term::Clock;
using term::InputItem;

const Clock::time_point kStart{std::chrono::hours(1)};
// Reads this close together never let a pending prefix time out.
constexpr milliseconds kQuickGap{1};
// Past every deadline the decoder can set.
constexpr std::chrono::seconds kLongAfter{10};
// Each read parses a pending reply again from its start, so many small
// reads of a long input cost quadratic time: single bytes only for short
// inputs, and longer pieces the longer the input.
constexpr size_t kMaxBytewiseInput = 512;
size_t LongestPiece(size_t inputSize, size_t forShortInput) { return forShortInput + inputSize / 64; }

bool IsControl(uint8_t c) { return c < 0x20 || c == 0x7F; }

void CheckItem(const InputItem& item) {
  switch (item.kind) {
    case InputItem::Kind::Key:
      // No key, only the news that Alt arrived as an 8-bit character.
      FUZZ_CHECK(item.key.code != kbNoKey || item.eightBitAlt);
      if (item.pasted) {
        // Pasted text can neither start a sequence nor press Enter.
        FUZZ_CHECK(item.key.shiftState == 0);
        FUZZ_CHECK(!IsControl(static_cast<uint8_t>(item.key.code & 0xFF)));
      }
      break;
    case InputItem::Kind::Mouse:
      FUZZ_CHECK(item.mouse.x >= 0 && item.mouse.y >= 0);
      FUZZ_CHECK(item.mouse.button >= -1 && item.mouse.button <= 2);
      FUZZ_CHECK(!item.pasted);
      break;
    case InputItem::Kind::OscReply:
      // The body stops at its end, whatever ended it.
      FUZZ_CHECK(item.text.find_first_of("\x07\x1b") == std::string::npos);
      FUZZ_CHECK(!item.pasted);
      break;
    case InputItem::Kind::DeviceAttributes:
    case InputItem::Kind::ModeReport:
    case InputItem::Kind::StatusReport:
      FUZZ_CHECK(item.text.find_first_not_of("0123456789;") == std::string::npos);
      FUZZ_CHECK(!item.pasted);
      break;
  }
}

bool SameItem(const InputItem& a, const InputItem& b) {
  return a.kind == b.kind && a.key == b.key && a.mouse == b.mouse && a.text == b.text && a.pasted == b.pasted;
}

void TakeItems(term::InputDecoder& decoder, std::vector<InputItem>& out) {
  InputItem item;
  while (decoder.Next(item)) {
    CheckItem(item);
    out.push_back(item);
  }
}

// Feeds the bytes in pieces, each read 1 ms after the one before, then lets
// everything still pending time out. pieceLength(pos) is the length of the
// piece that starts at pos (at least 1).
template <typename PieceLength>
std::vector<InputItem> DecodeInPieces(std::string_view bytes, PieceLength pieceLength) {
  term::InputDecoder decoder;
  // Every byte is seen once, in order, item or not.
  std::string observed;
  decoder.Observe([&](std::string_view unit, const InputItem*) {
    FUZZ_CHECK(!unit.empty());
    observed += unit;
    return false;
  });
  std::vector<InputItem> items;
  Clock::time_point now = kStart;
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t length = pieceLength(pos);
    decoder.Feed(bytes.substr(pos, length), now);
    TakeItems(decoder, items);
    pos += length;
    now += kQuickGap;
  }
  const auto deadline = decoder.Deadline();
  // The longest wait is a paste's silence; a lone Esc waits less.
  if (deadline)
    FUZZ_CHECK(*deadline <=
               now + std::max<Clock::duration>(term::InputDecoder::kEscTimeout, term::InputDecoder::kPasteSilence));
  decoder.Expire(now + kLongAfter);
  TakeItems(decoder, items);
  // Settled: nothing is left waiting for a deadline.
  FUZZ_CHECK(!decoder.Deadline());
  FUZZ_CHECK(observed == bytes);
  return items;
}

void CheckSameItems(const std::vector<InputItem>& whole, const std::vector<InputItem>& split) {
  FUZZ_CHECK(whole.size() == split.size());
  for (size_t i = 0; i < whole.size(); ++i) FUZZ_CHECK(SameItem(whole[i], split[i]));
}

void CheckMouseEvents(const std::vector<term::MouseEvent>& events, uint8_t buttonsBefore) {
  uint8_t held = buttonsBefore;
  for (const term::MouseEvent& e : events) {
    FUZZ_CHECK(e.x >= 0 && e.y >= 0);
    FUZZ_CHECK((e.buttons & ~(term::kMouseLeft | term::kMouseRight | term::kMouseMiddle)) == 0);
    FUZZ_CHECK(!e.doubleClick || e.what == term::MouseEvent::What::Down);
    switch (e.what) {
      case term::MouseEvent::What::Down: FUZZ_CHECK(e.buttons != 0); break;
      case term::MouseEvent::What::Up: FUZZ_CHECK(held != 0); break;
      case term::MouseEvent::What::Auto: FUZZ_CHECK(e.buttons != 0); break;
      default: break;
    }
    held = e.buttons;
  }
}

// The program's own loop, roughly: reads arrive with gaps the input picks
// (some long enough for an Esc to time out), deadlines are honoured when
// they come, and mouse reports go through the tracker.
void DecodeWithTime(std::string_view bytes) {
  term::InputDecoder decoder;
  term::MouseTracker tracker;
  Clock::time_point now = kStart;
  uint8_t buttons = 0;
  std::vector<term::MouseEvent> events;
  auto handleItems = [&] {
    InputItem item;
    while (decoder.Next(item)) {
      CheckItem(item);
      if (item.kind != InputItem::Kind::Mouse) continue;
      events.clear();
      tracker.OnReport(item.mouse, now, events);
      CheckMouseEvents(events, buttons);
      if (!events.empty()) buttons = events.back().buttons;
    }
  };
  auto passTime = [&](Clock::time_point until) {
    for (;;) {
      const auto decoderDue = decoder.Deadline();
      const auto trackerDue = tracker.Deadline();
      if (decoderDue && *decoderDue <= until && (!trackerDue || *decoderDue <= *trackerDue)) {
        now = std::max(now, *decoderDue);
        decoder.Expire(now);
        handleItems();
        FUZZ_CHECK(!decoder.Deadline() || *decoder.Deadline() > now);
      } else if (trackerDue && *trackerDue <= until) {
        now = std::max(now, *trackerDue);
        events.clear();
        tracker.Expire(now, events);
        FUZZ_CHECK(events.size() == 1 && events[0].what == term::MouseEvent::What::Auto);
        CheckMouseEvents(events, buttons);
        FUZZ_CHECK(!tracker.Deadline() || *tracker.Deadline() > now);
      } else {
        break;
      }
    }
    now = std::max(now, until);
  };
  for (size_t pos = 0; pos < bytes.size();) {
    const uint8_t b = static_cast<uint8_t>(bytes[pos]);
    const size_t length = std::min<size_t>(1 + b % LongestPiece(bytes.size(), 7), bytes.size() - pos);
    // Mostly quick reads; now and then a pause past the Esc timeout or
    // past the mouse's auto-repeat delay.
    const milliseconds gap{b % 5 == 0 ? 60 : b % 11 == 0 ? 450 : 1};
    passTime(now + gap);
    decoder.Feed(bytes.substr(pos, length), now);
    handleItems();
    pos += length;
  }
  passTime(now + kLongAfter);
  FUZZ_CHECK(!decoder.Deadline());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::vector<InputItem> whole = DecodeInPieces(bytes, [&](size_t) { return bytes.size(); });
  if (size <= kMaxBytewiseInput) CheckSameItems(whole, DecodeInPieces(bytes, [](size_t) { return size_t{1}; }));
  // Pieces of 1 to 13 bytes (more for long inputs), their lengths taken
  // from the bytes themselves.
  CheckSameItems(whole, DecodeInPieces(bytes, [&](size_t pos) {
                   const size_t wanted = 1 + (static_cast<uint8_t>(bytes[pos]) ^ pos) % LongestPiece(size, 13);
                   return std::min(wanted, bytes.size() - pos);
                 }));
  // One cut anywhere, chosen by the first and last bytes.
  if (size >= 2) {
    const size_t cut = (data[0] * 257u + data[size - 1]) % size;
    CheckSameItems(whole, DecodeInPieces(bytes, [&](size_t pos) { return pos == 0 && cut > 0 ? cut : size - pos; }));
  }
  DecodeWithTime(bytes);
  return 0;
}
