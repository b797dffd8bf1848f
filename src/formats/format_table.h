// Every format, finding one by name or by what a file holds, and reading
// and writing themes through them.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

std::span<const Format* const> AllFormats();

// Null for a name that is no format.
const Format* FindFormat(std::string_view name);

// The readable formats the content is most surely; the file's name decides
// only between formats the content fits equally. Empty when none fits,
// several when the content cannot tell them apart.
std::vector<const Format*> DetectFormats(std::string_view content, std::string_view fileName);

// Reads with the format, first checking that a text format's content is
// UTF-8 (the line of the first bad byte otherwise). A theme with no colour
// at all is refused; so is one short of the sixteen where the format holds
// all of them. theme is changed only on success.
[[nodiscard]] bool ReadTheme(const Format& format, std::string_view content, const ReadOptions& options,
                             color::Theme& theme, ReadError& error);

struct WriteResult {
  std::string bytes;
  // Empty when the theme was written; otherwise what the format needs and
  // the theme lacks, and there are no bytes.
  std::string missing;
  // What the format needs and the theme lacked, and what it was written
  // from: "foreground from colour 7", "name \"Kelvaro\"".
  std::vector<std::string> filled;
  bool Written() const { return missing.empty(); }
};

// Writes the theme in the format. What the format needs and the theme
// lacks is filled in where the theme has its source (a foreground from
// colour 7, a background from colour 0, a name "Kelvaro"), and missing
// otherwise.
WriteResult WriteTheme(const Format& format, const color::Theme& theme);

}  // namespace formats
