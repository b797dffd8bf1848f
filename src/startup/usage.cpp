/*
 * Builds the help text as one string: a fixed description followed by an option list generated
 * from the OptionCommands() table. A command in that table shows up in the help without an edit
 * here, while the settings and exit codes are literals to be kept in step by hand.
 */
#include <string>

#include "startup/option_commands.h"
#include "startup/program_entry.h"

namespace {

std::string OptionLines() {
  std::string lines;
  for (const OptionCommand& command : OptionCommands()) {
    std::string left = std::string(command.name == std::string("--help") ? "-h, " : "") + command.name;
    // An option without arguments needs an empty string here, not null, since the pointer is
    // dereferenced.
    if (*command.arguments) left += std::string(" ") + command.arguments;
    left = "  " + left;
    // Summaries start at column 19, counted from 0. The 12 characters of "  -h, --help" get 7
    // spaces; 18 characters still leave one, and 19 or more push the summary onto the next line.
    if (left.size() < 19)
      left.resize(19, ' ');
    else
      left += "\n" + std::string(19, ' ');
    lines += left + command.summary + "\n";
  }
  return lines;
}

}  // namespace

std::string UsageText() {
  return "Usage: kelvaro [PALETTE]\n"
         "       kelvaro OPTION [ARGUMENTS]\n"
         "\n"
         "Without an argument, edit the terminal's sixteen text colours: pick a colour\n"
         "in the grid, set its red, green and blue (0-63) with the scroll bars, save and\n"
         "load palette files, and quit discarding or retaining the changes. Two or more\n"
         "arguments start the editor too.\n"
         "\n"
         "With one argument, apply the palette file PALETTE (its extension is made .PAL)\n"
         "to the terminal and end, for use from scripts. Exit code 0 when applied, 2 when\n"
         "the file cannot be loaded, 1 when there is no usable terminal. A name starting\n"
         "with / is a host path; any other is a DOS name of at most 79 characters.\n"
         "\n"
         "A palette file is 48 bytes: red, green and blue (each 0-63) of colours 0 to 15,\n"
         "in that order, with no header.\n"
         "\n"
         "Settings (the editor's; applying a file reads only KELVARO_DRIVES):\n"
         "  KELVARO_DRIVES   drive letters and the folders they stand for, e.g.\n"
         "                   C=/srv/pal;D=/tmp (default: C: is /)\n"
         "  KELVARO_DISPLAY  truecolor or palette, to force how colours are shown\n"
         "\n"
         "Options (a first argument starting with -- is an option; a wrong one exits 2):\n" +
         OptionLines();
}
