// The 48-byte palette file: sixteen TRgb, no header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TPaletteState;

constexpr int kPaletteFileSize = 48;

// Bytes past the first 48 are ignored, but a file larger than this is no
// palette file and is not read at all.
constexpr std::size_t kMaxPaletteFileBytes = 1 << 20;

enum class PaletteLoadError { None, NotFound, Unreadable, TooShort, NotAFile, TooLarge };
std::string DescribePaletteLoadError(PaletteLoadError error);

// Reads the file (a DOS name, through the state's DOS) into WorkPalette and
// writes its colours to the VGA. The reason for a false result goes to *why
// when asked.
bool LoadPaletteFile(TPaletteState& state, const std::string& fileName, PaletteLoadError* why = nullptr);

// The same for a host path, which is not limited to what DOS can name. When
// the host refuses the file, *hostReason gets its words ("permission denied").
bool LoadHostPaletteFile(TPaletteState& state, const std::string& hostPath, PaletteLoadError* why = nullptr,
                         std::string* hostReason = nullptr);

// True when the name ends in an extension; dotPos is the 1-based position
// of the last dot, 0 when there is none. Both separators end a name: the
// backslash DOS uses and the slash people type here.
bool HasExtension(const std::string& name, uint16_t& dotPos);

// The name with its extension replaced by (at most four characters of) ext.
std::string ForceExtension(const std::string& name, const std::string& ext);
