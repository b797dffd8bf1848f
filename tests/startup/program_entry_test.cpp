#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/palette.h"
#include "platform/cpu.h"
#include "platform/screen_console.h"
#include "support/emulated_machine.h"

namespace {

using testing_support::EmulatedMachine;

class FakeHost : public ProgramHost {
 public:
  bool ApplyPaletteToTerminal(std::string*) override {
    ++applied;
    return true;
  }
  int RunInteractive() override {
    ++interactive;
    return 0;
  }
  int applied = 0, interactive = 0;
};

int32_t Report8088() { return platform::kCpu8088; }
int32_t Report80286() { return platform::kCpu80286; }
int32_t Report80386() { return platform::kCpu80386; }
int32_t Report80486() { return platform::kCpu80486; }

std::string Palette(uint8_t first) {
  std::string s;
  for (int i = 0; i < 48; ++i) s += static_cast<char>((first + i) & 63);
  return s;
}

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsoleSink([this](const std::string& line) { lines_.push_back(line); });
    platform::InstallCpuProbe(&Report80486);
  }
  void TearDown() override {
    platform::InstallConsoleSink(nullptr);
    platform::InstallCpuProbe(nullptr);
  }
  int Run(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    const int code = RunProgram(args, host_);
    stderr_ = testing::internal::GetCapturedStderr();
    return code;
  }
  TRgb Colour(uint8_t k) {
    TRgb c;
    GetColor(k, c);
    return c;
  }

  EmulatedMachine machine_;
  FakeHost host_;
  std::vector<std::string> lines_;
  std::string stderr_;
};

TEST_F(ProgramEntryTest, NoVgaIsRefusedFirstEvenOnAnOldProcessor) {
  machine_.vga.SetPresent(false);
  platform::InstallCpuProbe(&Report8088);
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(lines_, std::vector<std::string>{"This program requires a VGA video system."});
  EXPECT_EQ(host_.interactive, 0);
}

TEST_F(ProgramEntryTest, An8088GetsTheTwoProcessorLines) {
  platform::InstallCpuProbe(&Report8088);
  EXPECT_EQ(Run({"GRAY"}), 1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"Welcome to the threshold of the 21st century.",
                                              "This program requires a 80286 or better processor."}));
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, LaterProcessorsStartNormally) {
  for (auto probe : {&Report80286, &Report80386, &Report80486}) {
    platform::InstallCpuProbe(probe);
    host_.interactive = 0;
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(host_.interactive, 1);
    EXPECT_TRUE(lines_.empty());
  }
}

TEST_F(ProgramEntryTest, NoArgumentOrSeveralRunTheEditor) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Run({"A.PAL", "B.PAL"}), 0);
  EXPECT_EQ(host_.interactive, 2);
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, OneArgumentAppliesTheFileWithItsExtensionForced) {
  machine_.c.Write("GRAY.PAL", Palette(1));
  for (const char* arg : {"GRAY", "GRAY.TXT", "gray.pal"}) {
    SetColor(0, {0, 0, 0});
    host_.applied = 0;
    EXPECT_EQ(Run({arg}), 0) << arg << ": " << stderr_;
    EXPECT_EQ(PaletteFileName.substr(0, 5), std::string(arg).substr(0, 4) + ".") << arg;
    EXPECT_EQ(Colour(0), (TRgb{1, 2, 3})) << arg;
    EXPECT_EQ(Colour(15), (TRgb{46, 47, 48})) << arg;
    EXPECT_EQ(host_.applied, 1) << arg;
  }
}

TEST_F(ProgramEntryTest, TheArgumentsFolderStaysInTheName) {
  machine_.c.Write("GRAY.PAL", Palette(5));
  machine_.c.MakeDir("WORK");
  ASSERT_EQ(machine_.dos.ChangeDirectory("\\WORK"), dos::errNone);
  EXPECT_EQ(Run({"..\\GRAY"}), 0) << stderr_;
  EXPECT_EQ(PaletteFileName, "..\\GRAY.PAL");
  EXPECT_EQ(Colour(0), (TRgb{5, 6, 7}));
  EXPECT_EQ(StartDirectory, "C:\\WORK");
}

TEST_F(ProgramEntryTest, ALongArgumentIsCutTo79Characters) {
  const std::string arg(76, 'A');  // with ".PAL" 80 characters
  EXPECT_EQ(Run({arg}), 2);
  EXPECT_EQ(PaletteFileName.size(), 79u);
  EXPECT_EQ(PaletteFileName.substr(76), ".PA");
}

TEST_F(ProgramEntryTest, AFileThatCannotBeLoadedChangesNothingAndSaysWhy) {
  machine_.c.Write("SHORT.PAL", Palette(0).substr(0, 47));
  const struct {
    const char* arg;
    const char* reason;
  } cases[] = {{"MISSING", "not found"}, {"SHORT", "shorter than 48 bytes"}};
  for (const auto& c : cases) {
    const int writes = machine_.vga.DacWriteCount();
    EXPECT_EQ(Run({c.arg}), 2) << c.arg;
    EXPECT_NE(stderr_.find(std::string(c.arg) + ".PAL"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find(c.reason), std::string::npos) << stderr_;
    EXPECT_EQ(machine_.vga.DacWriteCount(), writes) << c.arg;
  }
  EXPECT_EQ(host_.applied, 0);
}

TEST_F(ProgramEntryTest, HelpAndVersionAnswerWithoutLookingForAFile) {
  for (const char* flag : {"--help", "-h", "--version"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram({flag}, host_), 0) << flag;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("kelvaro"), std::string::npos) << flag;
  }
  EXPECT_EQ(host_.applied, 0);
  EXPECT_EQ(machine_.vga.DacWriteCount(), 0);
}

TEST_F(ProgramEntryTest, StartDirectoryIsTheDefaultDrivesCurrentDirectory) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(StartDirectory, "C:\\");
}

}  // namespace

namespace {

TEST_F(ProgramEntryTest, AHostPathReachesItsFileWhicheverDriveIsTheDefault) {
  machine_.c.Write("themes/solarized-dark.pal", Palette(9));
  const std::string host = (machine_.c.Path() / "themes" / "solarized-dark").string();
  EXPECT_EQ(Run({host}), 0) << stderr_;
  EXPECT_EQ(PaletteFileName.substr(0, 3), "C:/");
  EXPECT_EQ(Colour(0), (TRgb{9, 10, 11}));
}

}  // namespace
