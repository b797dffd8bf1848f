// The user's other terminals: every pseudo-terminal of the real user but
// the caller's own, for sending a palette to all of them at once.
#pragma once
#include <string>
#include <string_view>

namespace protocol {

struct OtherTerminalsResult {
  int reached = 0;  // written whole
  int missed = 0;   // found but not written (gone, full, refused)
};

// Writes bytes to each /dev/pts/N that is a character device owned by the
// real user, except ownTerminalFd's and the caller's controlling terminal. Each is opened without following a
// link, without blocking and without becoming the controlling terminal, and
// checked again through the opened descriptor, so a name swapped meanwhile
// is not written to. A terminal that cannot take the bytes at once is
// missed, never waited for. False, with *error, when /dev/pts cannot be read.
[[nodiscard]] bool WriteToOtherTerminals(std::string_view bytes, int ownTerminalFd, OtherTerminalsResult& result,
                                         std::string* error, const char* folder = "/dev/pts");

}  // namespace protocol
