// A POSIX shell script that prints the sixteen colours as terminal escapes:
// OSC 4, wrapped for tmux's passthrough inside tmux, and the console's own
// ESC ] P on the Linux console.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"

namespace formats {

namespace {

std::string Write(const ThemePalette& palette) {
  std::string colours;
  for (const color::Rgb& rgb : palette) colours.append(" ").append(HexDigits(rgb));
  return "#!/bin/sh\n"
         "# Kelvaro palette: sets the terminal's sixteen colours.\n"
         "n=0\n"
         "for c in" +
         colours +
         "; do\n"
         "  r=${c%????}\n"
         "  g=${c#??}\n"
         "  g=${g%??}\n"
         "  b=${c#????}\n"
         "  if [ \"$TERM\" = linux ]; then\n"
         "    printf '\\033]P%x%s' \"$n\" \"$c\"\n"
         "  elif [ -n \"$TMUX\" ]; then\n"
         "    printf '\\033Ptmux;\\033\\033]4;%d;rgb:%s/%s/%s\\033\\033\\\\\\033\\\\' \"$n\" \"$r\" \"$g\" \"$b\"\n"
         "  else\n"
         "    printf '\\033]4;%d;rgb:%s/%s/%s\\033\\\\' \"$n\" \"$r\" \"$g\" \"$b\"\n"
         "  fi\n"
         "  n=$((n + 1))\n"
         "done\n";
}

}  // namespace

const Format kShFormat = {
    "sh", "a POSIX shell script printing the colours' escapes (write only)", ".sh", nullptr, nullptr, Write};

}  // namespace formats
