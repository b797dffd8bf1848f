// Text from outside (file names, settings, terminal replies) made safe to
// print in a message: nothing in it can act on the terminal or break a line.
//
// Printable ASCII and well-formed UTF-8 of printable characters pass as they
// are. Everything else is written with a backslash escape:
//   \\   a backslash itself, so every escape reads back one way
//   \e \n \r \t   ESC, line feed, carriage return, tab
//   \xNN  any other byte, in two lower-case hex digits: the other C0 controls
//         and DEL ("\x07"), raw C1 bytes ("\x9b"), both bytes of an encoded
//         C1 control U+0080-U+009F ("\xc2\x9b"), and each byte of UTF-8 that
//         is not well formed (a stray continuation byte, a cut sequence, an
//         overlong form, a surrogate, a value past U+10FFFF).
#pragma once
#include <string>
#include <string_view>

namespace term {

std::string VisibleText(std::string_view raw);

}  // namespace term
