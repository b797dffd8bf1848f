// What a format's files must hold, filled in from what the theme has: the
// default colours from the palette's colours 7 and 0, a name.
#pragma once
#include "formats/format_table.h"

namespace formats {

// The name written where a format needs one and the theme has none.
constexpr std::string_view kFallbackName = "Kelvaro";

// Fills into theme what `holds` says a file must carry and theme lacks,
// noting each in result.filled. False, with result.missing saying what,
// when the theme lacks something it cannot be filled from.
bool CompleteTheme(const Holds& holds, color::Theme& theme, WriteResult& result);

}  // namespace formats
