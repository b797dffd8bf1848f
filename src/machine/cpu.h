// The processor test: which generation of x86 flags register this is.
#pragma once
#include <cstdint>

namespace machine {

constexpr int32_t kCpu8088 = 8088;
constexpr int32_t kCpu80286 = 80286;
constexpr int32_t kCpu80386 = 80386;
constexpr int32_t kCpu80486 = 80486;  // an 80486 or anything later

// 8088 (the whole 8086 family), 80286, 80386 or 80486. Asks the installed
// probe when there is one, the processor otherwise.
int32_t GetCpuType();

// The flags-register test on this processor. Off x86 there are no such
// flags, and every processor counts as 80486 or later.
int32_t DetectCpuType();

// Decides from what the test read back: bits 12-15 of the 16-bit flags
// after writing them cleared, after writing them set, and whether the
// alignment-check flag (bit 18) could be changed.
int32_t ClassifyCpu(uint16_t flagsAfterClear, uint16_t flagsAfterSet, bool alignmentFlagToggles);

// Lets a test stand in for the processor; nullptr goes back to the real one.
using CpuProbe = int32_t (*)();
void InstallCpuProbe(CpuProbe probe);

}  // namespace machine
