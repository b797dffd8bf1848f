// What DOS says about one host entry: its attribute bits, packed date and
// time, and 32-bit size, taken from the host's stat.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace dos {

// mtime as DOS packs it: local time, date in the high word (year-1980,
// month, day), time in the low word (hour, minute, second/2); clamped to
// 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
uint32_t PackDosTime(std::time_t hostTime);

// PackDosTime that remembers the last second it packed: the entries of one
// folder often share it, and each local time costs a time-zone lookup.
class DosTimePacker {
 public:
  uint32_t Pack(std::time_t hostTime);

 private:
  bool any_ = false;
  std::time_t last_ = 0;
  uint32_t packed_ = 0;
};

// Whether we may write an entry, judged from its mode bits (the bit of the
// owner, group or others class that applies to us). The superuser may write
// nearly anything, so for it a file is read-only when no write bit is set at
// all: DOS's read-only bit protects a file from everyone.
class WriteAccess {
 public:
  WriteAccess();  // takes the process's user and groups
  bool MayWrite(const struct stat& st) const;

 private:
  uid_t user_;
  gid_t group_;
  std::vector<gid_t> groups_;
};

struct EntryInfo {
  uint8_t attr = 0;
  uint32_t time = 0;
  uint32_t size = 0;
};

// Directories: faDirectory, size 0. Regular files: faArchive. Sockets,
// devices, pipes and dangling links: faSystem, so only searches that ask
// for system entries see them. hidden: the host name starts with a dot.
EntryInfo InfoFromStat(const struct stat& st, bool hidden, const WriteAccess& access);
EntryInfo InfoFromStat(const struct stat& st, bool hidden, const WriteAccess& access, DosTimePacker& times);

}  // namespace dos
