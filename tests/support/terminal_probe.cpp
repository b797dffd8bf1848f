// Asks the terminal it runs in what a user's shell would see of it, for the
// real-terminal tests: the palette entry by entry, the private modes by
// DECRQM, the bytes one key sends, and what its sixteen colours look like.
//
//   terminal_probe PREFIX
//
// writes PREFIX.palette (one line per entry: the index, a tab, the reply
// with its control bytes as \xHH), PREFIX.dynamic (the answers to OSC 10,
// 11, 12, 17 and 19, asked with ST as the program asks them, the same way),
// PREFIX.modes (the DECRQM replies, the same way) and PREFIX.keys (the bytes of the first key pressed after
// PREFIX.keys-ready appears). Then it fills the screen with sixteen bands,
// ANSI colour k in columns 5k .. 5k+4, creates PREFIX.bands-ready and waits
// for Return. A reply that never comes is left out: a bounded wait, ended
// early by the DA1 answer that follows every query.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int tty = -1;

bool WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(tty, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Bytes that arrive within `ms`; empty at the deadline.
std::string ReadSome(int ms) {
  pollfd p{tty, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return "";
  char buf[4096];
  const ssize_t n = read(tty, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Where a DA1 answer, CSI ? digits-and-semicolons c, ends in `in`; npos
// when none is complete.
size_t EndOfDa1(const std::string& in) {
  for (size_t at = in.find("\x1b[?"); at != std::string::npos; at = in.find("\x1b[?", at + 1)) {
    size_t i = at + 3;
    while (i < in.size() && (std::isdigit(static_cast<unsigned char>(in[i])) || in[i] == ';')) ++i;
    if (i < in.size() && in[i] == 'c') return i + 1;
  }
  return std::string::npos;
}

// Sends `query` and DA1, and returns what came before the DA1 answer.
std::string Ask(const std::string& query) {
  if (!WriteAll(query + "\x1b[c")) return "";
  std::string in;
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < end) {
    in += ReadSome(50);
    const size_t da1 = EndOfDa1(in);
    if (da1 != std::string::npos) {
      // The DA1 answer itself is left out.
      const size_t start = in.rfind("\x1b[?", da1 - 1);
      return in.substr(0, start);
    }
  }
  return in;
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Touch(const std::string& path) { return static_cast<bool>(std::ofstream(path)); }

// The first key's bytes: whatever arrives until the line has been quiet a
// moment after the first byte.
std::string OneKey() {
  std::string key = ReadSome(20000);
  if (key.empty()) return key;
  for (std::string more; !(more = ReadSome(300)).empty();) key += more;
  return key;
}

std::string Bands() {
  std::string out = "\x1b[0m\x1b[H";
  for (int row = 0; row < 25; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int k = 0; k < 16; ++k) out += "\x1b[" + std::to_string(k < 8 ? 40 + k : 100 + k - 8) + "m     ";
  }
  return out + "\x1b[0m";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_probe PREFIX\n");
    return 2;
  }
  const std::string prefix = argv[1];
  tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  termios saved{};
  if (tty < 0 || tcgetattr(tty, &saved) != 0) {
    std::fprintf(stderr, "terminal_probe: no terminal: %s\n", std::strerror(errno));
    return 1;
  }
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(tty, TCSAFLUSH, &raw);
  WriteAll("\x1b[0m\x1b[H\x1b[2J");

  std::ofstream palette(prefix + ".palette");
  for (int n = 0; n < 16; ++n) palette << n << '\t' << Escaped(Ask("\x1b]4;" + std::to_string(n) + ";?\x07")) << '\n';
  palette.close();

  // Each answer names its colour, so all five are asked at once. GNU screen
  // passes OSC 11 on but answers DA1 itself: the outer terminal's answer
  // comes after, and a short wait takes it in too.
  std::string dynamic;
  for (int n : {10, 11, 12, 17, 19}) dynamic += "\x1b]" + std::to_string(n) + ";?\x1b\\";
  std::string answers = Ask(dynamic);
  for (const auto end = Clock::now() + std::chrono::milliseconds(300); Clock::now() < end;) answers += ReadSome(50);
  std::ofstream(prefix + ".dynamic") << Escaped(answers) << '\n';

  std::string modes;
  for (int mode : {1000, 1002, 1003, 1004, 1006, 2004, 1049, 25, 7, 1036})
    modes += "\x1b[?" + std::to_string(mode) + "$p";
  std::ofstream(prefix + ".modes") << Escaped(Ask(modes)) << '\n';

  Touch(prefix + ".keys-ready");
  std::ofstream(prefix + ".keys") << Escaped(OneKey()) << '\n';

  WriteAll(Bands());
  Touch(prefix + ".bands-ready");
  for (const auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;)
    if (ReadSome(100).find('\r') != std::string::npos) break;

  WriteAll("\x1b[0m\x1b[H\x1b[2J");
  tcsetattr(tty, TCSAFLUSH, &saved);
  return 0;
}
