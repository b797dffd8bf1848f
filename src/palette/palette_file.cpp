#include "palette/palette_file.h"

#include <algorithm>

#include "palette/palette.h"
#include "platform/dos.h"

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
  }
  return "cannot be loaded";
}

bool LoadPaletteFile(const std::string& fileName, PaletteLoadError* why) {
  auto fail = [why](PaletteLoadError e) {
    if (why) *why = e;
    return false;
  };
  dos::Dos& d = dos::TheDos();
  int handle = -1;
  const dos::Error opened = d.Open(fileName, dos::OpenMode::Read, handle);
  if (opened != dos::errNone) {
    const bool missing = opened == dos::errFileNotFound || opened == dos::errPathNotFound ||
                         opened == dos::errInvalidDrive;
    return fail(missing ? PaletteLoadError::NotFound : PaletteLoadError::Unreadable);
  }
  // Read through a buffer of our own: a short file leaves WorkPalette as it was.
  uint8_t buffer[kPaletteFileSize];
  uint16_t done = 0;
  const dos::Error read = d.Read(handle, buffer, kPaletteFileSize, done);
  d.Close(handle);  // an error on closing changes nothing for a reader
  if (read != dos::errNone) return fail(PaletteLoadError::Unreadable);
  if (done < kPaletteFileSize) return fail(PaletteLoadError::TooShort);

  for (int k = 0; k < 16; ++k)
    WorkPalette[k] = {buffer[3 * k], buffer[3 * k + 1], buffer[3 * k + 2]};
  for (uint8_t k = 0; k < 16; ++k) SetColor(k, WorkPalette[k]);
  if (why) *why = PaletteLoadError::None;
  return true;
}

bool HasExtension(const std::string& name, uint16_t& dotPos) {
  dotPos = 0;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  dotPos = static_cast<uint16_t>(dot + 1);
  const std::string after = name.substr(dot + 1, 64);
  return std::none_of(after.begin(), after.end(), IsSeparator);
}

std::string ForceExtension(const std::string& name, const std::string& ext) {
  const std::string extension = ext.substr(0, 4);
  uint16_t dotPos = 0;
  std::string result;
  if (HasExtension(name, dotPos))
    result = name.substr(0, dotPos) + extension;
  else if (name.empty())
    result.clear();
  else
    result = name + "." + extension;
  if (result.size() > kMaxString) result.resize(kMaxString);
  return result;
}
