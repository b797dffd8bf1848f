#include "terminal/visible_text.h"

#include <cstddef>
#include <cstdint>

namespace term {

namespace {

void AppendHexByte(std::string& out, uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// The length of the well-formed UTF-8 sequence of a printable character that
// starts at raw[at], or 0 when there is none there.
std::size_t PrintableSequenceLength(std::string_view raw, std::size_t at) {
  const auto lead = static_cast<uint8_t>(raw[at]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, value = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, value = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, value = lead & 0x07;
  else
    return 0;
  if (raw.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(raw[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[length]) return 0;            // overlong
  if (value >= 0xD800 && value <= 0xDFFF) return 0;  // a surrogate
  if (value > 0x10FFFF) return 0;
  if (value >= 0x80 && value <= 0x9F) return 0;  // a C1 control
  return length;
}

}  // namespace

std::string VisibleText(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t at = 0;
  while (at < raw.size()) {
    const auto byte = static_cast<uint8_t>(raw[at]);
    if (byte >= 0x80) {
      if (const std::size_t length = PrintableSequenceLength(raw, at)) {
        out.append(raw.substr(at, length));
        at += length;
        continue;
      }
      // Only the lead byte is escaped here: what follows it may start a
      // well-formed character of its own.
      AppendHexByte(out, byte);
      ++at;
      continue;
    }
    switch (byte) {
      case '\\': out += "\\\\"; break;
      case 0x1B: out += "\\e"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          AppendHexByte(out, byte);
        else
          out += static_cast<char>(byte);
    }
    ++at;
  }
  return out;
}

}  // namespace term
