// The palette formats of other programs, behind one small interface: each
// format reads bytes into a theme and writes a theme as bytes, and knows
// nothing of terminals, files or the editor.
//
// Colours are in ANSI order (0 black, 1 red, ... 15 bright white); only
// the "pal" format itself stores the VGA order.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "color/theme.h"

namespace formats {

// A dynamic colour and the key a format's files name it by.
struct SpecialKey {
  color::Special special;
  const char* key;
};

struct ReadError {
  int line = 0;  // 1-based; 0 when the fault is not on one line
  std::string what;
};

struct ReadOptions {
  // The scheme to take from a file that holds several: a name in Windows
  // Terminal's settings (empty takes the first), "dark" or "light" in foot's
  // (empty takes the one the file starts with).
  std::string scheme;
  // An X colour name ("red3", "gray90") as the system's rgb.txt defines it;
  // false for a name it does not know. Empty when there is no rgb.txt.
  std::function<bool(std::string_view name, color::Rgb& rgb)> lookUpColorName;
};

// Specials, a bit for each color::Special.
using SpecialSet = unsigned;
constexpr SpecialSet Bit(color::Special s) { return 1u << static_cast<unsigned>(s); }
constexpr SpecialSet kAllSpecials = (1u << color::kSpecialCount) - 1;
// Foreground and background, cursor and cursor text, selection background
// and foreground: the specials that a format may keep in pairs.
constexpr color::Special Partner(color::Special s) {
  return static_cast<color::Special>(static_cast<unsigned>(s) ^ 1u);
}

enum class NamePlace { None, Optional, Required };

// What a format's files can hold, and what they must.
struct Holds {
  SpecialSet specials = 0;  // that its files can carry
  SpecialSet required = 0;  // that a file must carry
  // Those of specials that go in pairs: one present needs its partner.
  SpecialSet paired = 0;
  NamePlace name = NamePlace::None;
  // A file may hold only some of the sixteen colours.
  bool someColors = false;
};

struct Format {
  std::string_view name;
  std::string_view summary = {};
  // Name endings that suggest the format, space-separated (".itermcolors").
  std::string_view fileNameHints = {};
  // How surely the content is this format: 0 not at all, 1 it could be,
  // 2 its own markers are there. Null for a format never guessed.
  int (*recognise)(std::string_view content) = nullptr;
  // Null when the format cannot be read. Reads every colour, special and
  // name the file has; the theme is empty when it is called.
  bool (*read)(std::string_view content, const ReadOptions& options, color::Theme& theme, ReadError& error) = nullptr;
  // Null when the format cannot be written. Writes what the theme has; it
  // is given only a theme with everything `holds` says a file must have
  // (WriteTheme in format_table.h sees to that).
  std::string (*write)(const color::Theme& theme) = nullptr;
  Holds holds = {};
  // Bytes, not text: written only to a file or a pipe, never checked as UTF-8.
  bool binary = false;
  // A file of the format can hold several themes, ReadOptions::scheme
  // choosing one; for the others a scheme is a mistake.
  bool schemes = false;
  // A text format whose files may also be binary property lists.
  bool readsBinaryPlist = false;
};

}  // namespace formats
