// The 48-byte palette file: sixteen TRgb, no header.
#pragma once
#include <cstdint>
#include <string>

constexpr int kPaletteFileSize = 48;

enum class PaletteLoadError { None, NotFound, Unreadable, TooShort };
std::string DescribePaletteLoadError(PaletteLoadError error);

// Reads the file into WorkPalette and writes its colours to the VGA.
// The reason for a false result goes to *why when asked.
bool LoadPaletteFile(const std::string& fileName, PaletteLoadError* why = nullptr);

// True when the name ends in an extension; dotPos is the 1-based position
// of the last dot, 0 when there is none. Both separators end a name: the
// backslash DOS uses and the slash people type here.
bool HasExtension(const std::string& name, uint16_t& dotPos);

// The name with its extension replaced by (at most four characters of) ext.
std::string ForceExtension(const std::string& name, const std::string& ext);
