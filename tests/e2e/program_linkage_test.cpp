// The installed program needs no shared library but the C library's: the
// format parsers are header-only or linked in statically.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Reads the program's dynamic section with readelf and compares the libraries listed there with a
// fixed set.
TEST(ProgramLinkage, NeedsNoSharedLibraryButTheCLibrarys) {
  std::FILE* pipe = popen(("readelf -d " + std::string(KELVARO_BINARY) + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    const std::string text = line;
    const size_t open = text.find("Shared library: [");
    if (open == std::string::npos) continue;
    // 17 is the length of "Shared library: [", so the name runs from there to the closing bracket.
    const size_t from = open + 17;
    needed.insert(text.substr(from, text.find(']', from) - from));
  }
  const int status = pclose(pipe);
  // A missing readelf makes the shell return a nonzero status.
  if (status != 0) GTEST_SKIP() << "readelf is not installed (binutils)";
  for (const std::string& library : needed)
    if (library.find("asan") != std::string::npos || library.find("ubsan") != std::string::npos)
      GTEST_SKIP() << "a sanitizer build links the sanitizers' runtimes";
  const std::set<std::string> cLibrary = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2"};
  // The set is an upper limit: needing fewer of these libraries, or none, also passes.
  for (const std::string& library : needed) EXPECT_TRUE(cLibrary.count(library)) << "needs " << library;
}

}  // namespace
