/*
 * Builds the options for reading theme files on this system, with a look-up of X colour names if
 * an rgb.txt is readable. SystemReadOptions only tests for access; the file is opened and parsed
 * at the first look-up, and the result is shared by all options made in the process.
 */
#include "formats/system_read_options.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "formats/x_color_names.h"

namespace formats {

namespace {

// Tried in this order; the first that opens is used alone.
constexpr const char* kRgbTxt[] = {"/usr/share/X11/rgb.txt", "/etc/X11/rgb.txt"};
// rgb.txt is about 18 KB; a larger file is no list of colour names.
constexpr std::streamsize kMostRgbTxtBytes = 1 << 20;

const XColorNames& SystemColorNames() {
  // A local static is initialised once, even if several threads arrive together.
  static const XColorNames names = [] {
    std::string text;
    for (const char* path : kRgbTxt) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      text.resize(static_cast<std::size_t>(kMostRgbTxtBytes));
      in.read(text.data(), kMostRgbTxtBytes);
      // Cut to the bytes really read, as the buffer was sized for the limit.
      text.resize(static_cast<std::size_t>(in.gcount()));
      break;
    }
    return XColorNames(text);
  }();
  return names;
}

}  // namespace

ReadOptions SystemReadOptions(const std::string& scheme) {
  ReadOptions options;
  options.scheme = scheme;
  if (access(kRgbTxt[0], R_OK) == 0 || access(kRgbTxt[1], R_OK) == 0)
    options.lookUpColorName = [](std::string_view name, color::Rgb& rgb) {
      return SystemColorNames().LookUp(name, rgb);
    };
  return options;
}

}  // namespace formats
