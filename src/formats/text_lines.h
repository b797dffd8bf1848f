// Lines, blanks and comments of the text formats, the common checks of a
// theme read from them, and the words that name its colours.
#pragma once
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
// The text with each byte that is no part of well-formed UTF-8 as U+FFFD.
std::string AsUtf8(std::string_view text);

// At most 40 characters of text from a file, quoted, for a message.
std::string Quote(std::string_view text);

// A name as one line of text: each control character becomes a blank.
std::string OneLine(std::string_view name);

// True when the theme has all sixteen colours; else the error names the
// first missing.
bool CheckAllColors(const color::Theme& theme, ReadError& error);

// "black", "red", ... "bright white" for ANSI index n.
std::string_view AnsiColorName(int n);
// "foreground", "cursor text", ...
std::string_view SpecialName(color::Special s);
// "colour 8 (bright black)", "colours 0, 3 and 8 to 15".
std::string DescribeColors(const std::vector<int>& ansiIndices);

bool Fail(ReadError& error, int line, std::string what);

}  // namespace formats
