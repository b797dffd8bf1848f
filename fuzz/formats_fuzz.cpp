// Hostile theme files for every text reader. The first byte picks the
// format (or leaves it to the detection); the rest is the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "fuzz_check.h"

namespace {

std::vector<const formats::Format*> Readable() {
  std::vector<const formats::Format*> list;
  for (const formats::Format* f : formats::AllFormats())
    if (f->read) list.push_back(f);
  return list;
}

bool InRange(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<const formats::Format*> readable = Readable();
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  const formats::Format* format = nullptr;
  if (data[0] < readable.size()) {
    format = readable[data[0]];
  } else {
    const auto found = formats::DetectFormats(content, "");
    if (found.empty()) return 0;
    format = found[0];
  }
  formats::ReadOptions options;
  options.scheme = data[0] & 1 ? "" : "Two";
  options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) {
    if (name != "red3") return false;
    rgb = color::FromChannels(205, 0, 0, 8);
    return true;
  };
  formats::ThemePalette palette{};
  formats::ReadError error;
  if (!formats::ReadPalette(*format, content, options, palette, error)) {
    FUZZ_CHECK(!error.what.empty());
    FUZZ_CHECK(error.line >= 0);
    return 0;
  }
  for (const color::Rgb& c : palette) FUZZ_CHECK(InRange(c.red) && InRange(c.green) && InRange(c.blue));
  // What was read writes and reads back the same at the written precision.
  if (format->write) {
    formats::ThemePalette back{};
    FUZZ_CHECK(formats::ReadPalette(*format, format->write(palette), {}, back, error));
    const int bits = format->name == "pal" ? 6 : 8;
    for (size_t n = 0; n < 16; ++n) {
      FUZZ_CHECK(color::ToBits(back[n].red, bits) == color::ToBits(palette[n].red, bits));
      FUZZ_CHECK(color::ToBits(back[n].green, bits) == color::ToBits(palette[n].green, bits));
      FUZZ_CHECK(color::ToBits(back[n].blue, bits) == color::ToBits(palette[n].blue, bits));
    }
  }
  return 0;
}
