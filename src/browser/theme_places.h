// Where the browser looks for themes: the user's own folder and the theme
// folders of installed programs whose formats Kelvaro reads, or the
// folders and files the user names.
#pragma once
#include <string>
#include <vector>

struct TThemePlace {
  std::string path;
  // Only files whose names end so ("" for every file): Konsole's folder
  // holds other things beside its colour schemes.
  std::string onlyEnding;
  // Named by the user: a path that is missing or cannot be read is shown,
  // not passed over.
  bool named = false;
};

// $XDG_CONFIG_HOME/kelvaro/themes (or ~/.config/kelvaro/themes), then the
// theme folders of foot, Tilix and Konsole. xdgConfigHome and home may be
// null or empty.
std::vector<TThemePlace> DefaultThemePlaces(const char* xdgConfigHome, const char* home);

// The user's arguments: folders and files, in the order given.
std::vector<TThemePlace> NamedThemePlaces(const std::vector<std::string>& paths);
