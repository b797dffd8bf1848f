// The binary form of Apple's property lists ("bplist00"): a header, the
// objects, a table of their offsets and a trailer that says where the table
// and the top object are. Every offset, length and reference is checked
// against the file; a reference back to an object it is inside of (a
// cycle) and nesting deeper than kMaxPlistDepth are refused.
#pragma once
#include <string_view>

#include "formats/property_list.h"

namespace formats {

// Shared objects are read once for each reference; so many values in all,
// and so many bytes of strings (a string shared by every reference would
// otherwise be made again at each).
constexpr std::size_t kMaxPlistValues = 1 << 16;
constexpr std::size_t kMaxPlistStringBytes = 1 << 22;

[[nodiscard]] bool ReadBinaryPlist(std::string_view content, PlistValue& root, ReadError& error);

}  // namespace formats
