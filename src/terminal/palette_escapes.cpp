#include "terminal/palette_escapes.h"

#include <cstdio>

namespace term {

std::string EncodePaletteSet(PaletteProtocol protocol, int ansiIndex, Rgb8 rgb) {
  char buf[48];
  if (protocol == PaletteProtocol::LinuxConsole) {
    std::snprintf(buf, sizeof buf, "\x1b]P%x%02x%02x%02x", ansiIndex & 15, rgb.r, rgb.g, rgb.b);
  } else {
    std::snprintf(buf, sizeof buf, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", ansiIndex & 15, rgb.r,
                  rgb.g, rgb.b);
  }
  return buf;
}

std::string EncodePaletteReset(int ansiIndex) {
  return "\x1b]104;" + std::to_string(ansiIndex & 15) + "\x1b\\";
}

}  // namespace term
