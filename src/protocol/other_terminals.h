// The user's other terminals: the pseudo-terminal of each other session of
// the real user, for sending a palette to all of them at once.
#pragma once
#include <string>
#include <vector>

namespace protocol {

// Linux counts a pty's room for output in 256-byte units, so a write of at
// most this many bytes is taken whole or refused; a longer one that does not
// fit is cut wherever the room ends.
constexpr size_t kWholeWrite = 256;

enum class TerminalWrite {
  Whole,   // every sequence went
  Full,    // no room for them all: the sequences it took went whole
  Failed,  // it cannot be written to (closed meanwhile, refused)
};

// Writes the sequences to fd without waiting: as many whole ones as fit in
// each write of at most kWholeWrite bytes, stopping at the first write that
// is refused. Failed sets *why.
TerminalWrite WriteWholeSequences(int fd, const std::vector<std::string>& sequences, std::string* why);

struct OtherTerminalsResult {
  int reached = 0;          // took every sequence
  int full = 0;             // missed: its output has no room for them all
  int failed = 0;           // missed: it cannot be opened or written to
  std::string failure;      // why the first of those failed
  int noSession = 0;        // the user's but no session's terminal: left alone
  std::string unreachable;  // why none could be looked for; empty when they were
};

// Where the terminals and the processes are found.
struct TerminalPlaces {
  const char* pts = "/dev/pts";
  const char* proc = "/proc";
};

// Sends the sequences to each /dev/pts/N that is a character device owned
// by the real user and the controlling terminal of one of the user's
// sessions, except ownTerminalFd's and the caller's controlling terminal.
// Each is opened without following a link, without blocking and without
// becoming the controlling terminal, and checked again through the opened
// descriptor, so a name swapped meanwhile is not written to. A terminal
// that cannot take the sequences at once is missed, never waited for.
void WriteToOtherTerminals(const std::vector<std::string>& sequences, int ownTerminalFd, OtherTerminalsResult& result,
                           const TerminalPlaces& places = {});

// Every other terminal found took every sequence.
bool ReachedAll(const OtherTerminalsResult& result);

// What became of the others, to follow "applied to this terminal": " and 2
// other terminals; 1 other terminal missed: its output is full".
std::string DescribeOtherTerminals(const OtherTerminalsResult& result);

}  // namespace protocol
