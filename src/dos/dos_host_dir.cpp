#include "dos/dos_host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dos/dos_names.h"
#include "terminal/ascii_case.h"

namespace dos {

namespace {

// The first eight bytes of a name as one number whose order is the bytes'
// order; a name shorter than eight is padded with zeros, which no name
// holds, so a prefix still comes first.
uint64_t OrderKey(const std::string& name) {
  uint64_t key = 0;
  const std::size_t n = std::min<std::size_t>(name.size(), 8);
  for (std::size_t i = 0; i < 8; ++i) key = key << 8 | (i < n ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

// Byte order, as std::sort on the strings gives it, but most comparisons
// are of one number instead of a call to compare memory.
void SortByteOrder(std::vector<std::string>& names) {
  struct Keyed {
    uint64_t key;
    uint32_t index;
  };
  std::vector<Keyed> keyed(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keyed[i] = {OrderKey(names[i]), static_cast<uint32_t>(i)};
  std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return names[a.index] < names[b.index];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(names[k.index]));
  names = std::move(sorted);
}

int ReadNames(DIR* dir, DirectoryNames& names) {
  names.hostNames.clear();
  names.shortNames.clear();
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names.hostNames.emplace_back(name);
  }
  const int failure = errno;
  if (failure != 0) {
    names.hostNames.clear();
    return failure;
  }
  SortByteOrder(names.hostNames);
  names.shortNames = AssignShortNames(names.hostNames);
  return 0;
}

// An upper-case 8.3 name that exists as it is shows as itself: in byte order
// it precedes its case variants, and aliases never take such a name.
bool IsOwnShortName(const std::string& name) { return UpperAscii(name) == name && IsValidShortName(name); }

Lookup FailureKind(int failure) {
  return (failure == ENOENT || failure == ENOTDIR) ? Lookup::NoFolder : Lookup::Unreadable;
}

// name upper-cased equals upper (already upper case), without a copy.
bool UpperEquals(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (term::AsciiUpper(name[i]) != upper[i]) return false;
  }
  return true;
}

// Calls visit with every entry name of hostDir but "." and ".."; 0 or the
// errno that stopped the reading. One pass, nothing stored, nothing sorted.
template <typename Visit>
int ScanNames(const std::string& hostDir, Visit visit) {
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return errno;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name);
  }
  const int failure = errno;
  closedir(dir);
  return failure;
}

// The smaller of a candidate so far and a new name, in byte order.
void KeepSmallest(std::string& best, bool& found, std::string_view name) {
  if (!found || name < std::string_view(best)) best.assign(name);
  found = true;
}

}  // namespace

int ReadDirectoryNames(const std::string& hostDir, DirectoryNames& names) {
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return errno;
  const int result = ReadNames(dir, names);
  closedir(dir);
  return result;
}

int ReadDirectoryNames(int dirFd, DirectoryNames& names) {
  const int own = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return errno;
  DIR* dir = fdopendir(own);
  if (dir == nullptr) {
    const int failure = errno;
    close(own);
    return failure;
  }
  const int result = ReadNames(dir, names);
  closedir(dir);
  return result;
}

std::size_t FindInNames(const DirectoryNames& names, const std::string& component) {
  const std::string upper = UpperAscii(component);
  std::string key = upper;
  if (key.size() > 1 && key.back() == '.' && key.find_first_not_of('.') != std::string::npos) key.pop_back();
  const std::size_t count = names.hostNames.size();
  for (std::size_t i = 0; i < count; ++i)
    if (names.shortNames[i] == key) return i;
  for (std::size_t i = 0; i < count; ++i)
    if (names.hostNames[i] == component) return i;
  for (std::size_t i = 0; i < count; ++i)
    if (UpperAscii(names.hostNames[i]) == upper) return i;
  return count;
}

// The full listing (sorted, every alias assigned) is read only where an
// alias is asked for or must be known; a plain 8.3 name is settled in one
// unsorted pass. A name shows as itself upper-cased exactly when it is a
// valid 8.3 name and no name before it in byte order upper-cases the same;
// an alias always holds a '~', so a key without one can only be a plain
// name.
Lookup LookUpEntry(const std::string& hostDir, const std::string& component, PathComponent& found) {
  struct stat st {};
  if (IsOwnShortName(component) && stat(JoinHostPath(hostDir, component).c_str(), &st) == 0) {
    found = {component, component};
    return Lookup::Found;
  }
  const std::string upper = UpperAscii(component);
  std::string key = upper;
  if (key.size() > 1 && key.back() == '.' && key.find_first_not_of('.') != std::string::npos) key.pop_back();

  if (key.find('~') == std::string::npos) {
    const bool plainKey = IsValidShortName(key);
    std::string byShortName, otherwise;
    bool haveShortName = false, haveOther = false;
    const int failure = ScanNames(hostDir, [&](std::string_view name) {
      if (plainKey && UpperEquals(name, key)) KeepSmallest(byShortName, haveShortName, name);
      if (name == component || UpperEquals(name, upper)) KeepSmallest(otherwise, haveOther, name);
    });
    if (failure != 0) return FailureKind(failure);
    if (haveShortName) {
      found = {std::move(byShortName), std::move(key)};
      return Lookup::Found;
    }
    if (!haveOther) return Lookup::Missing;
    // Found by host name: its DOS name may be an alias, which only the
    // whole listing gives.
  }

  DirectoryNames names;
  if (const int failure = ReadDirectoryNames(hostDir, names); failure != 0) return FailureKind(failure);

  const std::size_t match = FindInNames(names, component);
  if (match == names.hostNames.size()) return Lookup::Missing;
  found = {names.hostNames[match], names.shortNames[match]};
  return Lookup::Found;
}

Lookup ShortNameOf(const std::string& hostDir, const std::string& hostName, std::string& shortName) {
  if (IsOwnShortName(hostName)) {
    shortName = hostName;
    return Lookup::Found;
  }
  std::string upper = UpperAscii(hostName);
  if (IsValidShortName(upper)) {
    bool exists = false, clash = false;
    const int failure = ScanNames(hostDir, [&](std::string_view name) {
      if (name == hostName)
        exists = true;
      else if (name < std::string_view(hostName) && UpperEquals(name, upper))
        clash = true;
    });
    if (failure != 0) return FailureKind(failure);
    if (!exists) return Lookup::Missing;
    if (!clash) {
      shortName = std::move(upper);
      return Lookup::Found;
    }
  }
  DirectoryNames names;
  if (const int failure = ReadDirectoryNames(hostDir, names); failure != 0) return FailureKind(failure);
  const auto at = std::lower_bound(names.hostNames.begin(), names.hostNames.end(), hostName);
  if (at == names.hostNames.end() || *at != hostName) return Lookup::Missing;
  shortName = names.shortNames[static_cast<std::size_t>(at - names.hostNames.begin())];
  return Lookup::Found;
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace dos
