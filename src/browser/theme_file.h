// Reading one theme file: the one place that knows how the formats layer
// turns a file's bytes into a theme.
#pragma once
#include <string>

#include "color/theme.h"

struct TThemeFile {
  enum class Status {
    Theme,       // read: format and theme hold it
    NotATheme,   // no format Kelvaro reads takes it, or it is too large
    Unreadable,  // it could not be opened or read: problem says why
  };
  Status status = Status::NotATheme;
  std::string format;
  color::Theme theme;
  std::string problem;
};

// A theme file larger than this is not read.
constexpr std::size_t kMaxThemeFileBytes = 1 << 20;

// Reads and parses the file at hostPath. Safe to call from several threads
// at once.
TThemeFile ReadThemeFile(const std::string& hostPath);
