#include "protocol/startup_replies.h"

#include "protocol/color_text.h"

namespace protocol {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// No answer is this long; longer is input (or a terminal gone wrong).
constexpr size_t kLongestSequence = 256;

bool IsNumber(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// CSI ? [0-9;]* c, the answer to the DA1 request.
bool IsDeviceAttributes(std::string_view csi) {
  if (csi.size() < 4 || csi[2] != '?' || csi.back() != 'c') return false;
  for (size_t i = 3; i + 1 < csi.size(); ++i)
    if (!((csi[i] >= '0' && csi[i] <= '9') || csi[i] == ';')) return false;
  return true;
}

term::ModeState ModeStateFrom(int reported) {
  switch (reported) {
    case 1:
    case 3: return term::ModeState::Set;
    case 2:
    case 4: return term::ModeState::Reset;
    default: return term::ModeState::Unknown;
  }
}

}  // namespace

std::string StartupQuerySequence() {
  std::string out;
  // One colour per query: some terminals answer only the first of several.
  for (int n = 0; n < 16; ++n) out += "\x1b[5n\x1b]4;" + std::to_string(n) + ";?\x1b\\";
  out += term::ModeQuerySequence();
  out += "\x1b[c";
  return out;
}

void StartupReplyParser::Feed(std::string_view bytes) {
  for (char c : bytes) Take(c);
}

void StartupReplyParser::Finish() {
  if (state_ == State::OscEscape) {
    // urxvt's last answer, its bare ESC the last byte.
    EndOsc(1);
    return;
  }
  PendingIsInput();
}

bool StartupReplyParser::AllColorsReported() const {
  for (bool reported : answer_.reported)
    if (!reported) return false;
  return true;
}

void StartupReplyParser::PendingIsInput() {
  answer_.leftoverInput += pending_;
  pending_.clear();
  state_ = State::Ground;
}

void StartupReplyParser::Take(char c) {
  if (pending_.size() >= kLongestSequence) PendingIsInput();
  switch (state_) {
    case State::Ground:
      if (c == kEsc) {
        pending_ = c;
        state_ = State::Escape;
      } else {
        answer_.leftoverInput += c;
      }
      return;
    case State::Escape:
      if (c == ']' || c == '[') {
        pending_ += c;
        state_ = c == ']' ? State::Osc : State::Csi;
      } else if (c == kEsc) {
        PendingIsInput();
        Take(c);
      } else {
        pending_ += c;
        PendingIsInput();
      }
      return;
    case State::Csi:
      if (c >= 0x20 && c <= 0x3F) {
        pending_ += c;
      } else if (c >= 0x40 && c <= 0x7E) {
        pending_ += c;
        EndCsi();
      } else {
        PendingIsInput();
        Take(c);
      }
      return;
    case State::Osc:
      pending_ += c;
      if (c == kBel) EndOsc(1);
      if (c == kEsc) state_ = State::OscEscape;
      return;
    case State::OscEscape:
      if (c == '\\') {
        pending_ += c;
        EndOsc(2);
      } else if (c == ']' || c == '[') {
        // The next sequence began before this one ended.
        pending_.pop_back();
        EndOsc(0);
        Take(kEsc);
        Take(c);
      } else {
        // urxvt ends an answer with a bare ESC. A terminal writes each
        // answer whole, so no key can come between its bytes: whatever
        // follows the ESC is the next answer or input.
        EndOsc(1);
        Take(c);
      }
      return;
  }
}

void StartupReplyParser::EndOsc(size_t terminatorLength) {
  const std::string_view body = std::string_view(pending_).substr(2, pending_.size() - 2 - terminatorLength);
  if (TakePaletteAnswer(body)) {
    ++answersTaken_;
    pending_.clear();
    state_ = State::Ground;
  } else {
    PendingIsInput();
  }
}

void StartupReplyParser::EndCsi() {
  const std::string_view csi = pending_;
  if (IsDeviceAttributes(csi)) {
    answer_.sentinelSeen = true;
    ++answersTaken_;
  } else if (csi == "\x1b[0n") {
    ++statusAnswers_;
  } else if (!TakeModeAnswer(csi)) {
    PendingIsInput();
    return;
  }
  pending_.clear();
  state_ = State::Ground;
}

// CSI ? Pm ; Ps $ y, the answer to DECRQM.
bool StartupReplyParser::TakeModeAnswer(std::string_view csi) {
  if (csi.size() < 8 || csi[2] != '?' || csi.substr(csi.size() - 2) != "$y") return false;
  const std::vector<std::string_view> parts = Split(csi.substr(3, csi.size() - 5), ';');
  if (parts.size() != 2 || !IsNumber(parts[0], 5) || !IsNumber(parts[1], 1)) return false;
  const int slot = term::EntryModeSlot(ToInt(parts[0]));
  if (slot >= 0) answer_.modes[static_cast<size_t>(slot)] = ModeStateFrom(ToInt(parts[1]));
  ++answersTaken_;
  return true;
}

// An OSC body "4;n;text[;n;text...]" or, without the index, "4;text".
// False when the OSC is no palette answer at all.
bool StartupReplyParser::TakePaletteAnswer(std::string_view body) {
  if (body.size() < 2 || body[0] != '4' || body[1] != ';') return false;
  const std::vector<std::string_view> parts = Split(body.substr(2), ';');
  for (size_t k = 0; k < parts.size();) {
    int index;
    std::string_view text;
    if (IsNumber(parts[k], 3) && k + 1 < parts.size()) {
      index = ToInt(parts[k]);
      text = parts[k + 1];
      k += 2;
    } else {
      // No index: the query whose status answer came last, while the
      // answers come in order; else the one after the last answered.
      index = statusAnswers_ > 0 && !answer_.sentinelSeen ? statusAnswers_ - 1 : nextIndex_;
      text = parts[k];
      k += 1;
    }
    if (index < 0 || index > 15) continue;  // not one we asked for
    nextIndex_ = index + 1;
    color::Rgb rgb;
    if (!ParseColorText(text, rgb)) continue;
    answer_.reported[static_cast<size_t>(index)] = true;
    answer_.rgb[static_cast<size_t>(index)] = rgb;
    answer_.reply[static_cast<size_t>(index)] = std::string(text);
  }
  return true;
}

TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes) {
  StartupReplyParser parser;
  parser.Feed(bytes);
  parser.Finish();
  return parser.Take();
}

}  // namespace protocol
