// Hostile answers to the palette queries. Each reported reply text is sent
// back to the terminal bit for bit at exit, so it must be a colour text and
// nothing more: one that re-parses to the same colour and holds no byte that
// could start or end a sequence of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "color/color_text.h"
#include "fuzz_check.h"
#include "protocol/terminal_palette.h"
#include "protocol/theme_escapes.h"

namespace {

bool IsPrintableAscii(char c) { return c > 0x20 && c < 0x7F; }

void CheckReplyText(bool reported, const std::string& reply, const color::Rgb& rgb) {
  if (!reported) {
    FUZZ_CHECK(reply.empty());
    return;
  }
  FUZZ_CHECK(!reply.empty());
  for (char c : reply) FUZZ_CHECK(IsPrintableAscii(c) && c != ';');
  const std::optional<color::Rgb> again = color::ParseReportedColor(reply);
  FUZZ_CHECK(again && *again == rgb);
}

void CheckReplyTexts(const protocol::TerminalPaletteAnswer& answer) {
  for (int n = 0; n < 16; ++n) CheckReplyText(answer.reported[n], answer.reply[n], answer.rgb[n]);
  for (size_t k = 0; k < color::kSpecialCount; ++k)
    CheckReplyText(answer.specialReported[k], answer.specialReply[k], answer.specialRgb[k]);
  // The cursor's text has no number to be answered by.
  FUZZ_CHECK(!answer.specialReported[static_cast<size_t>(color::Special::CursorText)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const protocol::TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(bytes);
  CheckReplyTexts(answer);
  // Answers and leftovers come from the bytes, never from thin air.
  FUZZ_CHECK(answer.leftoverInput.size() <= size);

  // The bytes arrive in reads cut anywhere: the answer is the same.
  if (size > 1) {
    const size_t cut = data[0] % size;
    protocol::StartupReplyParser parser;
    parser.Feed(bytes.substr(0, cut));
    parser.Feed(bytes.substr(cut));
    parser.Finish();
    const protocol::TerminalPaletteAnswer split = parser.Take();
    FUZZ_CHECK(split.reported == answer.reported && split.reply == answer.reply);
    FUZZ_CHECK(split.specialReported == answer.specialReported && split.specialReply == answer.specialReply);
    FUZZ_CHECK(split.modes == answer.modes && split.sentinelSeen == answer.sentinelSeen);
    FUZZ_CHECK(split.leftoverInput == answer.leftoverInput);
  }

  // What puts the colours back must read as the same answers, index by index:
  // a reply text that leaked into a neighbour or broke the sequence would not.
  const std::string restore =
      protocol::PaletteRestoreSequence(answer, term::PaletteProtocol::Osc4, protocol::kAllColors) +
      protocol::SpecialsRestoreSequence(answer, term::PaletteProtocol::Osc4, 0xFF);
  const protocol::TerminalPaletteAnswer reread = protocol::ParsePaletteReplies(restore);
  for (int n = 0; n < 16; ++n) {
    FUZZ_CHECK(reread.reported[n] == answer.reported[n]);
    FUZZ_CHECK(reread.rgb[n] == answer.rgb[n]);
    FUZZ_CHECK(reread.reply[n] == answer.reply[n]);
  }
  for (size_t k = 0; k < color::kSpecialCount; ++k) {
    FUZZ_CHECK(reread.specialReported[k] == answer.specialReported[k]);
    FUZZ_CHECK(reread.specialReply[k] == answer.specialReply[k]);
  }
  FUZZ_CHECK(!reread.sentinelSeen);

  // The whole input as one colour text: a success must be repeatable, and
  // every channel a fraction of full.
  if (const std::optional<color::Rgb> rgb = color::ParseReportedColor(bytes)) {
    const std::optional<color::Rgb> again = color::ParseReportedColor(bytes);
    FUZZ_CHECK(again && *again == *rgb);
    for (double channel : {rgb->red, rgb->green, rgb->blue}) FUZZ_CHECK(channel >= 0 && channel <= 1);
    for (char c : bytes) FUZZ_CHECK(IsPrintableAscii(c));
  }
  return 0;
}
