// Every format, and finding one by name or by what a file holds.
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
// UTF-8 (the line of the first bad byte otherwise).
[[nodiscard]] bool ReadPalette(const Format& format, std::string_view content, const ReadOptions& options,
                               ThemePalette& palette, ReadError& error);

}  // namespace formats
