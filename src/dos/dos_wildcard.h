// DOS wildcard matching on 8.3 names, the classic way: pattern and name are
// both laid out as an 8-character name field and a 3-character extension
// field padded with blanks, and compared position by position.
#pragma once
#include <array>
#include <string_view>

namespace dos {

using FcbName = std::array<char, 11>;

bool HasWildcards(std::string_view text);

// A search pattern in field form, upper-cased. "*" fills the rest of its
// field with "?", so "*.*" matches every name and "*" alone (= "*." =
// "????????" with a blank extension) matches only names without an
// extension, as in DOS 3 to 6. Characters beyond a field's width are
// dropped: "LONGFILENAME.PAL" searches for LONGFILE.PAL. A second dot ends
// the extension.
FcbName PatternFields(std::string_view pattern);

// An 8.3 name, or "." or "..", in field form.
FcbName NameFields(std::string_view shortName);

// "?" matches any character, also the blank padding, so "P?L" finds PL as
// well as PAL; every other character must be equal.
bool FieldsMatch(const FcbName& pattern, const FcbName& name);

}  // namespace dos
