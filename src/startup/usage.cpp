/*
 * Builds the text that explains the command line: fixed paragraphs on usage, palette files and
 * settings, followed by lists generated from the command and option tables. The generated part
 * flows from the tables through helpers that split a summary into words, refill them to the width,
 * and place them in the description column. Since the lists are read from the tables on each call,
 * a changed entry there shows up here without an edit, while the fixed paragraphs are broken and
 * aligned by hand. Nothing is printed here and no state is kept between calls.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "startup/option_commands.h"
#include "startup/program_entry.h"

namespace {

// The usage fits a terminal of 80 columns without touching the last one.
constexpr size_t kWidth = 79;
// Where the descriptions of the commands and options start.
constexpr size_t kColumn = 19;

// Runs of spaces, and spaces at either end, give no empty words; only the space character
// separates.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    // The last word has no space after it, so find gives npos; the clamp makes the word end with
    // the text, and the step past it ends the loop.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The words after line, broken into lines of at most kWidth columns, each
// further line after indent spaces; ends with a newline. A line ending in a
// space takes its first word without another.
std::string Wrapped(std::string line, size_t indent, const std::vector<std::string>& words) {
  std::string text;
  size_t wordsOnLine = 0;
  for (const std::string& word : words) {
    const bool space = !line.empty() && line.back() != ' ';
    // A line of 70 columns still takes a word of 8 (70 + 1 + 8 = 79), but one of 9 starts a new
    // line. The first word on a line is exempt, so a word too long for the width overflows instead
    // of leaving an empty line before it.
    if (wordsOnLine > 0 && line.size() + (space ? 1 : 0) + word.size() > kWidth) {
      text += line + "\n";
      line.assign(indent, ' ');
      wordsOnLine = 0;
    } else if (space) {
      line += ' ';
    }
    line += word;
    ++wordsOnLine;
  }
  return text + line + "\n";
}

// A name and its description: on one line when the name leaves room.
std::string Entry(const std::string& name, std::string_view summary) {
  std::string left = "  " + name;
  std::string text;
  // A name of 15 characters makes left 17 long and is padded to 19, so at least two spaces precede
  // the description. With 16 the test fails (18 + 1 is not below 19) and the description goes on
  // the next line.
  if (left.size() + 1 < kColumn) {
    left.resize(kColumn, ' ');
  } else {
    text = left + "\n";
    left = std::string(kColumn, ' ');
  }
  return text + Wrapped(left, kColumn, Words(summary));
}

// Compares the characters, not the pointers; null when the table has no such option.
const OptionDefinition* Definition(const char* name) {
  for (const OptionDefinition& option : AllOptions())
    if (std::string_view(option.name) == name) return &option;
  return nullptr;
}

// "FILE --to FORMAT [--from FORMAT] ...": what follows the command's name.
std::vector<std::string> SynopsisWords(const OptionCommand& command) {
  std::vector<std::string> words;
  if (*command.operands.usage) words.emplace_back(command.operands.usage);
  for (const CommandOption& option : command.options) {
    const OptionDefinition* known = Definition(option.name);
    // The command's own value name wins over the option's general one; with neither, the option is
    // shown as a bare flag.
    const char* value = option.value ? option.value : known ? known->value : nullptr;
    // Option and value form one word with a space inside, so wrapping never parts "--to" from
    // "FORMAT" or splits the brackets.
    const std::string word = std::string(option.name) + (value ? std::string(" ") + value : "");
    words.push_back(option.need == OptionNeed::Required ? word : "[" + word + "]");
  }
  return words;
}

// The length test mirrors the one in Entry, so a synopsis passed there shares its line with the
// summary. A longer one wraps with an indent of 3 + name length (two spaces, the name, one space),
// which lines its continuation up under the first word after the name; the summary then starts on
// a line of its own.
std::string CommandLines() {
  std::string lines;
  for (const OptionCommand& command : OptionCommands()) {
    const std::string name = (command.name == std::string_view("--help") ? "-h, " : "") + std::string(command.name);
    const std::vector<std::string> words = SynopsisWords(command);
    std::string synopsis = name;
    for (const std::string& word : words) synopsis += " " + word;
    // A short synopsis leaves room for the summary after it.
    if (2 + synopsis.size() + 1 < kColumn)
      lines += Entry(synopsis, command.summary);
    else
      lines += Wrapped("  " + name, 3 + name.size(), words) +
               Wrapped(std::string(kColumn, ' '), kColumn, Words(command.summary));
  }
  return lines;
}

std::string OptionLines() {
  std::string lines;
  for (const OptionDefinition& option : AllOptions())
    lines += Entry(std::string(option.name) + (option.value ? std::string(" ") + option.value : ""), option.summary);
  return lines;
}

}  // namespace

// The settings are padded by hand to the same column 19 as the generated lists (2 + 14 + 3 for
// KELVARO_DRIVES), so a change of kColumn needs these literals changed too.
std::string UsageText() {
  return "Usage: kelvaro [PALETTE]\n"
         "       kelvaro COMMAND [ARGUMENT]...\n"
         "\n"
         "Without an argument, edit the terminal's sixteen text colours: pick a colour\n"
         "in the grid, set its red, green and blue (0-63) with the scroll bars, save and\n"
         "load palette files, and quit discarding or retaining the changes. Two or more\n"
         "arguments start the editor too.\n"
         "\n"
         "With one argument, apply the palette file PALETTE (its extension is made .PAL)\n"
         "to the terminal and end, for use from scripts. Exit code 0 when applied, 2 when\n"
         "the file cannot be loaded, 1 when there is no usable terminal. A name starting\n"
         "with / is a host path; any other is a DOS name of at most 79 characters. After\n"
         "a first argument of --, the arguments are names even when they start with -.\n"
         "\n"
         "A palette file is 48 bytes: red, green and blue (each 0-63) of colours 0 to 15,\n"
         "in that order, with no header.\n"
         "\n"
         "Settings (the editor's; applying a file reads only KELVARO_DRIVES):\n"
         "  KELVARO_DRIVES   drive letters and the folders they stand for, e.g.\n"
         "                   C=/srv/pal;D=/tmp (default: C: is /)\n"
         "  KELVARO_DISPLAY  truecolor or palette, to force how colours are shown\n"
         "\n"
         "Commands (a first argument starting with -- is one; a wrong one exits 2):\n" +
         CommandLines() +
         "\n"
         "Options follow the command, in any order with its operands: --opt VALUE or\n"
         "--opt=VALUE, -o OUT or -oOUT; each at most once, its name in full; -- ends the\n"
         "options. A FILE of - is standard input. A failed write of standard output\n"
         "exits 1.\n" +
         OptionLines();
}
