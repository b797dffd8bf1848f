/*
 * Reads the process folder to learn which terminals the user's sessions run on.
 * ReadSessionTerminals puts each numbered folder's stat line through ParseProcessStat and goes on
 * to status, for the real uid, only when the process is a session leader with a terminal.
 * Processes may end at any moment, so a file that cannot be read or parsed drops that process, not
 * the whole scan.
 */
#include "protocol/session_terminals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace protocol {

namespace {

bool IsNumber(const char* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// A small /proc file whole; these are read in one go by the kernel.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[1024];
  ssize_t n;
  // An interrupted read goes round again and appends nothing. The loop ends with n at 0 for the
  // end of the file or below 0 for a real error; after an error the part already read is dropped.
  while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(fd);
  if (n < 0) return std::nullopt;
  return text;
}

// The next space-separated field of text, taken off its front.
std::string_view NextField(std::string_view& text) {
  // Only spaces are skipped, so a newline at the front gives an empty field, which the caller
  // takes as a missing one.
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const size_t end = std::min(text.find_first_of(" \n"), text.size());
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end);
  return field;
}

template <typename Number>
bool ParseNumber(std::string_view field, Number& value) {
  // from_chars stops at the first character that does not fit, so comparing end refuses "12x"; a
  // number too large for the type comes back as a fault.
  const auto [end, fault] = std::from_chars(field.data(), field.data() + field.size(), value);
  return fault == std::errc() && end == field.data() + field.size() && !field.empty();
}

// The real uid from /proc/PID/status ("Uid:\treal\teffective\t…").
std::optional<uid_t> RealUid(const std::string& status) {
  const size_t at = status.find("\nUid:");
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(status).substr(at + 5);
  const size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(start);
  const std::string_view field = rest.substr(0, rest.find_first_of(" \t\n"));
  uid_t uid = 0;
  if (!ParseNumber(field, uid)) return std::nullopt;
  return uid;
}

}  // namespace

// The last ')' ends the name, whatever the name holds: "42 (a) b) S 1 42 42 34817" gives pid 42,
// session 42 and tty_nr 34817, which is major 136, minor 1.
std::optional<ProcessStat> ParseProcessStat(std::string_view line) {
  const size_t open = line.find(" (");
  const size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  ProcessStat stat;
  if (!ParseNumber(line.substr(0, open), stat.pid)) return std::nullopt;
  // After the name: state, ppid, pgrp, session, tty_nr.
  std::string_view rest = line.substr(close + 1);
  const std::string_view state = NextField(rest), parent = NextField(rest), group = NextField(rest);
  unsigned long ttyNr = 0;
  if (state.empty() || parent.empty() || group.empty() || !ParseNumber(NextField(rest), stat.session) ||
      !ParseNumber(NextField(rest), ttyNr))
    return std::nullopt;
  stat.terminal = DeviceOfTtyNr(ttyNr);
  return stat;
}

dev_t DeviceOfTtyNr(unsigned long ttyNr) {
  if (ttyNr == 0) return 0;
  const unsigned major = (ttyNr >> 8) & 0xfff;
  // Shifting by 12 moves bits 20..31 down to 8..19, just above the low byte: 0x108805 gives major
  // 0x88 and minor 0x100 | 0x05, that is 261.
  const unsigned minor = (ttyNr & 0xff) | ((ttyNr >> 12) & 0xfff00);
  return makedev(major, minor);
}

bool ReadSessionTerminals(uid_t user, SessionTerminals& found, std::string* error, const char* proc) {
  found = {};
  DIR* dir = opendir(proc);
  if (!dir) {
    if (error) *error = std::string("cannot read ") + proc + ": " + std::strerror(errno);
    return false;
  }
  if (const std::optional<std::string> line = ReadSmallFile(std::string(proc) + "/self/stat"))
    if (const std::optional<ProcessStat> stat = ParseProcessStat(*line)) found.own = stat->terminal;
  while (const dirent* entry = readdir(dir)) {
    if (!IsNumber(entry->d_name)) continue;
    const std::string folder = std::string(proc) + "/" + entry->d_name;
    const std::optional<std::string> line = ReadSmallFile(folder + "/stat");
    if (!line) continue;  // ended meanwhile
    const std::optional<ProcessStat> stat = ParseProcessStat(*line);
    if (!stat) continue;
    if (stat->pid != stat->session || stat->terminal == 0) continue;
    const std::optional<std::string> status = ReadSmallFile(folder + "/status");
    // An empty RealUid compares unequal to any user, so a status without a readable uid is passed
    // over.
    if (!status || RealUid(*status) != user) continue;
    if (std::find(found.terminals.begin(), found.terminals.end(), stat->terminal) == found.terminals.end())
      found.terminals.push_back(stat->terminal);
  }
  closedir(dir);
  return true;
}

}  // namespace protocol
