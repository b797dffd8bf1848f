/*
 * Builds the ordered list of theme places without looking at the disk.
 */
#include "browser/theme_places.h"

std::vector<TThemePlace> DefaultThemePlaces(const char* xdgConfigHome, const char* home) {
  std::vector<TThemePlace> places;
  // A relative XDG path counts as unset: "conf" with home "/home/ann" gives
  // "/home/ann/.config/kelvaro/themes". With neither usable, only the system folders remain.
  if (xdgConfigHome && *xdgConfigHome && xdgConfigHome[0] == '/')
    places.push_back({std::string(xdgConfigHome) + "/kelvaro/themes", ""});
  else if (home && *home)
    places.push_back({std::string(home) + "/.config/kelvaro/themes", ""});
  places.push_back({"/usr/share/foot/themes", ""});
  places.push_back({"/usr/share/tilix/schemes", ""});
  places.push_back({"/usr/share/konsole", ".colorscheme"});
  return places;
}

std::vector<TThemePlace> NamedThemePlaces(const std::vector<std::string>& paths) {
  std::vector<TThemePlace> places;
  for (const std::string& path : paths) places.push_back({path, "", true});
  return places;
}
