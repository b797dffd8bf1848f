// Hostile path texts, as a user may type them into the file and directory
// dialogs, on an emulated DOS whose C: is a temporary folder with a few
// folders in it. A first byte 00h..07h picks the current directory the text
// is read from (and is not part of the text); otherwise C: is at its root.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/path_helpers.h"
#include "dos/dos_wildcard.h"
#include "fuzz_check.h"
#include "support/emulated_machine.h"

namespace {

// Current directories to read a relative text from: the root, an ordinary
// folder, one below it, one whose host name DOS shows as an alias, and one
// whose path from the root is 64 characters long, DOS's limit.
constexpr std::array<const char*, 5> kCurrentDirs = {
    "C:\\",
    "C:\\PAL",
    "C:\\PAL\\SUB",
    "C:\\LONGFO~1",
    "C:\\DEEP\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGG",
};

// Made once; its folder goes when the fuzzer exits.
testing_support::EmulatedMachine& Machine() {
  static testing_support::EmulatedMachine machine;
  static const bool filled = [] {
    machine.c.MakeDir("PAL/SUB");
    machine.c.Write("PAL/GRAY.PAL", std::string(48, '\x20'));
    machine.c.Write("PAL/solarized-dark.pal", std::string(48, '\x10'));
    machine.c.MakeDir("Long Folder Name");
    machine.c.MakeDir("DEEP/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGG");
    return true;
  }();
  (void)filled;
  return machine;
}

bool IsBlank(char c) { return c == ' '; }

void CheckExpanded(const std::string& path) {
  dos::Dos& dos = Machine().dos;
  const std::string full = ExpandPath(dos, path);
  FUZZ_CHECK(full.size() >= 3 && full.size() <= dos::kMaxPath);
  FUZZ_CHECK(full[0] >= 'A' && full[0] <= 'Z' && full[1] == ':' && full[2] == '\\');
  FUZZ_CHECK(full.find('/') == std::string::npos);
  // An uncut full path names itself. (A cut one may end in a piece of a
  // name that reads as "." or "..".)
  if (full.size() < dos::kMaxPath) FUZZ_CHECK(ExpandPath(dos, full) == full);
}

void CheckSplit(const std::string& path) {
  std::string dir = "x", name = "x", ext = "x";
  SplitPath(path, dir, name, ext);
  FUZZ_CHECK(dir.size() <= kMaxDirPart && name.size() <= kMaxNamePart && ext.size() <= kMaxExtPart);
  FUZZ_CHECK(name.find_first_of("\\/:.") == std::string::npos);
  FUZZ_CHECK(ext.empty() || ext[0] == '.');
  FUZZ_CHECK(ext.find_first_of("\\/:") == std::string::npos);
  // Nothing dropped: the parts are the text, in order.
  if (dir.size() + name.size() + ext.size() == path.size()) FUZZ_CHECK(dir + name + ext == path);
}

void CheckTextHelpers(const std::string& text) {
  const std::string trimmed = TrimBlanks(text);
  FUZZ_CHECK(trimmed.empty() || (!IsBlank(trimmed.front()) && !IsBlank(trimmed.back())));
  FUZZ_CHECK(text.find(trimmed) != std::string::npos);
  FUZZ_CHECK(TrimBlanks(trimmed) == trimmed);

  std::string relative = text;
  const bool isRelative = IsRelativeName(relative);
  FUZZ_CHECK(relative.size() <= dos::kMaxPath);
  FUZZ_CHECK(relative == trimmed.substr(0, dos::kMaxPath));
  if (!relative.empty() && (relative[0] == '\\' || relative[0] == '/')) FUZZ_CHECK(!isRelative);

  const std::string stripped = StripWildcards(text);
  FUZZ_CHECK(!dos::HasWildcards(stripped));
  const size_t wildcards = text.size() - stripped.size();
  FUZZ_CHECK(dos::HasWildcards(text) == (wildcards > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testing_support::EmulatedMachine& machine = Machine();
  size_t start = 0;
  size_t dirChoice = 0;
  if (size > 0 && data[0] < 8) {
    dirChoice = data[0] % kCurrentDirs.size();
    start = 1;
  }
  const std::string path(reinterpret_cast<const char*>(data) + start, size - start);
  FUZZ_CHECK(machine.dos.ChangeDirectory(kCurrentDirs[dirChoice]) == dos::errNone);

  CheckExpanded(path);
  CheckSplit(path);
  CheckTextHelpers(path);
  // These ask the DOS layer about the text; no answer may crash it.
  IsLegalFileName(machine.dos, path);
  IsValidDirectory(machine.dos, path);
  IsDirectoryEntry(machine.dos, path);
  const std::string current = CurrentDirectory(machine.dos);
  FUZZ_CHECK(current.size() >= 3 && current.back() == '\\');
  FUZZ_CHECK(machine.dos.GetDefaultDrive() == 2);

  FUZZ_CHECK(machine.dos.ChangeDirectory("C:\\") == dos::errNone);
  return 0;
}
