/*
 * Turns a host stat result into DOS attributes, time and size. InfoFromStat takes the type bit
 * from the file mode, asks WriteAccess whether to add the read-only bit, and gets the time from a
 * DosTimePacker. A caller that passes its own packer keeps the last packed time from one entry to
 * the next.
 */
#include "dos/dos_entry_info.h"

#include <unistd.h>

#include <algorithm>

#include "dos/dos.h"

namespace dos {

uint32_t PackDosTime(std::time_t hostTime) {
  struct tm local {};
  if (localtime_r(&hostTime, &local) == nullptr) return (1u << 5 | 1u) << 16;  // 1980-01-01
  const int year = local.tm_year + 1900;
  if (year < 1980) return (1u << 5 | 1u) << 16;
  // The year field has 7 bits, so 1980 + 127 = 2107 is the last year it can hold.
  if (year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  // tm_mon counts from 0, DOS months from 1: 5 March 1990 gives 10 << 9 | 3 << 5 | 5 = 5221.
  const uint32_t date = static_cast<uint32_t>(year - 1980) << 9 | static_cast<uint32_t>(local.tm_mon + 1) << 5 |
                        static_cast<uint32_t>(local.tm_mday);
  // A leap second (tm_sec 60) still fits the 5-bit field as 30.
  const uint32_t clock = static_cast<uint32_t>(local.tm_hour) << 11 | static_cast<uint32_t>(local.tm_min) << 5 |
                         static_cast<uint32_t>(std::min(local.tm_sec, 59) / 2);
  return date << 16 | clock;
}

uint32_t DosTimePacker::Pack(std::time_t hostTime) {
  // any_ is needed because 0, the initial last_, is itself a possible time.
  if (!any_ || hostTime != last_) {
    packed_ = PackDosTime(hostTime);
    last_ = hostTime;
    any_ = true;
  }
  return packed_;
}

WriteAccess::WriteAccess() : user_(geteuid()), group_(getegid()) {
  // A size of 0 only asks for the count; if the second call fails, the list ends up empty.
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    groups_.resize(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups_.data());
    groups_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
}

bool WriteAccess::MayWrite(const struct stat& st) const {
  if (user_ == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // The first class that applies decides alone: the owner of a 0466 file may not write it, though
  // others may.
  if (st.st_uid == user_) return (st.st_mode & S_IWUSR) != 0;
  const bool inGroup = st.st_gid == group_ || std::find(groups_.begin(), groups_.end(), st.st_gid) != groups_.end();
  if (inGroup) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

EntryInfo InfoFromStat(const struct stat& st, bool hidden, const WriteAccess& access) {
  DosTimePacker times;
  return InfoFromStat(st, hidden, access, times);
}

EntryInfo InfoFromStat(const struct stat& st, bool hidden, const WriteAccess& access, DosTimePacker& times) {
  EntryInfo info;
  info.time = times.Pack(st.st_mtime);
  if (S_ISDIR(st.st_mode)) {
    info.attr = faDirectory;
  } else if (S_ISREG(st.st_mode)) {
    info.attr = faArchive;
    // Negative sizes become 0 before the unsigned cast, which would make them huge.
    const auto bytes = static_cast<unsigned long long>(std::max<off_t>(st.st_size, 0));
    info.size = static_cast<uint32_t>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull));
  } else {
    info.attr = faSystem;
  }
  if (!access.MayWrite(st)) info.attr |= faReadOnly;
  if (hidden) info.attr |= faHidden;
  return info;
}

}  // namespace dos
