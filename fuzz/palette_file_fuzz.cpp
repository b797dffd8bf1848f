// Hostile palette files and file names. The input is both: the bytes of
// C:\FUZZ.PAL on an emulated DOS, and the name given on the command line in
// the one-argument mode.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "palette/palette.h"
#include "palette/palette_file.h"
#include "palette/palette_state.h"
#include "support/emulated_machine.h"

namespace {

constexpr char kFileName[] = "C:\\FUZZ.PAL";
constexpr size_t kMaxName = 255;

// Made once; its folder goes when the fuzzer exits.
testing_support::EmulatedMachine& Machine() {
  static testing_support::EmulatedMachine machine;
  return machine;
}

TPaletteState& Palette() {
  static TPaletteState palette(Machine().vga, Machine().dos);
  return palette;
}

// Loads the file; a load changes all sixteen colours or none.
bool Load(const std::string& name, PaletteLoadError& why) {
  vga::Vga& vga = Machine().vga;
  const TPalette16 before = Palette().WorkPalette;
  const int writesBefore = vga.DacWriteCount();
  const bool loaded = LoadPaletteFile(Palette(), name, &why);
  FUZZ_CHECK(loaded == (why == PaletteLoadError::None));
  if (loaded) {
    FUZZ_CHECK(vga.DacWriteCount() == writesBefore + 16);
  } else {
    FUZZ_CHECK(vga.DacWriteCount() == writesBefore);
    FUZZ_CHECK(Palette().WorkPalette == before);
  }
  return loaded;
}

void CheckFileLoad(const uint8_t* data, size_t size) {
  FUZZ_CHECK(Machine().dos.ReplaceFile(kFileName, data, size) == dos::errNone);
  PaletteLoadError why = PaletteLoadError::NotFound;
  const bool loaded = Load(kFileName, why);
  FUZZ_CHECK(loaded == (size >= static_cast<size_t>(kPaletteFileSize)));
  if (loaded) {
    FUZZ_CHECK(std::memcmp(Palette().WorkPalette.data(), data, kPaletteFileSize) == 0);
  } else {
    FUZZ_CHECK(why == PaletteLoadError::TooShort);
  }
}

void CheckNames(const std::string& name) {
  uint16_t dotPos = 1;
  const bool has = HasExtension(name, dotPos);
  FUZZ_CHECK(dotPos <= name.size());
  FUZZ_CHECK(dotPos == 0 ? !has : name[dotPos - 1] == '.');

  const std::string forced = ForceExtension(name, "PAL");
  FUZZ_CHECK(forced.size() <= kMaxName);
  FUZZ_CHECK(name.empty() == forced.empty());
  // Untouched by the cut, the result ends in the extension.
  if (!forced.empty() && forced.size() < kMaxName) FUZZ_CHECK(forced.ends_with(".PAL"));
  const std::string ownExtension = ForceExtension(name, name);
  FUZZ_CHECK(ownExtension.size() <= kMaxName);

  // The one-argument mode: a DOS name with its extension, loaded from
  // wherever it points; a longer one is refused before anything is read.
  if (forced.size() > 79) return;
  PaletteLoadError why = PaletteLoadError::None;
  Load(forced, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckFileLoad(data, size);
  if (size <= kMaxName) CheckNames(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
