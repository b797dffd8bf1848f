// Code page 437, the character set of every cell and string in the system,
// and its conversion to and from the Unicode a terminal shows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace term {

// The glyph a CP437 byte shows as. Bytes 01h-1Fh and 7Fh give their IBM
// graphic glyphs (so a control byte in text can never reach the terminal
// raw), 00h gives a blank and FFh the no-break space.
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte that shows `c`, or -1 when code page 437 has no such glyph.
// The controls U+0000-U+001F and U+007F map to -1; what a typed control
// character means is up to the caller. U+0020 maps to 20h, not 00h.
int UnicodeToCp437(char32_t c);

// Appends `c` as UTF-8. Surrogates and values past U+10FFFF, which UTF-8
// cannot carry, are appended as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Text from outside (a file's name, a theme's name) as the CP437 bytes the
// framework draws: each well-formed UTF-8 character that code page 437 has
// becomes its byte; a control character, a character it lacks and each
// byte of malformed UTF-8 become '?'.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace term
