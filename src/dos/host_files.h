// Whole-file reads and replacements on the host, for every file the program
// reads or writes by name: the palette loads, the one-argument mode, the
// saves and the option commands share them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

// Reads a whole regular file of at most maxBytes. The name is opened without
// blocking and without becoming the controlling terminal, and the opened
// descriptor is what is checked, so a FIFO or a device put in the file's
// place at any moment is refused ("not a regular file") instead of waited
// on. A larger file is refused ("too large"). On failure *error says what
// went wrong in words ("not found", "permission denied", ...).
[[nodiscard]] bool ReadRegularFile(const std::string& hostPath, std::size_t maxBytes, std::string* contents,
                                   std::string* error);

// Writes bytes as the whole file at hostPath, so that the file is always
// either the old one or the complete new one and stays the user's file:
//   - a link is followed: the file it names is the one replaced;
//   - a replaced file keeps its owner, group and mode; a new one gets what
//     creat() would give it;
//   - a file with more than one name (a hard link), or one whose owner the
//     new file could not be given, keeps its identity: the new bytes are
//     written into it once they are complete on disk beside it;
//   - no temporary file is left behind, also when a signal ends the program
//     during the save (signals wait until the file system is consistent).
// With mayReplace false an existing file is refused ("exists; use --force");
// anything but a regular file is refused ("not a regular file").
[[nodiscard]] bool ReplaceHostFile(const std::string& hostPath, std::string_view bytes, bool mayReplace,
                                   std::string* error);

// The words for the two refusals of ReadRegularFile that callers tell apart.
inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kTooLarge = "too large";

// The words ReadRegularFile and ReplaceHostFile use for an errno value.
std::string DescribeHostError(int errnoValue);

}  // namespace dos
