// Finds what a host name stands for, one link at a time, each step relative
// to a folder opened on the way: no path is ever longer than the name or a
// link's text, so a file whose full path passes PATH_MAX is still found
// (realpath() gives up there).
#pragma once
#include <sys/stat.h>

#include <string>

#include "dos/host_descriptor.h"

namespace dos {

struct HostEntry {
  Descriptor folder;  // the folder that holds the entry, opened with O_PATH
  std::string name;   // the entry in that folder
  bool exists = false;
  struct stat st {};  // the entry itself (lstat), when it exists
  // A link of /proc (/proc/self/fd/1, reached also from /dev/stdout): it
  // stands for what the kernel holds, not for its text, so it is not
  // followed; open it to reach that.
  bool kernelLink = false;
};

// Follows the links of hostPath to the entry they end at, which is then no
// link (but for a kernel link) or does not exist. False, with *error in
// words, on a missing or unreadable folder, a link to nothing ("a link to a
// file that does not exist"), a loop or more than 40 links.
[[nodiscard]] bool FindHostEntry(const std::string& hostPath, HostEntry& entry, std::string* error);

}  // namespace dos
