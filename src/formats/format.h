// The palette formats of other programs, behind one small interface: each
// format reads bytes into a palette and writes a palette as bytes, and
// knows nothing of terminals, files or the editor.
//
// Palettes are in ANSI order (0 black, 1 red, ... 15 bright white); only
// the "pal" format itself stores the VGA order.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "color/rgb.h"

namespace formats {

using ThemePalette = std::array<color::Rgb, 16>;

struct ReadError {
  int line = 0;  // 1-based; 0 when the fault is not on one line
  std::string what;
};

struct ReadOptions {
  // The scheme to take from a file that holds several (Windows Terminal's
  // settings); empty takes the first.
  std::string scheme;
  // An X colour name ("red3", "gray90") as the system's rgb.txt defines it;
  // false for a name it does not know. Empty when there is no rgb.txt.
  std::function<bool(std::string_view name, color::Rgb& rgb)> lookUpColorName;
};

struct Format {
  std::string_view name;
  std::string_view summary;
  // Name endings that suggest the format, space-separated (".itermcolors").
  std::string_view fileNameHints;
  // How surely the content is this format: 0 not at all, 1 it could be,
  // 2 its own markers are there. Null for a format never guessed.
  int (*recognise)(std::string_view content) = nullptr;
  // Null when the format cannot be read.
  bool (*read)(std::string_view content, const ReadOptions& options, ThemePalette& palette, ReadError& error) = nullptr;
  // Null when the format cannot be written.
  std::string (*write)(const ThemePalette& palette) = nullptr;
  bool binary = false;
  // A file of the format can hold several palettes, ReadOptions::scheme
  // choosing one; for the others a scheme is a mistake.
  bool schemes = false;
};

}  // namespace formats
