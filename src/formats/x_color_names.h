// The X colour names of an rgb.txt ("255 250 250		snow").
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "formats/format.h"

namespace formats {

class XColorNames {
 public:
  // Lines that are no "r g b name" are skipped, as X skips them.
  explicit XColorNames(std::string_view rgbTxt);
  // As X matches names: letter case and blanks do not count.
  bool LookUp(std::string_view name, color::Rgb& rgb) const;
  std::size_t Size() const { return names_.size(); }

 private:
  std::map<std::string, color::Rgb, std::less<>> names_;
};

}  // namespace formats

namespace formats {

struct ReadOptions;

// A colour as X reads one: #rgb (high bits) to #rrrrggggbbbb, rgb:r/g/b,
// or a name of the system's rgb.txt. Empty with *why set otherwise.
[[nodiscard]] std::optional<color::Rgb> ParseXColor(std::string_view value, const ReadOptions& options,
                                                    std::string* why);

}  // namespace formats
