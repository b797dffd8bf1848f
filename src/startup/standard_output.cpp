#include "startup/standard_output.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/host_files.h"
#include "startup/program_entry.h"

int FinishStandardOutput(int exitCode) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0;
  int error = failed ? errno : 0;
  // An earlier write that failed, whose errno is gone: said without a reason.
  if (std::ferror(stdout)) failed = true;
  if (!failed) {
    // Closing a copy reports what closing standard output itself would,
    // and leaves it open. No copy: it was closed from the start and
    // nothing was written to it.
    const int copy = dup(STDOUT_FILENO);
    if (copy >= 0 && close(copy) != 0 && errno != EINTR) {
      failed = true;
      error = errno;
    }
  }
  if (!failed) return exitCode;
  const std::string why = error != 0 ? ": " + dos::DescribeHostError(error) : "";
  std::fprintf(stderr, "kelvaro: write error%s\n", why.c_str());
  // What could not be written is dropped, not tried again later.
  __fpurge(stdout);
  std::clearerr(stdout);
  return exitCode == kExitOk ? kExitRefused : exitCode;
}
