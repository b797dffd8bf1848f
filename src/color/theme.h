// A theme: the sixteen indexed colours, the terminal's dynamic colours and
// a name, each as present as its source made it.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "color/rgb.h"

namespace color {

// The dynamic colours a terminal has beside its palette.
enum class Special { Foreground, Background, Cursor, CursorText, SelectionBackground, SelectionForeground };
constexpr std::size_t kSpecialCount = 6;
constexpr std::array<Special, kSpecialCount> kAllSpecials = {
    Special::Foreground, Special::Background,          Special::Cursor,
    Special::CursorText, Special::SelectionBackground, Special::SelectionForeground};

struct Theme {
  // ANSI order: 0 black, 1 red, ... 15 bright white.
  std::array<std::optional<Rgb>, 16> colors{};
  std::array<std::optional<Rgb>, kSpecialCount> specials{};
  // Empty when the source names none.
  std::string name;

  std::optional<Rgb>& operator[](Special s) { return specials[static_cast<std::size_t>(s)]; }
  const std::optional<Rgb>& operator[](Special s) const { return specials[static_cast<std::size_t>(s)]; }
  bool HasAllColors() const {
    for (const auto& c : colors)
      if (!c) return false;
    return true;
  }
  friend bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace color
