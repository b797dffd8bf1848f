// A DOS over temporary folders: C: and D: each a fresh folder, the default
// drive C: at its root. Helpers list what a search gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/temp_dir.h"

namespace dos_testing {

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureOrFail("C=" + c.Str() + ";D=" + d.Str(), c.Str()); }

  void ConfigureOrFail(const std::string& setting, const std::string& workingDir) {
    std::string error;
    ASSERT_TRUE(dos.Configure(setting, workingDir, &error)) << error;
  }

  // Every record a search gives, from FindFirst to the end.
  std::vector<dos::SearchRec> Search(const std::string& pattern, uint8_t mask) {
    std::vector<dos::SearchRec> found;
    dos::SearchRec rec;
    dos::Error e = dos.FindFirst(pattern, mask, rec);
    while (e == dos::errNone) {
      found.push_back(rec);
      e = dos.FindNext(rec);
    }
    EXPECT_EQ(e, dos::errNoMoreFiles) << pattern;
    return found;
  }

  std::vector<std::string> Names(const std::string& pattern, uint8_t mask) {
    std::vector<std::string> names;
    for (const dos::SearchRec& rec : Search(pattern, mask)) names.push_back(rec.name);
    return names;
  }

  std::string CurrentDir(int drive = 0) {
    std::string path;
    EXPECT_EQ(dos.GetCurrentDirectory(drive, path), dos::errNone);
    return path;
  }

  testing_support::TempDir c;
  testing_support::TempDir d;
  dos::Dos dos;
};

}  // namespace dos_testing
