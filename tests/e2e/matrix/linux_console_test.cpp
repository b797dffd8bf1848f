// The program on a Linux kernel's own console, in QEMU's VGA text mode: what
// the VGA shows, read back with screendump, pixel by pixel. A 6-bit DAC
// value v shows in QEMU's picture as (v << 2) | ((v & 1) * 3); the console
// keeps 8-bit colours and loads the DAC with their top six bits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/linux_console_vm.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Hex;
using testing_support::LinuxConsoleVm;
using testing_support::Picture;
using testing_support::Rgb8;
using testing_support::TempDir;

// The editor's layout on the console's 80 x 25 screen, in cells of 9 x 16.
constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr int kGridX = 8, kGridY = 5;       // colour k: columns 8 + 3(k mod 4) .., row 5 + k div 4
constexpr int kSampleX = 47, kSampleY = 6;  // a cell inside the sample of the current colour
constexpr int kBandWidth = 5;               // the bands of ANSI k: columns 5k .. 5k+4, rows 0 .. 2

struct Rgb6 {
  int r, g, b;
};

int Ansi(int vga) { return (vga & 0x0A) | ((vga & 1) << 2) | ((vga >> 2) & 1); }
int Shown(int six) { return (six << 2) | ((six & 1) * 3); }
Rgb8 Shown(Rgb6 c) { return {Shown(c.r), Shown(c.g), Shown(c.b)}; }

