// An emulated machine for one test: a standard VGA and DOS drives over
// temporary folders, handed to what the test builds the way main hands the
// real ones.
#pragma once
#include <stdexcept>
#include <string>

#include "dos/dos.h"
#include "machine/vga.h"
#include "support/temp_dir.h"

namespace testing_support {

class EmulatedMachine {
 public:
  // Drive C: is a temporary folder and the default drive, at its root.
  EmulatedMachine() {
    std::string error;
    if (!dos.Configure("C=" + c.Str(), c.Str(), &error)) throw std::runtime_error("DOS set-up failed: " + error);
  }
  EmulatedMachine(const EmulatedMachine&) = delete;
  EmulatedMachine& operator=(const EmulatedMachine&) = delete;

  TempDir c;
  vga::Vga vga;
  dos::Dos dos;
};

}  // namespace testing_support
