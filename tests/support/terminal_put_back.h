// Whether a program that ran in a ProgramInPty gave the terminal back as it
// found it: the alternate screen left, the modes it set undone, nothing but
// palette changes after that, and the pty's settings as before the start.
// Call after WaitForExit.
#pragma once
#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/program_in_pty.h"
#include "support/terminal_model.h"

namespace testing_support {

// What a terminal took from `bytes` besides palette sets and resets (passed
// through GNU screen or not), listed for a failure message; with
// `textAllowed` text of any bytes but ESC is let pass too.
inline std::vector<std::string> BesidesPaletteChanges(std::string_view bytes, bool textAllowed) {
  TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  std::vector<std::string> found = terminal.errors;
  const std::string& unfinished = terminal.Unfinished();
  if (!unfinished.empty() && (unfinished[0] == '\x1b' || !textAllowed)) found.push_back("an unfinished sequence");
  for (int k = 0; k < static_cast<int>(Taken::kCount); ++k) {
    const auto kind = static_cast<Taken>(k);
    // The dynamic colours (OSC 10 .. 19) are put back as the palette is.
    const bool palette = kind == Taken::PaletteSet || kind == Taken::PaletteReset || kind == Taken::Passthrough ||
                         kind == Taken::DynamicSet || kind == Taken::DynamicReset;
    const bool text = kind == Taken::ControlByte || kind == Taken::MalformedText;
    if (!palette && !(textAllowed && text) && terminal.Count(kind) > 0) found.push_back(NameOf(kind));
  }
  if (!textAllowed && !terminal.WrittenCells().empty()) found.push_back("text");
  return found;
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
  for (const char* mode :
       {"\x1b[?1002l", "\x1b[?1000l", "\x1b[?2004l", "\x1b[?1036l", "\x1b[?7h", "\x1b[?25h", "\x1b[0m"})
    EXPECT_NE(restore.find(mode), std::string::npos) << "the restore misses " << mode + 1;
  const std::string tail = out.substr(left + 8);
  EXPECT_EQ(BesidesPaletteChanges(tail, after == AfterRestore::EchoOfLateInput), std::vector<std::string>{})
      << "output after the restore";
  const auto mode = program.ModeAtExit();
  ASSERT_TRUE(mode) << "the pty's settings at the end are unknown";
  EXPECT_TRUE(SameTerminalMode(*mode, program.ModeAtStart())) << "the pty's settings were not put back";
}

}  // namespace testing_support
