// 8.3 names: which host names DOS can show as they are, and the stable
// NAME~N.EXT aliases for the rest.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Letters a-z to A-Z; every other byte unchanged.
std::string UpperAscii(std::string_view text);

// A character that may stand in an 8.3 name once upper-cased: A-Z, 0-9 and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~. Everything else (control bytes, blank,
// "*+,./:;<=>?[\]|, DEL and bytes from 80h) is refused, so a name made of
// these can always be shown on the screen as it is.
bool IsShortNameChar(unsigned char c);

// A name of 1-8 such characters, optionally a dot and 1-3 more. Case counts:
// pass the upper-cased form.
bool IsValidShortName(std::string_view name);

// A name too long for 8.3 or with more dots than one ("solarized-dark",
// "theme.dark.pal"): at most 255 bytes, each one an 8.3 name may hold (in
// either case) or a dot, not starting with a dot. A user who types such a
// name means the host entry of that name, never an 8.3 cut of it, which is
// another file; a new one goes to the host as written.
bool IsLongName(std::string_view name);

// What a new entry may be called: an 8.3 name or a long one.
bool IsNewEntryName(std::string_view name);

// The DOS names of one directory's entries, given its host names sorted in
// byte order (without "." and ".."); the result is parallel to the input.
// A name that upper-cases to a valid 8.3 name shows as that, except when an
// earlier name (in byte order) already upper-cases to the same: then it and
// every other non-8.3 name get an alias STEM~N.EXT, where STEM is the first 6
// valid characters before the last dot and EXT the first 3 valid ones after
// it. N counts up per stem and extension in host-name order, skipping names
// already taken, so the same directory always gives the same aliases.
std::vector<std::string> AssignShortNames(const std::vector<std::string>& sortedHostNames);

}  // namespace dos
