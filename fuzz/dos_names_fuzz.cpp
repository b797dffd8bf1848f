// Hostile host names and search patterns. Whatever a folder holds, DOS must
// show each entry under a name of its own that is printable 8.3, the same
// one every time, and a search must find entries by those names only.
//
// The input is lines: the first a search pattern, each other one a host name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "dos/dos_wildcard.h"
#include "fuzz_check.h"
#include "support/emulated_machine.h"

namespace {

// Host files made per input; a listing of a few already shows every rule.
constexpr size_t kMaxHostFiles = 12;
constexpr uint8_t kEveryEntry = dos::faReadOnly | dos::faHidden | dos::faSystem | dos::faDirectory | dos::faArchive;

// Made once; its folder goes when the fuzzer exits.
testing_support::EmulatedMachine& Machine() {
  static testing_support::EmulatedMachine machine;
  return machine;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

bool IsPrintable8Dot3(const std::string& name) {
  if (!dos::IsValidShortName(name)) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

void CheckShortNames(const std::vector<std::string>& sortedHostNames) {
  const std::vector<std::string> shown = dos::AssignShortNames(sortedHostNames);
  FUZZ_CHECK(shown.size() == sortedHostNames.size());
  std::set<std::string> seen;
  std::set<std::string> plainSoFar;
  for (size_t i = 0; i < shown.size(); ++i) {
    FUZZ_CHECK(IsPrintable8Dot3(shown[i]));
    FUZZ_CHECK(seen.insert(shown[i]).second);
    // A name DOS can show as it is keeps it, unless an earlier one took it.
    const std::string upper = dos::UpperAscii(sortedHostNames[i]);
    if (dos::IsValidShortName(upper) && plainSoFar.insert(upper).second) FUZZ_CHECK(shown[i] == upper);
    // Every name is found by "*.*" and by itself as a pattern.
    const dos::FcbName fields = dos::NameFields(shown[i]);
    FUZZ_CHECK(dos::FieldsMatch(dos::PatternFields("*.*"), fields));
    FUZZ_CHECK(dos::FieldsMatch(dos::PatternFields(shown[i]), fields));
  }
  FUZZ_CHECK(dos::AssignShortNames(sortedHostNames) == shown);
}

void CheckPattern(const std::string& pattern) {
  const dos::FcbName fields = dos::PatternFields(pattern);
  for (char c : fields) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  FUZZ_CHECK(dos::HasWildcards(pattern) == (pattern.find_first_of("*?") != std::string::npos));
  // "*" alone finds only names without an extension.
  if (pattern == "*") FUZZ_CHECK(!dos::FieldsMatch(fields, dos::NameFields("A.B")));
}

bool CanBeHostName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// Every name a search gives; checks each is printable 8.3 (or a dot entry).
std::vector<std::string> Search(dos::Dos& d, const std::string& pattern) {
  std::vector<std::string> found;
  dos::SearchRec rec;
  for (dos::Error e = d.FindFirst(pattern, kEveryEntry, rec); e == dos::errNone; e = d.FindNext(rec)) {
    FUZZ_CHECK(rec.name == "." || rec.name == ".." || IsPrintable8Dot3(rec.name));
    FUZZ_CHECK(found.size() <= kMaxHostFiles + 2);
    found.push_back(rec.name);
  }
  return found;
}

// The names as files of a fresh folder C:\LIST: the listing through DOS
// shows them in host-name order under the names worked out above.
void CheckListing(const std::vector<std::string>& hostNames, const std::string& pattern) {
  testing_support::EmulatedMachine& machine = Machine();
  const std::filesystem::path folder = machine.c.Path() / "LIST";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  FUZZ_CHECK(std::filesystem::create_directory(folder));
  std::vector<std::string> made;
  for (const std::string& name : hostNames) {
    if (made.size() == kMaxHostFiles) break;
    std::ofstream file(folder / name);
    if (file) made.push_back(name);
  }
  std::sort(made.begin(), made.end());

  std::vector<std::string> listed = Search(machine.dos, "C:\\LIST\\*.*");
  FUZZ_CHECK(listed.size() >= 2 && listed[0] == "." && listed[1] == "..");
  listed.erase(listed.begin(), listed.begin() + 2);
  FUZZ_CHECK(listed == dos::AssignShortNames(made));

  Search(machine.dos, "C:\\LIST\\" + pattern);
  Search(machine.dos, pattern);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string& pattern = lines[0];
  CheckPattern(pattern);

  // A folder's names are distinct and come sorted by byte.
  std::vector<std::string> hostNames(lines.begin() + 1, lines.end());
  std::sort(hostNames.begin(), hostNames.end());
  hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
  CheckShortNames(hostNames);

  std::vector<std::string> usable;
  std::copy_if(hostNames.begin(), hostNames.end(), std::back_inserter(usable), CanBeHostName);
  CheckListing(usable, pattern);
  return 0;
}
