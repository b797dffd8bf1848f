// Lines, blanks and comments of the text formats, and the common checks of
// a palette read from them.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

struct TextLine {
  int number = 0;         // 1-based
  std::string_view text;  // without the line break (a CR before it too)
};

std::vector<TextLine> SplitLines(std::string_view content);
std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
// The text before a comment that starts with `marker` at the beginning or
// after a blank; trimmed.
std::string_view WithoutComment(std::string_view text, char marker);
// The line `offset` falls on, 1-based.
int LineAt(std::string_view content, std::size_t offset);
// Well-formed UTF-8; otherwise *badOffset is where it stops being so.
bool IsUtf8(std::string_view content, std::size_t* badOffset);

// At most 40 characters of text from a file, quoted, for a message.
std::string Quote(std::string_view text);

// Which of the sixteen colours a reader has found.
class ColorsSeen {
 public:
  void Set(ThemePalette& palette, int ansiIndex, const color::Rgb& rgb);
  // True when all sixteen are there; else the error names the first missing.
  bool CheckAll(ReadError& error) const;

 private:
  std::array<bool, 16> seen_{};
};

// "black", "red", ... "bright white" for ANSI index n.
std::string_view AnsiColorName(int n);

bool Fail(ReadError& error, int line, std::string what);

}  // namespace formats
