// Whether a program that ran in a ProgramInPty gave the terminal back as it
// found it: the alternate screen left, the modes it set undone, nothing but
// palette changes after that, and the pty's settings as before the start.
// Call after WaitForExit.
#pragma once
#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "support/program_in_pty.h"

namespace testing_support {

// What is left of `bytes` once every palette set and reset is taken out.
inline std::string WithoutPaletteChanges(std::string bytes) {
  for (const char* start : {"\x1b]4;", "\x1b]104"}) {
    for (size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start)) {
      const size_t st = bytes.find("\x1b\\", at);
      const size_t bel = bytes.find('\x07', at);
      const size_t stop = std::min(st == std::string::npos ? bytes.size() : st + 2,
                                   bel == std::string::npos ? bytes.size() : bel + 1);
      bytes.erase(at, stop - at);
    }
  }
  return bytes;
}

inline bool SameTerminalMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

// What may follow the restore besides palette changes: nothing, or the
// pty's echo of keys typed after the program had put cooked mode back (the
// echo shows ESC as "^[", so no escape sequence of the program's can hide
// in it).
enum class AfterRestore { Nothing, EchoOfLateInput };

inline void ExpectTerminalPutBack(const ProgramInPty& program, AfterRestore after = AfterRestore::Nothing) {
  const std::string out = program.Output();
  const size_t entered = out.rfind("\x1b[?1049h");
  const size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(entered, std::string::npos) << "the alternate screen was never entered";
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  ASSERT_GT(left, entered) << "the alternate screen was entered again after leaving it";
  const size_t restoreAt = out.rfind("\x1b[?1006l");
  ASSERT_NE(restoreAt, std::string::npos) << "the SGR mouse mode was never switched off";
  const std::string restore = out.substr(restoreAt);
  for (const char* mode : {"\x1b[?1002l", "\x1b[?1000l", "\x1b[?2004l", "\x1b[?1036l", "\x1b[?7h", "\x1b[?25h", "\x1b[0m"})
    EXPECT_NE(restore.find(mode), std::string::npos) << "the restore misses " << mode + 1;
  const std::string tail = WithoutPaletteChanges(out.substr(left + 8));
  if (after == AfterRestore::Nothing) {
    EXPECT_EQ(tail, "") << "output after the restore";
  } else {
    EXPECT_EQ(tail.find('\x1b'), std::string::npos) << "an escape sequence after the restore";
  }
  const auto mode = program.ModeAtExit();
  ASSERT_TRUE(mode) << "the pty's settings at the end are unknown";
  EXPECT_TRUE(SameTerminalMode(*mode, program.ModeAtStart())) << "the pty's settings were not put back";
}

}  // namespace testing_support
