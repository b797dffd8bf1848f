// One theme of the browser's list: where it was found, what it shows as,
// and the colours, read once when the list is built.
#pragma once
#include <optional>
#include <string>

#include "color/theme.h"

enum class TThemeKind { Dark, Light, Unknown };

struct TThemeEntry {
  std::string path;        // the host path it was found at, as the walk made it
  std::string name;        // CP437, as the list shows it
  std::string foldedName;  // name with ASCII letters in lower case, for the filter
  std::string format;      // the format's name; "?" for a file that could not be read
  color::Theme theme;
  TThemeKind kind = TThemeKind::Unknown;
  // The lowest WCAG 2 contrast of colours 1-7 against the background.
  std::optional<double> lowestContrast;
  // Why the file could not be read (CP437); empty for a theme.
  std::string problem;

  bool IsTheme() const { return problem.empty(); }
};
