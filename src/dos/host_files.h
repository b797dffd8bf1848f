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
//   - links are followed one at a time (dos::FindHostEntry): the file they
//     end at is the one replaced, never a link itself;
//   - a replaced file keeps its owner, group, mode and extended attributes
//     (its ACLs among them); a new one gets what creat() would give it;
//   - a file with more than one name (a hard link), or one whose owner or
//     attributes the new file could not be given, keeps its identity: the
//     new bytes are written into it, after the room for them is reserved,
//     so that a full disk fails before an old byte is touched;
//   - the new file is written unnamed (O_TMPFILE) where the file system
//     allows it, so no name of it exists until it is complete; signals wait
//     until the file system is consistent, and only SIGKILL, in the instant
//     between naming a complete replacement and renaming it into place, can
//     leave one behind (as .kelvaro-save-XXXXXX). Where the file system
//     has no unnamed files, the named temporary exists for the whole save.
// With mayReplace false an existing file is refused ("exists; use --force"),
// also one that appears during the save: the new name is made in one step
// that fails where the name exists. Anything but a regular file is refused
// ("not a regular file").
[[nodiscard]] bool ReplaceHostFile(const std::string& hostPath, std::string_view bytes, bool mayReplace,
                                   std::string* error);

// As ReplaceHostFile, for an output the user names: but a character device
// (/dev/null, a terminal) or an open descriptor (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N) is written into, never replaced, and needs no
// mayReplace. One of this process's own descriptors is written through
// itself, at its offset and with its flags ("-o /dev/stdout >> log"
// appends, "> log" writes the truncated file); another process's is opened
// for appending. A block device is refused, and so is a terminal for binary
// bytes ("a terminal, and the output is binary").
[[nodiscard]] bool WriteHostOutput(const std::string& hostPath, std::string_view bytes, bool binary, bool mayReplace,
                                   std::string* error);

// The words for the two refusals of ReadRegularFile that callers tell apart.
inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kTooLarge = "too large";

// The words ReadRegularFile and ReplaceHostFile use for an errno value.
std::string DescribeHostError(int errnoValue);

}  // namespace dos
