/*
 * Sends one set of escape sequences to the pseudo-terminals of the user's other sessions and
 * counts how they fared. WriteToOtherTerminals collects the session terminals from the process
 * folder, then walks the terminal folder, filters entries by name, owner and device, opens what is
 * left and checks it again. WriteWholeSequences packs the sequences into writes small enough not
 * to be cut. ReachedAll and DescribeOtherTerminals read the resulting counters, but a filled
 * unreachable overrides them.
 */
#include "protocol/other_terminals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "protocol/session_terminals.h"
#include "terminal/visible_text.h"

namespace protocol {

namespace {

// Passes names such as "12" and refuses "ptmx", "." and "..", so only numbered terminals are
// looked at.
bool IsNumber(const char* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// One write of bytes, at most kWholeWrite of them.
TerminalWrite WriteOnce(int fd, const std::string& bytes, std::string* why) {
  ssize_t n;
  do n = write(fd, bytes.data(), bytes.size());
  while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(bytes.size())) return TerminalWrite::Whole;
  // A cut write would leave a sequence open; Linux never cuts one of this
  // size, and where another system does, the output was full all the same.
  if (n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK) return TerminalWrite::Full;
  if (why) *why = std::strerror(errno);
  return TerminalWrite::Failed;
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

TerminalWrite WriteWholeSequences(int fd, const std::vector<std::string>& sequences, std::string* why) {
  std::string pack;
  for (const std::string& sequence : sequences) {
    // Three sequences of 100 bytes go as 200 and then 100, since all three would make 300; exactly
    // 256 still fits. A sequence is never split here, so callers keep each within kWholeWrite.
    if (!pack.empty() && pack.size() + sequence.size() > kWholeWrite) {
      if (const TerminalWrite done = WriteOnce(fd, pack, why); done != TerminalWrite::Whole) return done;
      pack.clear();
    }
    pack += sequence;
  }
  return pack.empty() ? TerminalWrite::Whole : WriteOnce(fd, pack, why);
}

void WriteToOtherTerminals(const std::vector<std::string>& sequences, int ownTerminalFd, OtherTerminalsResult& result,
                           const TerminalPlaces& places) {
  result = {};
  // Checked before anything is opened, so with one oversized sequence no terminal gets just a part
  // of the set.
  for (const std::string& sequence : sequences)
    if (sequence.size() > kWholeWrite) {
      result.unreachable = "a sequence of " + std::to_string(sequence.size()) + " bytes cannot be sent whole";
      return;
    }
  const uid_t user = getuid();
  SessionTerminals sessions;
  if (!ReadSessionTerminals(user, sessions, &result.unreachable, places.proc)) return;
  struct stat own {};
  const bool haveOwn = ownTerminalFd >= 0 && fstat(ownTerminalFd, &own) == 0 && S_ISCHR(own.st_mode);
  DIR* dir = opendir(places.pts);
  if (!dir) {
    result.unreachable = std::string("cannot read ") + places.pts + ": " + std::strerror(errno);
    return;
  }
  // getsid gives -1 on failure, as tcgetsid does; the test for a positive value below keeps two
  // failures from counting as the same session.
  const pid_t ownSession = getsid(0);
  const auto missed = [&result](const std::string& why) {
    if (result.failed++ == 0) result.failure = why;
  };
  while (const dirent* entry = readdir(dir)) {
    if (!IsNumber(entry->d_name)) continue;
    const std::string path = std::string(places.pts) + "/" + entry->d_name;
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISCHR(named.st_mode) || named.st_uid != user) continue;
    if ((haveOwn && named.st_rdev == own.st_rdev) || named.st_rdev == sessions.own) continue;
    if (std::find(sessions.terminals.begin(), sessions.terminals.end(), named.st_rdev) == sessions.terminals.end()) {
      ++result.noSession;
      continue;
    }
    // O_NONBLOCK turns a full output into EAGAIN, which counts as Full, instead of a wait.
    // O_NOCTTY matters when the caller is a session leader without a terminal, which could
    // otherwise acquire this one.
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      missed(std::strerror(errno));
      continue;
    }
    // What was opened must still be that terminal of this user.
    struct stat opened {};
    const bool same = fstat(fd, &opened) == 0 && S_ISCHR(opened.st_mode) && opened.st_uid == user &&
                      opened.st_rdev == named.st_rdev && isatty(fd);
    // The controlling terminal has been written to already; through
    // /dev/tty its device number is not the pts's, its session is ours.
    if (!same || (ownSession > 0 && tcgetsid(fd) == ownSession)) {
      close(fd);
      continue;
    }
    std::string why;
    switch (WriteWholeSequences(fd, sequences, &why)) {
      case TerminalWrite::Whole: ++result.reached; break;
      case TerminalWrite::Full: ++result.full; break;
      case TerminalWrite::Failed: missed(why); break;
    }
    close(fd);
  }
  closedir(dir);
}

// Terminals without a session do not count against this, and neither does having found none at
// all.
bool ReachedAll(const OtherTerminalsResult& result) {
  return result.unreachable.empty() && result.full == 0 && result.failed == 0;
}

// With reached 1, full 1 and failed 2 the text is " and 1 other terminal; 3 other terminals
// missed: 1 with a full output, 2 that cannot be written to: " and then the reason of the first
// failure, the only one kept.
std::string DescribeOtherTerminals(const OtherTerminalsResult& result) {
  if (!result.unreachable.empty()) return "; cannot reach the others: " + term::VisibleText(result.unreachable);
  std::string text = " and " + Count(result.reached, "other terminal", "other terminals");
  if (const int missed = result.full + result.failed; missed > 0) {
    const bool one = missed == 1;
    const std::string failure = term::VisibleText(result.failure);
    text += "; " + Count(missed, "other terminal", "other terminals") + " missed: ";
    if (result.failed == 0)
      text += one ? "its output is full" : "their output is full";
    else if (result.full == 0)
      text += (one ? "it cannot be written to: " : "they cannot be written to: ") + failure;
    else
      text += std::to_string(result.full) + " with a full output, " + std::to_string(result.failed) +
              " that cannot be written to: " + failure;
  }
  if (result.noSession > 0)
    text +=
        "; " + Count(result.noSession, "terminal of yours runs", "terminals of yours run") + " no session: left alone";
  return text;
}

}  // namespace protocol
