#include "dos/dos_names.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "terminal/ascii_case.h"

namespace dos {

namespace {

constexpr std::size_t kNameChars = 8;
constexpr std::size_t kExtChars = 3;
constexpr std::size_t kAliasStemChars = 6;

struct AliasBasis {
  std::string stem;  // up to 8 valid characters, never empty
  std::string ext;   // up to 3 valid characters
};

std::string KeepShortNameChars(std::string_view text, std::size_t limit) {
  std::string kept;
  for (char c : text) {
    if (kept.size() == limit) break;
    const char upper = term::AsciiUpper(c);
    if (IsShortNameChar(static_cast<unsigned char>(upper))) kept += upper;
  }
  return kept;
}

// Leading dots belong to the name, not to an extension: ".config" becomes
// CONFIG~1, ".vimrc.bak" VIMRC~1.BAK.
AliasBasis BasisOf(std::string_view hostName) {
  const std::size_t start = hostName.find_first_not_of('.');
  std::string_view rest = start == std::string_view::npos ? std::string_view() : hostName.substr(start);
  std::string_view base = rest;
  std::string_view ext;
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    base = rest.substr(0, dot);
    ext = rest.substr(dot + 1);
  }
  AliasBasis basis{KeepShortNameChars(base, kNameChars), KeepShortNameChars(ext, kExtChars)};
  if (basis.stem.empty()) basis.stem.push_back('_');  // a name with nothing DOS can show
  return basis;
}

std::string AliasCandidate(const AliasBasis& basis, unsigned number) {
  const std::string digits = std::to_string(number);
  const std::size_t tail = digits.size() + 1;  // "~N"
  const std::size_t room = tail < kNameChars ? kNameChars - tail : 0;
  std::string alias = basis.stem.substr(0, std::min({basis.stem.size(), kAliasStemChars, room}));
  alias += '~';
  alias += digits;
  if (!basis.ext.empty()) {
    alias += '.';
    alias += basis.ext;
  }
  return alias;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = term::AsciiUpper(c);
  return upper;
}

bool IsShortNameChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '-':
    case '@':
    case '^':
    case '_':
    case '`':
    case '{':
    case '}':
    case '~': return true;
    default: return false;
  }
}

bool IsLongName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  const std::string upper = UpperAscii(name);
  for (const char c : upper)
    if (c != '.' && !IsShortNameChar(static_cast<unsigned char>(c))) return false;
  return !IsValidShortName(upper);
}

bool IsNewEntryName(std::string_view name) { return IsValidShortName(UpperAscii(name)) || IsLongName(name); }

bool IsValidShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kNameChars) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > kExtChars)) return false;
  for (char c : base)
    if (!IsShortNameChar(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!IsShortNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

namespace {

// Whether upper-casing keeps every name of the list apart: it does when no
// name has a lower-case letter, or none has an upper-case one.
bool CaseKeepsNamesApart(const std::vector<std::string>& names) {
  bool lower = false, upper = false;
  for (const std::string& name : names)
    for (char c : name) {
      lower = lower || (c >= 'a' && c <= 'z');
      upper = upper || (c >= 'A' && c <= 'Z');
      if (lower && upper) return false;
    }
  return true;
}

}  // namespace

std::vector<std::string> AssignShortNames(const std::vector<std::string>& sortedHostNames) {
  const std::size_t count = sortedHostNames.size();
  std::vector<std::string> shortNames(count);
  std::unordered_set<std::string> taken;

  // Plain names first, so an alias never takes a name a host entry shows as.
  // In byte order an all-upper-case name comes before its case variants, so
  // README.TXT keeps its name and readme.txt beside it gets the alias. When
  // no two names can upper-case alike, the set is needed for aliases only.
  const bool apart = CaseKeepsNamesApart(sortedHostNames);
  if (!apart) taken.reserve(count * 2);
  std::vector<std::size_t> needAlias;
  for (std::size_t i = 0; i < count; ++i) {
    std::string upper = UpperAscii(sortedHostNames[i]);
    if (IsValidShortName(upper) && (apart || taken.insert(upper).second))
      shortNames[i] = std::move(upper);
    else
      needAlias.push_back(i);
  }
  if (needAlias.empty()) return shortNames;
  if (apart) {
    taken.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i)
      if (!shortNames[i].empty()) taken.insert(shortNames[i]);
  }

  // Next number to try per stem and extension; each alias is found in a
  // step or two, so a large directory stays linear.
  std::unordered_map<std::string, unsigned> nextNumber;
  for (std::size_t i : needAlias) {
    const AliasBasis basis = BasisOf(sortedHostNames[i]);
    unsigned& number =
        nextNumber.try_emplace(basis.stem.substr(0, kAliasStemChars) + "." + basis.ext, 1u).first->second;
    std::string alias = AliasCandidate(basis, number);
    while (!taken.insert(alias).second) alias = AliasCandidate(basis, ++number);
    ++number;
    shortNames[i] = std::move(alias);
  }
  return shortNames;
}

}  // namespace dos
