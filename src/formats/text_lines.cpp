#include "formats/text_lines.h"

namespace formats {

std::vector<TextLine> SplitLines(std::string_view content) {
  std::vector<TextLine> lines;
  int number = 1;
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
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == marker && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) return Trim(text.substr(0, i));
  return Trim(text);
}

int LineAt(std::string_view content, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < content.size(); ++i)
    if (content[i] == '\n') ++line;
  return line;
}

bool IsUtf8(std::string_view content, std::size_t* badOffset) {
  const auto* s = reinterpret_cast<const unsigned char*>(content.data());
  const std::size_t n = content.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    std::size_t length = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, cp = c & 0x07;
    } else {
      *badOffset = i;
      return false;
    }
    if (i + length > n) {
      *badOffset = i;
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        *badOffset = i;
        return false;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *badOffset = i;
      return false;
    }
    i += length;
  }
  return true;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  out += text.size() > 40 ? text.substr(0, 37) : text;
  out += text.size() > 40 ? "...\"" : "\"";
  return out;
}

void ColorsSeen::Set(ThemePalette& palette, int ansiIndex, const color::Rgb& rgb) {
  palette[static_cast<std::size_t>(ansiIndex)] = rgb;
  seen_[static_cast<std::size_t>(ansiIndex)] = true;
}

bool ColorsSeen::CheckAll(ReadError& error) const {
  for (int n = 0; n < 16; ++n)
    if (!seen_[static_cast<std::size_t>(n)])
      return Fail(error, 0,
                  std::string("colour ")
                      .append(std::to_string(n))
                      .append(" (")
                      .append(AnsiColorName(n))
                      .append(") is missing"));
  return true;
}

std::string_view AnsiColorName(int n) {
  static constexpr std::string_view kNames[16] = {
      "black",       "red",          "green",      "yellow",       "blue",          "magenta",     "cyan",
      "white",       "bright black", "bright red", "bright green", "bright yellow", "bright blue", "bright magenta",
      "bright cyan", "bright white"};
  return n >= 0 && n < 16 ? kNames[n] : "?";
}

bool Fail(ReadError& error, int line, std::string what) {
  error.line = line;
  error.what = std::move(what);
  return false;
}

}  // namespace formats
