/*
 * Turns patterns and 8.3 names into the same 11-character layout, so that matching needs no
 * backtracking. Patterns are upper-cased here but names are copied as they stand, so a name must
 * already be in upper case to match.
 */
#include "dos/dos_wildcard.h"

#include "terminal/ascii_case.h"

namespace dos {

namespace {

constexpr std::size_t kNameField = 8;
constexpr std::size_t kExtField = 3;

// Fills one field from text up to a dot; returns where the text stopped.
std::size_t FillPatternField(std::string_view text, std::size_t pos, char* field, std::size_t width) {
  std::size_t used = 0;
  for (; pos < text.size() && text[pos] != '.'; ++pos) {
    // Reading goes on to the dot even when the field is full, so that the extension starts in the
    // right place. After a star this drops the rest: "A*B" acts as "A*".
    if (used == width) continue;  // beyond the field: dropped
    if (text[pos] == '*') {
      while (used < width) field[used++] = '?';
      continue;
    }
    field[used++] = term::AsciiUpper(text[pos]);
  }
  return pos;
}

}  // namespace

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

FcbName PatternFields(std::string_view pattern) {
  FcbName fields;
  fields.fill(' ');
  std::size_t pos = FillPatternField(pattern, 0, fields.data(), kNameField);
  if (pos < pattern.size()) FillPatternField(pattern, pos + 1, fields.data() + kNameField, kExtField);
  return fields;
}

FcbName NameFields(std::string_view shortName) {
  FcbName fields;
  fields.fill(' ');
  // Here the dots are the name itself: split at the first dot, ".." would give an empty base and
  // "." as its extension.
  if (shortName == "." || shortName == "..") {
    for (std::size_t i = 0; i < shortName.size(); ++i) fields[i] = '.';
    return fields;
  }
  const std::size_t dot = shortName.find('.');
  const std::string_view base = shortName.substr(0, dot);
  for (std::size_t i = 0; i < base.size() && i < kNameField; ++i) fields[i] = base[i];
  if (dot != std::string_view::npos) {
    const std::string_view ext = shortName.substr(dot + 1);
    for (std::size_t i = 0; i < ext.size() && i < kExtField; ++i) fields[kNameField + i] = ext[i];
  }
  return fields;
}

bool FieldsMatch(const FcbName& pattern, const FcbName& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

}  // namespace dos
