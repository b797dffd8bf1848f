#include "formats/theme_completion.h"

#include <vector>

#include "formats/text_lines.h"

namespace formats {

namespace {

// The palette colour a special is written from where a format needs it:
// the light ones from colour 7 (white), the dark ones from colour 0 (black).
int SourceColor(color::Special s) {
  switch (s) {
    case color::Special::Foreground:
    case color::Special::Cursor:
    case color::Special::SelectionBackground: return 7;
    default: return 0;
  }
}

SpecialSet Needed(const Holds& holds, const color::Theme& theme) {
  SpecialSet needed = holds.required;
  for (const color::Special s : color::kAllSpecials)
    if ((holds.paired & Bit(s)) && (holds.paired & Bit(Partner(s))) && theme[Partner(s)]) needed |= Bit(s);
  return needed;
}

void AddMissing(WriteResult& result, const std::string& what) {
  result.missing += (result.missing.empty() ? "" : "; ") + what;
}

}  // namespace

bool CompleteTheme(const Holds& holds, color::Theme& theme, WriteResult& result) {
  if (!holds.someColors && !theme.HasAllColors()) {
    std::vector<int> lacking;
    for (int n = 0; n < 16; ++n)
      if (!theme.colors[static_cast<std::size_t>(n)]) lacking.push_back(n);
    AddMissing(result, "all sixteen colours, and the theme lacks " + DescribeColors(lacking));
  }
  // Decided on the theme as it came, so a filled special makes no partner needed.
  const SpecialSet needed = Needed(holds, theme);
  for (const color::Special s : color::kAllSpecials) {
    if (!(needed & Bit(s)) || theme[s]) continue;
    const int source = SourceColor(s);
    const auto& from = theme.colors[static_cast<std::size_t>(source)];
    if (!from) {
      AddMissing(result, "a " + std::string(SpecialName(s)) + ", and the theme lacks it and colour " +
                             std::to_string(source) + " to write it from");
      continue;
    }
    theme[s] = from;
    result.filled.push_back(std::string(SpecialName(s)) + " from colour " + std::to_string(source));
  }
  // A name given on the command line may be any bytes; the formats hold text.
  theme.name = AsUtf8(theme.name);
  if (holds.name == NamePlace::Required && theme.name.empty()) {
    theme.name = kFallbackName;
    result.filled.push_back("name \"" + std::string(kFallbackName) + "\"");
  }
  return result.missing.empty();
}

}  // namespace formats
