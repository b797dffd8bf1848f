/*
 * Provides the text helpers the format readers and writers share: splitting and trimming lines,
 * checking and repairing UTF-8, and wording messages. SplitLines, Trim and WithoutComment return
 * views into the caller's text and copy nothing, so that text must outlive them. Both UTF-8
 * functions rest on SequenceAt, and errors are recorded through Fail.
 */
#include "formats/text_lines.h"

namespace formats {

std::vector<TextLine> SplitLines(std::string_view content) {
  std::vector<TextLine> lines;
  int number = 1;
  // A line break at the end adds no empty line: "a\n" is one line, while "a\n\nb" is three with an
  // empty second. Empty content gives none.
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({number++, text});
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string_view WithoutComment(std::string_view text, char marker) {
  // The blank before the marker decides: with "#", the text "red #1" gives "red", but "red#1" is
  // kept whole.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == marker && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) return Trim(text.substr(0, i));
  return Trim(text);
}

int LineAt(std::string_view content, std::size_t offset) {
  int line = 1;
  // A line break itself belongs to the line it ends, and an offset past the end gives the last
  // line number reached.
  for (std::size_t i = 0; i < offset && i < content.size(); ++i)
    if (content[i] == '\n') ++line;
  return line;
}

namespace {

// The length of the well-formed UTF-8 sequence at s[i], 0 for none.
std::size_t SequenceAt(const unsigned char* s, std::size_t n, std::size_t i) {
  const unsigned char c = s[i];
  std::size_t length = 0;
  uint32_t cp = 0;
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong two-byte forms, so the overlong
  // test below needs just lengths 3 and 4.
  if (c >= 0xC2 && c <= 0xDF)
    length = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    length = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    length = 4, cp = c & 0x07;
  else
    return 0;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + length > n) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  // Also refuses the surrogates, D800 to DFFF, which UTF-8 may not encode, and values past the end
  // of Unicode.
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// badOffset is written only on failure and must not be null then.
bool IsUtf8(std::string_view content, std::size_t* badOffset) {
  const auto* s = reinterpret_cast<const unsigned char*>(content.data());
  for (std::size_t i = 0; i < content.size();) {
    const std::size_t length = SequenceAt(s, content.size(), i);
    if (length == 0) {
      *badOffset = i;
      return false;
    }
    i += length;
  }
  return true;
}

std::string AsUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceAt(s, text.size(), i);
    out += length ? text.substr(i, length) : std::string_view("\xEF\xBF\xBD");
    // After a bad byte the scan moves on by just one, so good text right behind it survives: E2
    // followed by "A" gives U+FFFD and "A".
    i += length ? length : 1;
  }
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  // Up to 40 stay whole; 41 become the first 37 and three dots, which is 40 again.
  out += text.size() > 40 ? text.substr(0, 37) : text;
  out += text.size() > 40 ? "...\"" : "\"";
  return out;
}

std::string OneLine(std::string_view name) {
  std::string out(name);
  // The cast keeps the bytes of UTF-8 letters out of the test where char is signed, since they
  // would be negative and so below 0x20.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

bool CheckAllColors(const color::Theme& theme, ReadError& error) {
  for (int n = 0; n < 16; ++n)
    if (!theme.colors[static_cast<std::size_t>(n)]) return Fail(error, 0, DescribeColors({n}) + " is missing");
  return true;
}

std::string_view AnsiColorName(int n) {
  static constexpr std::string_view kNames[16] = {
      "black",       "red",          "green",      "yellow",       "blue",          "magenta",     "cyan",
      "white",       "bright black", "bright red", "bright green", "bright yellow", "bright blue", "bright magenta",
      "bright cyan", "bright white"};
  return n >= 0 && n < 16 ? kNames[n] : "?";
}

std::string_view SpecialName(color::Special s) {
  // The names are indexed by the enum's value, so their order has to follow color::Special.
  static constexpr std::string_view kNames[color::kSpecialCount] = {
      "foreground", "background", "cursor", "cursor text", "selection background", "selection foreground"};
  return kNames[static_cast<std::size_t>(s)];
}

std::string DescribeColors(const std::vector<int>& ansiIndices) {
  if (ansiIndices.size() == 1)
    return "colour " + std::to_string(ansiIndices[0]) + " (" + std::string(AnsiColorName(ansiIndices[0])) + ")";
  // Runs of three and more as "a to b".
  std::vector<std::string> parts;
  // Runs are found by comparing neighbours, so the indices should come in ascending order. {0, 3,
  // 8, ... 15} makes the parts "0", "3" and "8 to 15", joined below with commas and a last "and".
  for (std::size_t i = 0; i < ansiIndices.size();) {
    std::size_t end = i;
    while (end + 1 < ansiIndices.size() && ansiIndices[end + 1] == ansiIndices[end] + 1) ++end;
    // Two neighbours are no run: 4 and 5 are listed singly, 4, 5 and 6 become "4 to 6".
    if (end >= i + 2) {
      parts.push_back(std::to_string(ansiIndices[i]) + " to " + std::to_string(ansiIndices[end]));
      i = end + 1;
    } else {
      parts.push_back(std::to_string(ansiIndices[i++]));
    }
  }
  std::string out = "colours ";
  for (std::size_t i = 0; i < parts.size(); ++i)
    out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return out;
}

bool Fail(ReadError& error, int line, std::string what) {
  error.line = line;
  error.what = std::move(what);
  return false;
}

}  // namespace formats
