#include "protocol/startup_replies.h"

#include "color/color_text.h"
#include "terminal/palette_escapes.h"

namespace protocol {

namespace {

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

// The pieces of text between separators ("a;b;" gives a, b and "").
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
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

std::string SpecialsQuerySequence() {
  std::string out;
  for (color::Special s : term::kDynamicColors)
    out += "\x1b]" + std::to_string(term::DynamicColorNumber(s)) + ";?\x1b\\";
  return out;
}

std::string StartupQuerySequence() {
  std::string out = SpecialsQuerySequence();
  // One colour per query: some terminals answer only the first of several.
  for (int n = 0; n < 16; ++n) out += "\x1b[5n\x1b]4;" + std::to_string(n) + ";?\x1b\\";
  out += term::ModeQuerySequence();
  out += "\x1b[c";
  return out;
}

StartupReplyParser::StartupReplyParser() : own_(std::make_unique<term::InputDecoder>()), decoder_(*own_) {
  decoder_.Observe([this](std::string_view bytes, const term::InputItem* item) { return TakeUnit(bytes, item); });
}

StartupReplyParser::StartupReplyParser(term::InputDecoder& decoder) : decoder_(decoder) {
  decoder_.Observe([this](std::string_view bytes, const term::InputItem* item) { return TakeUnit(bytes, item); });
}

StartupReplyParser::~StartupReplyParser() { decoder_.Observe(nullptr); }

void StartupReplyParser::Feed(std::string_view bytes, term::Clock::time_point now) { decoder_.Feed(bytes, now); }

void StartupReplyParser::Expire(term::Clock::time_point now) { decoder_.Expire(now); }

void StartupReplyParser::Finish() { Expire(term::Clock::time_point::max()); }

bool StartupReplyParser::AllColorsReported() const {
  for (bool reported : answer_.reported)
    if (!reported) return false;
  return true;
}

bool StartupReplyParser::TakeUnit(std::string_view bytes, const term::InputItem* item) {
  using Kind = term::InputItem::Kind;
  bool answer = false;
  if (item) {
    switch (item->kind) {
      case Kind::Key:
      case Kind::Mouse:
        // Input: its bytes kept, the item left queued for the editor (or
        // dropped with a decoder of our own, which nothing reads on).
        answer_.leftoverInput += bytes;
        return own_ != nullptr;
      case Kind::OscReply: answer = TakePaletteAnswer(item->text) || TakeSpecialAnswer(item->text); break;
      case Kind::DeviceAttributes: answer = answer_.sentinelSeen = true; break;
      case Kind::ModeReport: answer = TakeModeAnswer(item->text); break;
      case Kind::StatusReport:
        answer = item->text == "0";
        if (answer) ++statusAnswers_;
        break;
    }
  }
  if (answer && (!item || item->kind != Kind::StatusReport)) ++answersTaken_;
  if (!answer) answer_.leftoverInput += bytes;
  // A reply is never input, answer or not: the editor drops late ones.
  return item != nullptr;
}

// DECRPM's "Pm;Ps": the mode and how the terminal has it. False for any
// other shape.
bool StartupReplyParser::TakeModeAnswer(std::string_view parameters) {
  const std::vector<std::string_view> parts = Split(parameters, ';');
  if (parts.size() != 2 || !IsNumber(parts[0], 5) || !IsNumber(parts[1], 1)) return false;
  const int slot = term::EntryModeSlot(ToInt(parts[0]));
  if (slot >= 0) answer_.modes[static_cast<size_t>(slot)] = ModeStateFrom(ToInt(parts[1]));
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
    const std::optional<color::Rgb> rgb = color::ParseReportedColor(text);
    if (!rgb) continue;
    answer_.reported[static_cast<size_t>(index)] = true;
    answer_.rgb[static_cast<size_t>(index)] = *rgb;
    answer_.reply[static_cast<size_t>(index)] = std::string(text);
  }
  return true;
}

// An OSC body "10;text": the dynamic colour of that number. False when the
// OSC is none of the five.
bool StartupReplyParser::TakeSpecialAnswer(std::string_view body) {
  const size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos || !IsNumber(body.substr(0, semicolon), 2)) return false;
  const int number = ToInt(body.substr(0, semicolon));
  for (color::Special s : term::kDynamicColors) {
    if (term::DynamicColorNumber(s) != number) continue;
    const std::string_view text = body.substr(semicolon + 1);
    const std::optional<color::Rgb> rgb = color::ParseReportedColor(text);
    if (!rgb) return true;  // an answer all the same, of no colour
    const auto k = static_cast<size_t>(s);
    answer_.specialReported[k] = true;
    answer_.specialRgb[k] = *rgb;
    answer_.specialReply[k] = std::string(text);
    return true;
  }
  return false;
}

TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes) {
  StartupReplyParser parser;
  parser.Feed(bytes);
  parser.Finish();
  return parser.Take();
}

}  // namespace protocol
