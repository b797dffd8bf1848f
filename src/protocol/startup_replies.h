// What the terminal answers to the start-up queries, taken from the items
// the terminal's input decoder makes of its bytes.
//
// The queries: the dynamic colours first (OSC 10, 11, 12, 17, 19), so a
// terminal that answers late (through GNU screen) has sent them before the
// last of the palette; for each ANSI index 0..15 a status request (CSI 5 n)
// and the OSC 4 query of that index; a DECRQM request for each mode the
// program changes; DA1 last. The status answers (CSI 0 n) mark where each
// query's answer begins, so an answer without its index (tmux 3.3a) is
// matched to its own query even when the queries before it got none.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "color/rgb.h"
#include "color/theme.h"
#include "terminal/input_decoder.h"
#include "terminal/terminal_modes.h"

namespace protocol {

// What the terminal said about its colours (by ANSI index) and its modes.
struct TerminalPaletteAnswer {
  std::array<bool, 16> reported{};
  // At the precision of the reply: rgb:cdcd/0000/0000 keeps its 16 bits.
  std::array<color::Rgb, 16> rgb{};
  // The colour text exactly as the terminal sent it ("rgb:cdcd/0000/0000"),
  // re-sent bit for bit to put the colour back. Empty on the Linux console.
  std::array<std::string, 16> reply{};
  // The dynamic colours as the sixteen, by color::Special: OSC 10, 11, 12,
  // 17 and 19 where the terminal answered them; the cursor's text never.
  std::array<bool, color::kSpecialCount> specialReported{};
  std::array<color::Rgb, color::kSpecialCount> specialRgb{};
  std::array<std::string, color::kSpecialCount> specialReply{};
  // How the terminal had each mode of term::kEntryModes.
  term::ModeStates modes{};
  // The bytes that were no answer (keys, mouse reports, whatever else came),
  // in arrival order: what was typed meanwhile, to be given back.
  std::string leftoverInput;
  // The DA1 answer arrived.
  bool sentinelSeen = false;
};

// The queries, in the order described above.
std::string StartupQuerySequence();
// The queries of the dynamic colours alone: OSC 10 ; ? ST and so on.
std::string SpecialsQuerySequence();

// Reads the answers as they arrive, in any order and split anywhere, from
// the units the terminal's input decoder makes of the bytes (it observes the
// decoder). OSC 4 answers are taken in every form seen in the wild (see
// color::ParseReportedColor), with or without the index, however the
// decoder saw them end; OSC 10..19 answers likewise, always numbered. The
// bytes of every unit that is no answer go to leftoverInput, in order.
class StartupReplyParser {
 public:
  // Decodes with a decoder of its own.
  StartupReplyParser();
  // Decodes with decoder, which goes on after the wait (the editor's): the
  // keys and mouse reports stay queued in it, and whatever is still pending
  // when the wait ends (an Esc, half a key) stays pending.
  explicit StartupReplyParser(term::InputDecoder& decoder);
  ~StartupReplyParser();
  StartupReplyParser(const StartupReplyParser&) = delete;
  StartupReplyParser& operator=(const StartupReplyParser&) = delete;

  void Feed(std::string_view bytes, term::Clock::time_point now = term::Clock::now());
  // Settles what is pending past its deadline at now.
  void Expire(term::Clock::time_point now);
  // No more bytes come: everything pending is settled, so an answer ended
  // by a bare ESC at the very end counts.
  void Finish();

  const TerminalPaletteAnswer& Answer() const { return answer_; }
  // The answer; nothing more is to be fed after.
  TerminalPaletteAnswer Take() { return std::move(answer_); }
  bool AllColorsReported() const;
  // How many answers were taken so far, the sentinel included.
  int AnswersTaken() const { return answersTaken_; }

 private:
  // One unit the decoder made; true when it is an answer, taken.
  bool TakeUnit(std::string_view bytes, const term::InputItem* item);
  bool TakePaletteAnswer(std::string_view body);
  bool TakeSpecialAnswer(std::string_view body);
  bool TakeModeAnswer(std::string_view parameters);

  std::unique_ptr<term::InputDecoder> own_;
  term::InputDecoder& decoder_;
  TerminalPaletteAnswer answer_;
  // Where an answer without an index belongs when no status answers came.
  int nextIndex_ = 0;
  int statusAnswers_ = 0;
  int answersTaken_ = 0;
};

// All of bytes through one parser, then Finish.
TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes);

}  // namespace protocol
