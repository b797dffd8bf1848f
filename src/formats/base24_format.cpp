// base24 schemes: base16's mapping, with brights 9..14 of their own.
#include "formats/all_formats.h"
#include "formats/base_scheme.h"

namespace formats {

namespace {

// Colour 9 shows base12, but 10 shows base14 and 11 base13, so the brights are not in numeric
// order. No colour uses base10 or base11.
constexpr BaseMapping kMapping = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                  0x03, 0x12, 0x14, 0x13, 0x16, 0x17, 0x15, 0x07};

// Still asks for every key from base00 to base17, the unused ones included.
int Recognise(std::string_view content) { return RecogniseBaseScheme(content, 0x17); }

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  return ReadBaseScheme(content, kMapping, theme, error);
}

}  // namespace

const Format kBase24Format = {
    .name = "base24",
    .summary = "a base24 scheme (YAML; read only)",
    .fileNameHints = ".yaml .yml",
    .recognise = Recognise,
    .read = Read,
    .holds = {.specials = kBaseSchemeSpecials, .name = NamePlace::Optional},
};

}  // namespace formats
