// What a test sees of the emulated VGA's DAC: every register write, in order.
#pragma once
#include <cstdint>
#include <vector>

#include "machine/vga.h"

namespace testing_support {

struct DacWrite {
  uint16_t reg;
  uint8_t r, g, b;
  friend bool operator==(const DacWrite&, const DacWrite&) = default;
};

// From now on each DAC write of vga is appended to writes, which must outlive vga's use.
inline void RecordDacWrites(vga::Vga& vga, std::vector<DacWrite>& writes) {
  vga.SetDacWriteObserver([&writes](uint16_t reg, uint8_t r, uint8_t g, uint8_t b) {
    writes.push_back({reg, r, g, b});
  });
}

}  // namespace testing_support
