// Host directories as DOS sees them: their names with the 8.3 names they
// show as, and the lookup of a DOS path component among them.
#pragma once
#include <string>
#include <vector>

namespace dos {

// One step of a resolved path: the host entry and the DOS name it shows as.
struct PathComponent {
  std::string hostName;
  std::string shortName;
};

// A directory's entries without "." and "..", in host-name byte order, with
// their DOS names (parallel vectors).
struct DirectoryNames {
  std::vector<std::string> hostNames;
  std::vector<std::string> shortNames;
};

// Both return 0 or the errno that stopped the reading.
int ReadDirectoryNames(const std::string& hostDir, DirectoryNames& names);
int ReadDirectoryNames(int dirFd, DirectoryNames& names);  // dirFd stays open

enum class Lookup {
  Found,
  Missing,     // the folder has no such entry
  NoFolder,    // the folder itself does not exist or is no directory
  Unreadable,  // the folder cannot be read
};

// The index of the entry a DOS path component names (see LookUpEntry), or
// names.hostNames.size() when none does.
std::size_t FindInNames(const DirectoryNames& names, const std::string& component);

// The entry of hostDir that a DOS path component names: the entry whose DOS
// name it is (case-insensitive, a trailing dot ignored), else the entry with
// exactly this host name, else the first whose host name equals it ignoring
// case. So SOLARI~1.PAL, solarized-dark.pal and Solarized-Dark.PAL all reach
// the host file solarized-dark.pal.
Lookup LookUpEntry(const std::string& hostDir, const std::string& component, PathComponent& found);

// The DOS name a host entry of hostDir shows as.
Lookup ShortNameOf(const std::string& hostDir, const std::string& hostName, std::string& shortName);

std::string JoinHostPath(const std::string& dir, const std::string& name);

}  // namespace dos
