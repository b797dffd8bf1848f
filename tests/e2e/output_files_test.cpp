// Where -o sends the output of the built program when the name is a device
// or one of its own open descriptors: written into, never replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program_in_pty.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testing_support::CommandResult;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::RunCommand;
using testing_support::TempDir;

// Converts a sixteen-colour kitty theme, color10 being #aaaaaa for instance, and checks where the
// result ends up for different -o names. RunWithOutputOn forks the program with standard output on
// a real file, as the descriptor cases need; other tests use RunCommand, or ProgramInPty when a
// terminal is the target. The descriptor cases first convert without -o and take that output as
// the bytes the file must receive.
std::string KittyTheme() {
  std::string out;
  for (int n = 0; n < 16; ++n) out += "color" + std::to_string(n) + " #" + std::string(6, "0123456789abcdef"[n]) + "\n";
  return out;
}

// Runs the program with standard output on `path`, opened with `flags` as
// a shell's "> path" (O_TRUNC) or ">> path" (O_APPEND) opens it.
CommandResult RunWithOutputOn(const std::vector<std::string>& args, const std::string& path, int flags) {
  int err[2];
  if (pipe(err) != 0) return {};
  // The argv pointers made below point into these strings, so the vector must be complete before
  // they are taken and must outlive the fork. Building both ahead of fork leaves the child with
  // little more than system calls.
  std::vector<std::string> a = {KELVARO_BINARY};
  a.insert(a.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal, so the program can't reach the one the tests were
    // started from.
    setsid();
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    const int in = open("/dev/null", O_RDONLY);
    // _exit and not exit: the child holds copies of the parent's unflushed stdio buffers and must
    // not write them a second time.
    if (out < 0 || in < 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err[1], 2);
    close(in), close(out), close(err[0]), close(err[1]);
    // A pending alarm survives execv. A program that hangs is ended by SIGALRM after ten seconds,
    // unless it handles the signal, and is reported below as -1.
    alarm(10);
    execv(argv[0], argv.data());
    // Reached only when execv failed, since it does not return otherwise.
    _exit(127);
  }
  // The parent must give up its copy of the write end, or the read loop would not see end of file
  // after the child has gone.
  close(err[1]);
  CommandResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(err[0], buffer, sizeof buffer)) > 0) result.err.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  // Waiting comes after the pipe is drained: a child with more to say than the pipe holds would
  // block, and the two would wait for each other.
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Gives 0 when the file can't be examined.
ino_t InodeOf(const std::filesystem::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct DescriptorCase {
  const char* name;
  const char* output;  // the -o name
  int flags;           // how standard output's file is opened
  bool force;
  const char* before;  // in the file before the run
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class OutputOnADescriptor : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(OutputOnADescriptor, IsWrittenThroughItAndTheFileStays) {
  const DescriptorCase& c = GetParam();
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  // The reference run: its standard output is what must arrive in the file.
  const CommandResult plain = RunCommand({"--convert", (dir.Path() / "theme.conf").string(), "--to", "kitty"});
  ASSERT_EQ(plain.code, 0) << plain.err;
  const auto log = dir.Write("app.log", c.before);
  // Taken before the run. Writing a new file and renaming it over the old one would give the right
  // content but another inode.
  const ino_t inode = InodeOf(log);
  std::vector<std::string> args = {"--convert", (dir.Path() / "theme.conf").string(), "--to", "kitty", "-o", c.output};
  if (c.force) args.push_back("--force");
  const CommandResult r = RunWithOutputOn(args, log.string(), c.flags);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const bool appended = c.flags & O_APPEND;
  // With O_APPEND the earlier text must still stand in front; with O_TRUNC the open in the child
  // has already emptied the file, so only the new output is left.
  EXPECT_EQ(dir.Read("app.log"), (appended ? std::string(c.before) : "") + plain.out);
  EXPECT_EQ(InodeOf(log), inode) << "the file is written into, not replaced";
}

// The file exists in every row, yet rows without force must succeed too: going through an open
// descriptor does not count as overwriting.
const DescriptorCase kDescriptorCases[] = {
    {"DevStdoutAppended", "/dev/stdout", O_APPEND, true, "earlier line\n"},
    {"DevStdoutAppendedWithoutForce", "/dev/stdout", O_APPEND, false, "earlier line\n"},
    {"DevStdoutTruncated", "/dev/stdout", O_TRUNC, true, "an old log, longer than anything that replaces it\n"},
    {"DevFdAppended", "/dev/fd/1", O_APPEND, true, "earlier line\n"},
    {"ProcSelfFdTruncated", "/proc/self/fd/1", O_TRUNC, false, "old\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, OutputOnADescriptor, ::testing::ValuesIn(kDescriptorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputOnADevice, DevNullTakesItWithOrWithoutForce) {
  TempDir dir;
  for (const bool force : {false, true}) {
    std::vector<std::string> args = {"--convert", "-", "--to", "kitty", "-o", "/dev/null"};
    if (force) args.push_back("--force");
    const CommandResult r = RunCommand(args, KittyTheme(), dir.Path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
  }
  // Looked at after both runs. A file renamed over the device would be a regular file here, if the
  // tests have the rights to do that.
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still the device";
}

// On Linux every write to /dev/full fails with ENOSPC, so the program has to notice a failed write
// or flush and not merely a failed open.
TEST(OutputOnADevice, AFullDeviceIsAFailure) {
  const CommandResult r = RunCommand({"--convert", "-", "--to", "kitty", "-o", "/dev/full"}, KittyTheme());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("/dev/full: no space left"), std::string::npos) << r.err;
}

// Text is written to a terminal named; a binary palette file is not, as it
// is not to a terminal on standard output.
TEST(OutputOnADevice, TheTerminalIsWrittenTextButNoBinary) {
  TempDir dir;
  dir.Write("theme.conf", KittyTheme());
  for (const char* format : {"kitty", "pal"}) {
    const bool binary = std::string(format) == "pal";
    ProgramOptions options;
    // /dev/tty is the controlling terminal of the process, here the pseudo-terminal, so what is
    // written to it shows in Output() and not in Stdout().
    options.args = {"--convert", (dir.Path() / "theme.conf").string(), "--to", format, "-o", "/dev/tty"};
    ProgramInPty program(options);
    const ProgramExit end = program.WaitForExit();
    ASSERT_TRUE(end.exited) << format;
    EXPECT_EQ(program.Stdout(), "") << format;
    if (binary) {
      EXPECT_EQ(end.code, 2) << format;
      EXPECT_NE(program.Stderr().find("/dev/tty: a terminal, and the output is binary"), std::string::npos)
          << program.Stderr();
      EXPECT_EQ(program.Output(), "") << "no byte of it reaches the terminal";
    } else {
      EXPECT_EQ(end.code, 0) << program.Stderr();
      // color15 is the last line of the theme, so finding it shows that the text got through to
      // its end.
      EXPECT_NE(program.Output().find("color15 #ffffff"), std::string::npos) << program.Output();
    }
  }
}

TEST(OutputName, AnEmptyOneIsAUsageError) {
  TempDir dir;
  const CommandResult r = RunCommand({"--convert", "-", "--to", "kitty", "-o", ""}, KittyTheme(), dir.Path());
  EXPECT_EQ(r.code, 2);
  // An empty name must not be taken as if -o had been left out.
  EXPECT_EQ(r.out, "") << "nothing goes to standard output";
  EXPECT_NE(r.err.find("Try 'kelvaro --help'"), std::string::npos) << r.err;
}

}  // namespace
