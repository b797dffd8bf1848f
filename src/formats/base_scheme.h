// The YAML of base16 and base24 schemes: the legacy flat form
// (scheme: "name", base00: "0f1419") and the "palette:" form (name:
// "name", palette: base00: "#0f1419"). The shells show base05 on base00.
#pragma once
#include <array>
#include <string_view>

#include "formats/format.h"

namespace formats {

// Which base colour (0x00 .. 0x17) each ANSI index shows.
using BaseMapping = std::array<int, 16>;

// 2 when the base colours up to lastBase are there, and none past it.
int RecogniseBaseScheme(std::string_view content, int lastBase);
[[nodiscard]] bool ReadBaseScheme(std::string_view content, const BaseMapping& mapping, color::Theme& theme,
                                  ReadError& error);

// What base16 and base24 files hold of the default colours.
constexpr SpecialSet kBaseSchemeSpecials = Bit(color::Special::Foreground) | Bit(color::Special::Background);

}  // namespace formats
