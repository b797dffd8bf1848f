// The terminals the real user's sessions run on, as /proc tells them: the
// controlling terminal of each session leader (a process whose pid is its
// session id) whose real user is the given one. A pseudo-terminal that is
// no session's terminal (a pty bridged into a serial console, one a
// program holds open for its own use) is not among them.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// The fields of /proc/PID/stat read here.
struct ProcessStat {
  pid_t pid = 0;
  pid_t session = 0;
  dev_t terminal = 0;  // the controlling terminal; 0 for none
};

// The line of /proc/PID/stat; nothing for one that is not such a line. The
// command name in parentheses may itself hold spaces and parentheses.
std::optional<ProcessStat> ParseProcessStat(std::string_view line);

// /proc's tty_nr as a device number: the major in bits 8..19, the minor in
// bits 0..7 and 20..31.
dev_t DeviceOfTtyNr(unsigned long ttyNr);

struct SessionTerminals {
  std::vector<dev_t> terminals;  // of the user's sessions, each once
  dev_t own = 0;                 // the caller's controlling terminal; 0 for none
};

// False, with *error, when the folder cannot be read; a process that ends
// while it is read is passed over.
[[nodiscard]] bool ReadSessionTerminals(uid_t user, SessionTerminals& found, std::string* error,
                                        const char* proc = "/proc");

}  // namespace protocol
