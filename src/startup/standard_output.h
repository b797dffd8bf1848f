// The one check of standard output, after a command that writes there: a
// write that failed (a full disk, /dev/full, a closed pipe with SIGPIPE
// ignored) is said on standard error and ends with exit code 1, as
// coreutils' programs do.
#pragma once

// Flushes standard output and checks for an error of any write to it so
// far, and for one that only closing would report (NFS reports some there).
// Returns exitCode when all went out; else, having said why, exitCode if
// that already tells of a failure, kExitRefused (1) if not. Standard output
// stays open and usable.
int FinishStandardOutput(int exitCode);
