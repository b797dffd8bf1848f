// What the terminal answers to the start-up queries, and the one parser
// that takes those answers out of the bytes it sends.
//
// The queries: for each ANSI index 0..15 a status request (CSI 5 n) and the
// OSC 4 query of that index; a DECRQM request for each mode the program
// changes; DA1 last. The status answers (CSI 0 n) mark where each query's
// answer begins, so an answer without its index (tmux 3.3a) is matched to
// its own query even when the queries before it got none.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "color/rgb.h"
#include "terminal/terminal_modes.h"

namespace protocol {

// What the terminal said about its colours (by ANSI index) and its modes.
struct TerminalPaletteAnswer {
  std::array<bool, 16> reported{};
  std::array<color::Rgb, 16> rgb{};
  // The colour text exactly as the terminal sent it ("rgb:cdcd/0000/0000"),
  // re-sent bit for bit to put the colour back. Empty on the Linux console.
  std::array<std::string, 16> reply{};
  // How the terminal had each mode of term::kEntryModes.
  term::ModeStates modes{};
  // Bytes that were not answers (keys, mouse reports), in arrival order.
  std::string leftoverInput;
  // The DA1 answer arrived.
  bool sentinelSeen = false;
};

// The queries, in the order described above.
std::string StartupQuerySequence();

// Reads the answers as they arrive, in any order and split anywhere: each
// byte is looked at once, and at most one unfinished sequence is held.
// OSC 4 answers are taken in every form seen in the wild: rgb: with 1 to 4
// hex digits per channel, rgba:, #rgb forms, either case, with or without
// the index, ended by BEL, by ST, by a bare ESC (urxvt) or by the ESC that
// starts the next answer. Every byte that is no answer goes to
// leftoverInput, in order.
class StartupReplyParser {
 public:
  void Feed(std::string_view bytes);
  // No more bytes come: an answer ended by a bare ESC at the very end
  // counts, any other unfinished sequence is input.
  void Finish();

  const TerminalPaletteAnswer& Answer() const { return answer_; }
  TerminalPaletteAnswer Take() { return std::move(answer_); }
  bool AllColorsReported() const;
  // How many answers were taken so far, the sentinel included.
  int AnswersTaken() const { return answersTaken_; }

 private:
  enum class State { Ground, Escape, Csi, Osc, OscEscape };

  void Take(char c);
  void EndOsc(size_t terminatorLength);
  void EndCsi();
  void PendingIsInput();
  bool TakePaletteAnswer(std::string_view body);
  bool TakeModeAnswer(std::string_view csi);

  TerminalPaletteAnswer answer_;
  State state_ = State::Ground;
  // The sequence being read, from its ESC.
  std::string pending_;
  // Where an answer without an index belongs when no status answers came.
  int nextIndex_ = 0;
  int statusAnswers_ = 0;
  int answersTaken_ = 0;
};

// All of bytes through one parser, then Finish.
TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes);

}  // namespace protocol
