// The tables of the option commands, and the usage and manual page made
// from them or written beside them: each says exactly what the parser
// accepts, and the usage fits an 80-column terminal.
#include "startup/option_commands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Names go into a set, so an option listed twice counts once. The first test relies on this: a set
// smaller than the command's list means a repeated option.
std::set<std::string> OptionsOf(const OptionCommand& command) {
  std::set<std::string> names;
  for (const CommandOption& option : command.options) names.insert(option.name);
  return names;
}

TEST(OptionTables, EveryOptionIsDefinedOnceAndTakenBySomeCommand) {
  std::set<std::string> defined, taken;
  for (const OptionDefinition& option : AllOptions()) {
    EXPECT_TRUE(defined.insert(option.name).second) << option.name << " is defined twice";
    const std::string name = option.name;
    // A name has to be a dash and one character, as "-o", or begin with two dashes, as "--from";
    // rfind with position 0 matches only at the start.
    EXPECT_TRUE((name.size() == 2 && name[0] == '-') || name.rfind("--", 0) == 0) << name;
  }
  std::set<std::string> commands;
  for (const OptionCommand& command : OptionCommands()) {
    EXPECT_TRUE(commands.insert(command.name).second) << command.name;
    EXPECT_EQ(defined.count(command.name), 0u) << command.name << " is both a command and an option";
    EXPECT_EQ(OptionsOf(command).size(), command.options.size()) << command.name << " takes an option twice";
    for (const CommandOption& option : command.options) {
      EXPECT_EQ(defined.count(option.name), 1u) << command.name << " takes " << option.name << ", never defined";
      taken.insert(option.name);
    }
  }
  // The loop already showed that each option taken is defined. Equality adds the other direction:
  // an option no command takes fails here.
  EXPECT_EQ(taken, defined);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Usage, FitsEightyColumnsAndShowsEachCommandWithItsOptions) {
  const std::string usage = UsageText();
  for (const std::string& line : Lines(usage)) EXPECT_LE(line.size(), 79u) << line;
  // A command's synopsis runs from its name to its summary.
  for (const OptionCommand& command : OptionCommands()) {
    // An entry starts on a new line after two spaces, and the entry of --help begins with its
    // short form, "-h, --help". The std::string makes the comparison one of text, not of pointers.
    const size_t at =
        usage.find("\n  " + std::string(command.name == std::string("--help") ? "-h, " : "") + command.name);
    ASSERT_NE(at, std::string::npos) << command.name;
    const size_t end = usage.find(command.summary, at);
    // Without this stop, a missing summary would stretch the synopsis to the end of the usage, and
    // options of later commands would satisfy the checks below.
    ASSERT_NE(end, std::string::npos) << command.name << ": its summary";
    std::string synopsis = usage.substr(at, end - at);
    for (const CommandOption& option : command.options) {
      // A required option stands bare between spaces, as " --to ". An optional one follows an
      // opening bracket, as "[--to", and what comes after it is left open, since it may be a value
      // or the closing bracket.
      const bool required = option.need == OptionNeed::Required;
      EXPECT_NE(synopsis.find((required ? " " : "[") + std::string(option.name) + (required ? " " : "")),
                std::string::npos)
          << command.name << " " << option.name << "\n"
          << synopsis;
    }
  }
  // Each option also has a line of its own, with its value's name if it takes one; value is null
  // otherwise. The closing space keeps a longer name from passing for a shorter one.
  for (const OptionDefinition& option : AllOptions())
    EXPECT_NE(
        usage.find("\n  " + std::string(option.name) + (option.value ? std::string(" ") + option.value : "") + " "),
        std::string::npos)
        << option.name;
}

// "\-\-from" for "--from", as the page spells it.
std::string ManEscaped(const char* name) {
  std::string escaped;
  for (const char* c = name; *c; ++c) escaped += *c == '-' ? std::string("\\-") : std::string(1, *c);
  return escaped;
}

// A tagged paragraph of its own: ".TP" then ".B \-\-force" or
// ".BI \-\-from " format"".
bool HasParagraph(const std::string& page, const char* name) {
  const std::string escaped = ManEscaped(name);
  // The newline or the quote after the name ends it, so a longer option that starts the same way
  // does not count.
  return page.find(".TP\n.B " + escaped + "\n") != std::string::npos ||
         page.find(".TP\n.BI " + escaped + " \"") != std::string::npos;
}

// The options named in a piece of the manual page.
std::set<std::string> ManOptions(const std::string& text) {
  std::set<std::string> found;
  for (const OptionDefinition& option : AllOptions()) {
    const std::string escaped = ManEscaped(option.name);
    // Looks at each occurrence, since the first may be only a part of a longer name.
    for (size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at + 1)) {
      const char after = at + escaped.size() < text.size() ? text[at + escaped.size()] : ' ';
      // A letter, digit or backslash after the match means the name goes on: "\-o" inside
      // "\-\-only" is followed by "n" and skipped. The cast is needed because isalnum is undefined
      // for negative char values.
      if (!std::isalnum(static_cast<unsigned char>(after)) && after != '\\') found.insert(option.name);
    }
  }
  return found;
}

TEST(ManualPage, ItsSynopsisGivesEachCommandTheOptionsItTakesAndItsTextDescribesEach) {
  std::ifstream in(KELVARO_MAN_PAGE);
  ASSERT_TRUE(in) << KELVARO_MAN_PAGE;
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string page = whole.str();
  const size_t from = page.find(".SH SYNOPSIS"), to = page.find(".SH DESCRIPTION");
  // substr throws when it starts at npos, so both headings must be found before the cut.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string synopsis = page.substr(from, to - from);
  for (const OptionCommand& command : OptionCommands()) {
    const size_t at = synopsis.find(ManEscaped(command.name));
    ASSERT_NE(at, std::string::npos) << command.name << " is not in the synopsis";
    // A command's entry ends at the next ".br". The last may have none: end is then npos, and
    // substr stops at the end of the synopsis.
    const size_t end = synopsis.find(".br", at);
    EXPECT_EQ(ManOptions(synopsis.substr(at, end - at)), OptionsOf(command)) << command.name;
    EXPECT_TRUE(HasParagraph(page, command.name)) << command.name;
  }
  for (const OptionDefinition& option : AllOptions()) EXPECT_TRUE(HasParagraph(page, option.name)) << option.name;
}

}  // namespace
