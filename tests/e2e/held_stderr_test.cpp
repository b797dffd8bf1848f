// The built editor in a pseudo-terminal: what reaches its standard error
// while the screen is taken (a sanitizer report, a library warning) is not
// lost with the alternate screen but comes out after the restore.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TempDir;

const std::vector<std::string> kFirstFrame = {" Kelvaro ", " Restore Pal      "};
constexpr const char* kMessage = "kelvaro-test: written to stderr during the session\n";

struct EndCase {
  const char* name;
  int signal;  // 0: Alt+X
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class HeldStderr : public ::testing::TestWithParam<EndCase> {};

TEST_P(HeldStderr, WhatWentToStderrDuringTheSessionComesOutAtTheEnd) {
  TempDir dir;
  ProgramOptions options;
  options.drive = dir.Path();
  ProgramInPty program(options);
  ASSERT_TRUE(program.WaitForOutput(kFirstFrame, 3s));

  // Written through the program's own fd 2, as if the program wrote it.
  const std::string fd2 = "/proc/" + std::to_string(program.Pid()) + "/fd/2";
  struct stat held {};
  ASSERT_EQ(stat(fd2.c_str(), &held), 0) << std::strerror(errno);
  EXPECT_TRUE(S_ISREG(held.st_mode)) << "standard error is not held while the screen is taken";
  const int fd = open(fd2.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const ssize_t n = write(fd, kMessage, std::strlen(kMessage));
  close(fd);
  ASSERT_EQ(n, static_cast<ssize_t>(std::strlen(kMessage)));

  if (GetParam().signal != 0) {
    ASSERT_TRUE(program.Signal(GetParam().signal));
  } else {
    ASSERT_TRUE(program.SendKeys("\x1bx"));
  }
  const ProgramExit end = program.WaitForExit();
  ASSERT_FALSE(end.timedOut);
  if (GetParam().signal != 0) {
    EXPECT_EQ(end.signal, GetParam().signal);
  } else {
    EXPECT_EQ(end.code, 0);
  }
  EXPECT_EQ(program.Stderr(), kMessage);
  EXPECT_EQ(program.Output().find("kelvaro-test"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ends, HeldStderr, ::testing::Values(EndCase{"AltX", 0}, EndCase{"Sigterm", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
