// Apple's property lists, as far as colour files use them: the values both
// the XML form and the binary one (binary_plist.h) hold, and the reader of
// the XML form.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

struct PlistValue {
  // Other: data, dates, UIDs and nulls, which no colour file needs.
  enum class Kind { Other, String, Real, Integer, Boolean, Array, Dict };
  Kind kind = Kind::Other;
  std::string text;   // String, as UTF-8
  double number = 0;  // Real, Integer; Boolean 0 or 1
  // An array's values; a dictionary's, in the file's order, beside keys.
  std::vector<PlistValue> items;
  std::vector<std::string> keys;  // Dict

  // The dictionary's value for key (the last, should it repeat, as
  // CoreFoundation's reader sets each key in turn); null when this is no
  // dictionary or lacks the key.
  const PlistValue* Find(std::string_view key) const;
};

// How deep arrays and dictionaries may nest in a property list read.
constexpr int kMaxPlistDepth = 32;

// The XML form (<plist><dict>...): the value inside <plist>. False with the
// error's line and words for a file that is no such list.
[[nodiscard]] bool ReadXmlPlist(std::string_view content, PlistValue& root, ReadError& error);

}  // namespace formats
