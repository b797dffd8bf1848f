/*
 * Loads 48-byte palettes and handles file name extensions. The DOS and the host loader differ only
 * in how they read and how they name a failure; both pass the bytes to ApplyPaletteBytes, which
 * fills WorkPalette and then the VGA. A load that fails changes neither.
 */
#include "palette/palette_file.h"

#include <algorithm>
#include <cerrno>

#include "dos/dos.h"
#include "dos/host_files.h"
#include "palette/palette_state.h"

namespace {
constexpr std::size_t kMaxString = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::string DescribePaletteLoadError(PaletteLoadError error) {
  switch (error) {
    case PaletteLoadError::None: return "loaded";
    case PaletteLoadError::NotFound: return "not found";
    case PaletteLoadError::Unreadable: return "cannot be read";
    case PaletteLoadError::TooShort: return "shorter than 48 bytes, not a palette file";
    case PaletteLoadError::NotAFile: return "not a regular file";
    case PaletteLoadError::TooLarge: return "larger than 1 MiB, not a palette file";
  }
  // Reached only by a value that is none of the enumerators.
  return "cannot be loaded";
}

namespace {

// Returns false in every case, so a caller can record the reason and leave in one statement; why
// may be null.
bool Fail(PaletteLoadError* why, PaletteLoadError error) {
  if (why) *why = error;
  return false;
}

// The reason is matched by its exact text, so these comparisons must use the same strings the
// reader produces; other wording counts as Unreadable.
PaletteLoadError FromHostReason(const std::string& reason) {
  if (reason == dos::kNotARegularFile) return PaletteLoadError::NotAFile;
  if (reason == dos::kTooLarge) return PaletteLoadError::TooLarge;
  if (reason == dos::DescribeHostError(ENOENT)) return PaletteLoadError::NotFound;
  return PaletteLoadError::Unreadable;
}

// A short file leaves WorkPalette as it was.
bool ApplyPaletteBytes(TPaletteState& state, const std::string& bytes, PaletteLoadError* why) {
  if (bytes.size() < static_cast<std::size_t>(kPaletteFileSize)) return Fail(why, PaletteLoadError::TooShort);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  // Three bytes for each colour in red, green, blue order: colour 5 comes from bytes 15, 16 and
  // 17.
  for (int k = 0; k < 16; ++k) state.WorkPalette[k] = {b[3 * k], b[3 * k + 1], b[3 * k + 2]};
  // The DAC keeps six bits of each value while WorkPalette keeps the byte as read: 64 stays 64
  // here but is 0 on the card.
  for (uint8_t k = 0; k < 16; ++k) SetColor(state.Vga, k, state.WorkPalette[k]);
  if (why) *why = PaletteLoadError::None;
  return true;
}

}  // namespace

bool LoadPaletteFile(TPaletteState& state, const std::string& fileName, PaletteLoadError* why) {
  std::string bytes;
  std::string reason;
  const dos::Error read = state.Dos.ReadFile(fileName, kMaxPaletteFileBytes, bytes, &reason);
  if (read == dos::errFileNotFound || read == dos::errPathNotFound || read == dos::errInvalidDrive)
    return Fail(why, PaletteLoadError::NotFound);
  // The DOS error alone cannot tell a directory from an oversized file, so the host's reason
  // decides when there is one.
  if (read != dos::errNone) return Fail(why, reason.empty() ? PaletteLoadError::Unreadable : FromHostReason(reason));
  return ApplyPaletteBytes(state, bytes, why);
}

bool LoadHostPaletteFile(TPaletteState& state, const std::string& hostPath, PaletteLoadError* why,
                         std::string* hostReason) {
  std::string bytes;
  std::string reason;
  if (!dos::ReadRegularFile(hostPath, kMaxPaletteFileBytes, &bytes, &reason)) {
    if (hostReason) *hostReason = reason;
    return Fail(why, FromHostReason(reason));
  }
  return ApplyPaletteBytes(state, bytes, why);
}

bool HasExtension(const std::string& name, uint16_t& dotPos) {
  dotPos = 0;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  // Set before the separator test, so a false result can still carry a position: "..\REDS" gives
  // 2, yet its last dot belongs to the directory part.
  dotPos = static_cast<uint16_t>(dot + 1);
  const std::string after = name.substr(dot + 1, 64);
  return std::none_of(after.begin(), after.end(), IsSeparator);
}

std::string ForceExtension(const std::string& name, const std::string& ext) {
  const std::string extension = ext.substr(0, 4);
  uint16_t dotPos = 0;
  std::string result;
  // The 1-based position used as a length keeps the dot: "A.TXT" with "PAL" takes "A." and gives
  // "A.PAL". So ext is passed without a dot.
  if (HasExtension(name, dotPos))
    result = name.substr(0, dotPos) + extension;
  else if (name.empty())
    result.clear();
  else
    result = name + "." + extension;
  if (result.size() > kMaxString) result.resize(kMaxString);
  return result;
}