// The console's colours at boot: the kernel's table, the VGA's own.
constexpr Rgb6 kStandard[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

Rgb8 CellCentre(const Picture& p, int column, int row) {
  return p.At(column * kCellWidth + kCellWidth / 2, row * kCellHeight + kCellHeight / 2);
}

// Sixteen bands of full blocks, ANSI colour k in columns 5k .. 5k+4: the
// console has no bright backgrounds, so the colour is the foreground, its
// intensity said with 1 or 22.
std::string BandsScript() {
  std::string text = "\\033[0m\\033[H";
  for (int row = 0; row < 3; ++row) {
    text += "\\033[" + std::to_string(row + 1) + ";1H";
    for (int k = 0; k < 16; ++k) {
      text += "\\033[" + std::string(k < 8 ? "22" : "1") + ";3" + std::to_string(k % 8) + "m";
      for (int i = 0; i < kBandWidth; ++i) text += "\\342\\226\\210";
    }
  }
  return "printf '" + text + "\\033[0m' > /dev/tty1\n";
}

class LinuxConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = testing_support::MissingConsoleTools();
    if (!missing.empty())
      GTEST_SKIP() << "the Linux console in QEMU cannot be run here: " << missing
                   << " missing (scripts/ensure-deps test installs qemu-system-x86, linux-image-amd64, "
                      "busybox-static and cpio)";
  }

  void Boot(std::map<std::string, std::string> files = {}) {
    files["/bands"] = BandsScript();
    const std::string booted = vm_.Boot(KELVARO_BINARY, files);
    ASSERT_EQ(booted, "");
  }

  Picture Screen() {
    std::string error;
    Picture p = vm_.Screenshot(&error);
    EXPECT_EQ(error, "");
    return p;
  }

  // Waits until the screen satisfies `done`; the last picture in *last.
  bool WaitForScreen(const std::function<bool(const Picture&)>& done, Picture* last,
                     std::chrono::milliseconds timeout = 20s) {
    for (const auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
      *last = Screen();
      if (last->width == 80 * kCellWidth && last->height == 25 * kCellHeight && done(*last)) return true;
      // The picture changes only as the VM runs: give it the processor.
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // What the console's sixteen colours look like, by ANSI index.
  std::vector<Rgb8> Bands() {
    EXPECT_TRUE(vm_.Run("sh /bands"));
    std::vector<Rgb8> bands(16);
    Picture p;
    // The picture is complete when the last band has its blocks.
    WaitForScreen([](const Picture& now) { return !(CellCentre(now, 78, 2) == Rgb8{}); }, &p, 10s);
    for (int n = 0; n < 16; ++n) bands[n] = CellCentre(p, kBandWidth * n + 2, 1);
    return bands;
  }

  // Waits until the grid shows VGA colour k as `colours[k]`, and says what
  // it showed otherwise.
  std::string GridShows(const std::vector<Rgb8>& colours) {
    std::string mismatch;
    Picture p;
    const bool shown = WaitForScreen(
        [&](const Picture& now) {
          mismatch.clear();
          for (int k = 0; k < 16; ++k) {
            const Rgb8 at = CellCentre(now, kGridX + 3 * (k % 4), kGridY + k / 4);
            if (!(at == colours[k]))
              mismatch += " VGA " + std::to_string(k) + " shows " + Hex(at) + " not " + Hex(colours[k]) + ";";
          }
          return mismatch.empty();
        },
        &p);
    return shown ? "" : mismatch;
  }

  bool SampleShows(Rgb8 colour, Rgb8* seen) {
    Picture p;
    const bool shown =
        WaitForScreen([&](const Picture& now) { return CellCentre(now, kSampleX, kSampleY) == colour; }, &p);
    *seen = CellCentre(p, kSampleX, kSampleY);
    return shown;
  }

  TempDir dir_;
  LinuxConsoleVm vm_{dir_.Path()};
};

TEST_F(LinuxConsole, TheOneArgumentModesColoursAreTheEditorsStartAndSurviveDiscard) {
  // Sixteen distinct colours, none of them the console's own.
  std::string file;
  std::vector<Rgb6> colours;
  for (int k = 0; k < 16; ++k) {
    colours.push_back({(k * 4 + 2) % 64, 60 - k * 3, (k * 11 + 5) % 64});
    file += static_cast<char>(colours.back().r);
    file += static_cast<char>(colours.back().g);
    file += static_cast<char>(colours.back().b);
  }
  ASSERT_NO_FATAL_FAILURE(Boot({{"/pal/GRAY.PAL", file}}));
  ASSERT_TRUE(vm_.StartOnConsole("/kelvaro /pal/gray"));
  ASSERT_TRUE(vm_.WaitForSerial("EXIT=0", 20s)) << vm_.Serial();
  const std::vector<Rgb8> applied = Bands();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(Hex(applied[Ansi(k)]), Hex(Shown(colours[k]))) << "VGA " << k;

  // The editor starts from them: the grid shows them, and an edit of
  // colour 1 raises the red of the file's colour, not the console's default.
  ASSERT_TRUE(vm_.StartOnConsole("/kelvaro"));
  std::vector<Rgb8> expected;
  for (int k = 0; k < 16; ++k) expected.push_back(Shown(colours[k]));
  EXPECT_EQ(GridShows(expected), "");
  ASSERT_TRUE(vm_.Keys({"tab", "tab", "tab", "right", "right", "right", "right", "right"}));
  Rgb8 seen;
  const Rgb6 edited{colours[1].r + 5, colours[1].g, colours[1].b};
  EXPECT_TRUE(SampleShows(Shown(edited), &seen)) << "the sample shows " << Hex(seen) << " not " << Hex(Shown(edited));
  ASSERT_TRUE(vm_.Keys({"alt-x"}));
  ASSERT_TRUE(vm_.WaitForSerial("EXIT=0", 20s)) << vm_.Serial();
  EXPECT_EQ(Bands(), applied) << "Discard did not leave the applied palette";
}

enum class Quit { Retain, DiscardMenu, AltX };

void PrintTo(Quit q, std::ostream* os) {
  *os << (q == Quit::Retain ? "Retain" : q == Quit::DiscardMenu ? "Discard from the menu" : "Alt+X");
}

class LinuxConsoleQuit : public LinuxConsole, public ::testing::WithParamInterface<Quit> {};

TEST_P(LinuxConsoleQuit, ShowsTheConsoleColoursFollowsTheKeysAndPutsThemBack) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  const std::vector<Rgb8> before = Bands();
  std::vector<Rgb8> standard;
  for (const Rgb6& c : kStandard) standard.push_back(Shown(c));
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Hex(before[n]), Hex(standard[Ansi(n)])) << "ANSI " << n;

  ASSERT_TRUE(vm_.StartOnConsole("/kelvaro"));
  // Sixteen distinct colours, each the console's own: colours 0-7 drawn
  // bright would show 8-15 twice.
  EXPECT_EQ(GridShows(standard), "");

  // The arrows walk the grid: the sample shows the colour reached.
  Rgb8 seen;
  const struct {
    const char* key;
    int colour;
  } walk[] = {{"right", 2}, {"down", 6}, {"left", 5}, {"up", 1}};
  for (const auto& step : walk) {
    ASSERT_TRUE(vm_.Keys({step.key}));
    EXPECT_TRUE(SampleShows(standard[step.colour], &seen))
        << step.key << ": the sample shows " << Hex(seen) << " not colour " << step.colour;
  }
  // Tab to the red bar; each Right raises colour 1's red by one.
  ASSERT_TRUE(vm_.Keys({"tab", "tab", "tab", "right", "right", "right", "right", "right"}));
  const Rgb8 edited = Shown(Rgb6{kStandard[1].r + 5, kStandard[1].g, kStandard[1].b});
  EXPECT_TRUE(SampleShows(edited, &seen)) << "the sample shows " << Hex(seen) << " not " << Hex(edited);

  switch (GetParam()) {
    case Quit::AltX: ASSERT_TRUE(vm_.Keys({"alt-x"})); break;
    case Quit::DiscardMenu: ASSERT_TRUE(vm_.Keys({"alt-q", "ret"})); break;
    case Quit::Retain: ASSERT_TRUE(vm_.Keys({"alt-q", "down", "ret"})); break;
  }
  ASSERT_TRUE(vm_.WaitForSerial("EXIT=0", 20s)) << vm_.Serial();
  std::vector<Rgb8> expected = before;
  if (GetParam() == Quit::Retain) expected[Ansi(1)] = edited;
  const std::vector<Rgb8> after = Bands();
  for (int n = 0; n < 16; ++n) EXPECT_EQ(Hex(after[n]), Hex(expected[n])) << "ANSI " << n;
}

std::string QuitName(const ::testing::TestParamInfo<Quit>& info) {
  const char* names[] = {"Retain", "DiscardMenu", "AltX"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Quits, LinuxConsoleQuit, ::testing::Values(Quit::Retain, Quit::DiscardMenu, Quit::AltX),
                         QuitName);

}  // namespace
