/*
 * Turns a theme with gaps into the full set of colours the checks measure, and carries a computed
 * fix back into the theme. The present bits set on the way in decide which changes are dropped on
 * the way out.
 */
#include "startup/readable_theme.h"

#include <algorithm>

std::optional<ReadableTheme> ReadableThemeOf(const color::Theme& theme) {
  const std::optional<color::Rgb>& background = theme[color::Special::Background];
  if (!background && !theme.colors[0]) return std::nullopt;
  ReadableTheme readable;
  readable.onBackground = background.has_value();
  readable.colors.background = background;
  const color::Rgb ground = background ? *background : *theme.colors[0];
  for (size_t n = 0; n < 16; ++n) {
    readable.present[n] = theme.colors[n].has_value();
    readable.colors.palette[n] = theme.colors[n].value_or(ground);
  }
  readable.colors.foreground = theme[color::Special::Foreground];
  readable.present[readability::kForegroundSlot] = readable.colors.foreground.has_value();
  return readable;
}

void TakeFix(readability::ContrastFix& fix, const ReadableTheme& readable, color::Theme& theme) {
  // Done before the loop so that gaps stay gaps, and so that fix keeps just the changes made, for
  // the caller to report.
  std::erase_if(fix.changes, [&](const readability::ColorChange& change) {
    return !readable.present[static_cast<size_t>(change.slot)];
  });
  for (const readability::ColorChange& change : fix.changes) {
    if (change.slot == readability::kForegroundSlot)
      theme[color::Special::Foreground] = change.after;
    else
      theme.colors[static_cast<size_t>(change.slot)] = change.after;
  }
}
