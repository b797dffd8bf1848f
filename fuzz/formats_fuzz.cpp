// Hostile theme files for every reader. The first byte picks the format
// (or leaves it to the detection); the rest is the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/color_values.h"
#include "formats/format_table.h"
#include "fuzz_check.h"

namespace {

// Keeps the order of the format table, because the fuzzer's first byte is an index into this list;
// formats without a reader are left out.
std::vector<const formats::Format*> Readable() {
  std::vector<const formats::Format*> list;
  for (const formats::Format* f : formats::AllFormats())
    if (f->read) list.push_back(f);
  return list;
}

bool InRange(const std::optional<color::Rgb>& c) {
  const auto in = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; };
  return !c || (in(c->red) && in(c->green) && in(c->blue));
}

bool SameAt(const std::optional<color::Rgb>& a, const std::optional<color::Rgb>& b, int bits) {
  if (!a || !b) return !a && !b;
  return color::ToBits(a->red, bits) == color::ToBits(b->red, bits) &&
         color::ToBits(a->green, bits) == color::ToBits(b->green, bits) &&
         color::ToBits(a->blue, bits) == color::ToBits(b->blue, bits);
}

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
  options.scheme = data[0] & 1 ? "" : data[0] & 2 ? "light" : "Two";
  options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) {
    if (name != "red3") return false;
    rgb = color::FromChannels(205, 0, 0, 8);
    return true;
  };
  color::Theme theme;
  formats::ReadError error;
  if (!formats::ReadTheme(*format, content, options, theme, error)) {
    FUZZ_CHECK(!error.what.empty());
    FUZZ_CHECK(error.line >= 0);
    return 0;
  }
  for (const auto& c : theme.colors) FUZZ_CHECK(InRange(c));
  for (const auto& c : theme.specials) FUZZ_CHECK(InRange(c));
  FUZZ_CHECK(format->holds.someColors || theme.HasAllColors());
  // What was read writes and reads back the same at the written precision:
  // every colour the format holds, and the name where it holds one.
  if (format->write) {
    const formats::WriteResult written = formats::WriteTheme(*format, theme);
    if (!written.Written()) {
      // Only a special the format needs, with the colour to fill it from missing.
      FUZZ_CHECK(format->holds.someColors);
      return 0;
    }
    color::Theme back;
    FUZZ_CHECK(formats::ReadTheme(*format, written.bytes, {}, back, error));
    const int bits = format->name == "pal" ? 6 : 8;
    for (size_t n = 0; n < 16; ++n) FUZZ_CHECK(SameAt(back.colors[n], theme.colors[n], bits));
    for (const color::Special s : color::kAllSpecials)
      if (theme[s]) FUZZ_CHECK(SameAt(back[s], theme[s], bits));
  }
  return 0;
}
