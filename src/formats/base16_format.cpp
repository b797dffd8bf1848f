// base16 schemes, mapped to the sixteen colours as base16 shells apply them.
#include "formats/all_formats.h"
#include "formats/base_scheme.h"

namespace formats {

namespace {

// The position is the ANSI index and the value the base number: colour 1 shows base08. Colours 9
// to 14 repeat the bases of 1 to 6.
constexpr BaseMapping kMapping = {0x00, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x05,
                                  0x03, 0x08, 0x0B, 0x0A, 0x0D, 0x0E, 0x0C, 0x07};

// A file that also has base10 is refused here, which leaves base24 schemes to their own format.
int Recognise(std::string_view content) { return RecogniseBaseScheme(content, 0x0F); }

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  return ReadBaseScheme(content, kMapping, theme, error);
}

}  // namespace

const Format kBase16Format = {
    .name = "base16",
    .summary = "a base16 scheme (YAML; read only)",
    .fileNameHints = ".yaml .yml",
    .recognise = Recognise,
    .read = Read,
    .holds = {.specials = kBaseSchemeSpecials, .name = NamePlace::Optional},
};

}  // namespace formats
