// The working directory's DOS names are read only when something needs
// them; a file name below it must be found exactly as it is once they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct Answer {
  dos::Error error = dos::errNone;
  std::string contents;
  int defaultDrive = -1;
  std::string currentDir;
  std::vector<std::string> drives;
  friend bool operator==(const Answer&, const Answer&) = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
  *os << "error " << a.error << ", " << a.contents.size() << " bytes, drive " << a.defaultDrive << " at \""
      << a.currentDir << "\", " << a.drives.size() << " drives";
}

// Reads `name` from a DOS configured on `setting` in `workingDir`; with
// nameFirst the working directory is named before the read.
Answer ReadThere(const std::string& setting, const std::string& workingDir, const std::string& name, bool nameFirst) {
  dos::Dos dos;
  std::string error;
  EXPECT_TRUE(dos.Configure(setting, workingDir, &error)) << error;
  if (nameFirst) (void)dos.GetDefaultDrive();
  Answer a;
  a.error = dos.ReadFile(name, 1024, a.contents);
  a.defaultDrive = dos.GetDefaultDrive();
  EXPECT_EQ(dos.GetCurrentDirectory(0, a.currentDir), dos::errNone);
  for (const dos::Dos::DriveMapping& m : dos.Drives())
    a.drives.push_back(std::string(1, static_cast<char>('A' + m.drive)) + "=" + m.hostFolder);
  return a;
}

struct Case {
  const char* what;
  std::vector<std::string> folders;  // made below the temporary root
  std::string workingDir;            // below the root
  std::string name;                  // what is read
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class WorkingDirNames : public ::testing::TestWithParam<Case> {};

TEST_P(WorkingDirNames, AFileBelowTheWorkingDirectoryIsFoundAsOnceNamed) {
  const Case& c = GetParam();
  TempDir root;
  for (const std::string& folder : c.folders) root.MakeDir(folder);
  root.Write(c.workingDir + "/GRAY.PAL", std::string(48, '\x01'));
  root.Write(c.workingDir + "/longname.pal", std::string(48, '\x02'));
  root.Write(c.workingDir + "/sub/Deep.pal", std::string(48, '\x03'));
  const std::string setting = "C=" + root.Str();
  const std::string workingDir = root.Str() + "/" + c.workingDir;

  const Answer named = ReadThere(setting, workingDir, c.name, true);
  const Answer unnamed = ReadThere(setting, workingDir, c.name, false);
  EXPECT_EQ(unnamed, named);
}

// Eight folders with aliases (TWELVE~1) are too deep for a current directory.
const std::string kTooDeep = [] {
  std::string path = "twelve_chars";
  for (int k = 1; k < 8; ++k) path += "/twelve_chars";
  return path;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingDirNames,
    ::testing::Values(Case{"plain", {"tmp/kv/themes"}, "tmp/kv/themes", "GRAY.PAL"},
                      Case{"missing", {"tmp/kv/themes"}, "tmp/kv/themes", "NONE.PAL"},
                      Case{"in_a_subfolder", {"tmp/kv/themes"}, "tmp/kv/themes", "SUB\\deep.pal"},
                      Case{"dot_dot", {"tmp/kv/themes"}, "tmp/kv/themes", "..\\THEMES\\GRAY.PAL"},
                      Case{"absolute", {"tmp/kv/themes"}, "tmp/kv/themes", "\\TMP\\KV\\THEMES\\GRAY.PAL"},
                      Case{"alias_in_a_parent", {"WORK", "work/pal"}, "work/pal", "GRAY.PAL"},
                      // Counted at twelve characters a folder these pass 64 and
                      // 79 characters, named they do not.
                      Case{"folders_past_the_bound", {"a/b/c/d/e"}, "a/b/c/d/e", "SUB\\DEEP.PAL"},
                      Case{"full_path_past_the_bound", {"a/b/c/d/e"}, "a/b/c/d/e", "LONGNAME.PAL"},
                      Case{"too_deep_for_dos", {kTooDeep}, kTooDeep, "GRAY.PAL"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
