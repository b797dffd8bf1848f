#include "machine/cpu.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassifyCpu, DecidesFromWhatTheFlagsReadBack) {
  struct Case {
    uint16_t afterClear, afterSet;
    bool acToggles;
    int32_t expected;
  };
  const Case cases[] = {
      {0xF000, 0xF000, false, machine::kCpu8088},   // 8086 family: bits stuck at 1
      {0xF002, 0xF002, true, machine::kCpu8088},    // other bits do not matter
      {0x0000, 0x0000, false, machine::kCpu80286},  // real-mode 80286: stuck at 0
      {0x0000, 0x4000, false, machine::kCpu80386},  // NT settable, AC not
      {0x0000, 0x4000, true, machine::kCpu80486},   // user mode today: only NT moves
      {0x7000, 0x7000, true, machine::kCpu80486},   // not all four set: no 8088
      {0x0000, 0x8000, false, machine::kCpu80386},  // one bit set: no 80286
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machine::ClassifyCpu(c.afterClear, c.afterSet, c.acToggles), c.expected)
        << std::hex << c.afterClear << " " << c.afterSet << " " << c.acToggles;
  }
}

TEST(DetectCpuType, ThisMachineIsAnEightyFourEightySixOrLater) {
#if defined(__x86_64__) || defined(__i386__)
  // The real flags test on the machine running the tests.
  EXPECT_EQ(machine::DetectCpuType(), machine::kCpu80486);
  // And it leaves the flags as they were: the direction flag still clear,
  // so string copies still run forwards.
  char from[8] = "kelvaro", to[8] = {};
  machine::DetectCpuType();
  __builtin_memcpy(to, from, sizeof to);
  EXPECT_STREQ(to, "kelvaro");
#else
  EXPECT_EQ(machine::DetectCpuType(), machine::kCpu80486);
#endif
}

TEST(GetCpuType, AnInstalledProbeStandsInForTheProcessor) {
  machine::InstallCpuProbe([] { return machine::kCpu8088; });
  EXPECT_EQ(machine::GetCpuType(), machine::kCpu8088);
  machine::InstallCpuProbe(nullptr);
  EXPECT_EQ(machine::GetCpuType(), machine::DetectCpuType());
}

}  // namespace
