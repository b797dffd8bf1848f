// Themes of other programs' formats from a file or standard input, and
// out to a file or standard output, for the format commands. Every failure
// is one line on standard error naming the file.
#pragma once
#include <optional>
#include <string>

#include "formats/format.h"

// A theme file larger than this is refused rather than read.
constexpr std::size_t kMaxThemeBytes = 1 << 20;

struct ThemeRequest {
  std::string operand;  // a host path, or "-" for standard input
  std::string from;     // the format named by --from; empty finds it from the content
  std::string scheme;   // --scheme
};

// Reads and parses the theme; false (having said why) on any fault, and
// *exitCode is then the code to end with. A scheme for a format whose files
// hold one theme is a usage error.
bool LoadTheme(const ThemeRequest& request, color::Theme& theme, int* exitCode);

// The name a theme read from operand takes when it names none: the file's
// name without its extension; empty for standard input.
std::string NameFromOperand(const std::string& operand);

// The operand as messages name it: "(standard input)" for "-".
std::string OperandShown(const std::string& operand);

// Writes the theme in the format to outPath as WriteThemeOutput does; a
// theme that lacks what the format needs is refused naming what, and what
// was filled in is said in one line on standard error.
bool WriteThemeAs(const formats::Format& format, const color::Theme& theme, const std::string& source,
                  const std::optional<std::string>& outPath, bool mayReplace, int* exitCode);

// The formats the host file is a palette of, read as it is ("foot", "tilix
// or gogh"); empty when it is none or cannot be read. Says nothing.
std::string ThemeFormatOf(const std::string& hostPath);

// The named writable format; null (having said why as a usage error) else.
const formats::Format* WritableFormat(const char* command, const std::string& name, int* exitCode);
// The named readable format; null (having said why as a usage error) else.
const formats::Format* ReadableFormat(const char* command, const std::string& name, int* exitCode);

// Writes bytes to outPath through the safe replace (an existing file only
// with mayReplace; a device or an open descriptor, such as /dev/stdout, is
// written into), or to standard output when there is no outPath or it is
// "-". An empty outPath is a usage error. Binary bytes are not written to a
// terminal, whether standard output or named. A failed write of standard
// output is left to FinishStandardOutput.
bool WriteThemeOutput(const std::string& bytes, bool binary, const std::optional<std::string>& outPath, bool mayReplace,
                      int* exitCode);
