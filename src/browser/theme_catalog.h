// The themes of the places the browser looks in, each file read and parsed
// once: the entries the list shows and what was passed over.
#pragma once
#include <string>
#include <vector>

#include "browser/theme_entry.h"
#include "browser/theme_places.h"

struct TThemeCatalog {
  // Sorted by name (letter case aside), then path. Files that could not be
  // read are entries too, with their problem.
  std::vector<TThemeEntry> entries;
  int notThemes = 0;   // files of no format Kelvaro reads
  int duplicates = 0;  // themes whose colours an entry before them has
  int Themes() const;  // the entries that are themes
};

// Each place's files, and those of its subfolders one level down (names
// starting with '.' are passed over). Files are read by a few threads at
// once where there are many.
TThemeCatalog FindThemes(const std::vector<TThemePlace>& places);

// "3 files are not themes", "1 file is not a theme"; empty for none.
std::string NotThemesText(int count);
