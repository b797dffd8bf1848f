#include "startup/program_entry.h"

std::string UsageText() {
  return "Usage: kelvaro [PALETTE]\n"
         "\n"
         "Without an argument, edit the terminal's sixteen text colours: pick a colour\n"
         "in the grid, set its red, green and blue (0-63) with the scroll bars, save and\n"
         "load palette files, and quit discarding or retaining the changes.\n"
         "\n"
         "With one argument, apply the palette file PALETTE (its extension is made .PAL)\n"
         "to the terminal and end, for use from scripts. Exit code 0 when applied, 2 when\n"
         "the file cannot be loaded, 1 when there is no usable terminal.\n"
         "\n"
         "A palette file is 48 bytes: red, green and blue (each 0-63) of colours 0 to 15,\n"
         "in that order, with no header.\n"
         "\n"
         "Settings:\n"
         "  KELVARO_DRIVES   drive letters and the folders they stand for, e.g.\n"
         "                   C=/srv/pal;D=/tmp (default: C: is /)\n"
         "  KELVARO_DISPLAY  truecolor or palette, to force how colours are shown\n"
         "\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n";
}
