// The YAML of base16 and base24 schemes: the legacy flat form
// (base00: "0f1419") and the "palette:" form (base00: "#0f1419").
#pragma once
#include <array>
#include <string_view>

#include "formats/format.h"

namespace formats {

// Which base colour (0x00 .. 0x17) each ANSI index shows.
using BaseMapping = std::array<int, 16>;

// 2 when the base colours up to lastBase are there, and none past it.
int RecogniseBaseScheme(std::string_view content, int lastBase);
[[nodiscard]] bool ReadBaseScheme(std::string_view content, const BaseMapping& mapping, ThemePalette& palette,
                                  ReadError& error);

}  // namespace formats
