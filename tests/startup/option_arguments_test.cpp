// The parsing of a command's arguments through getopt_long, against tables
// of its own: the GNU forms, every refusal, the forms the tables allow
// (optional and repeated operands, values a command parses itself), and
// parses that stay independent of one another.
#include "startup/option_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table for all the commands below, each of which names the options it takes. A null second
// field makes an option a flag. The names overlap on purpose of the cases: "--for" begins
// "--force", while "--fr" and "--forc" each begin just one name.
constexpr OptionDefinition kOptions[] = {
    {"--from", "FORMAT", ""}, {"--to", "FORMAT", ""}, {"--force", nullptr, ""}, {"--for", "SECONDS", ""},
    {"-o", "OUT", ""},        {"--min", "RATIO", ""}, {"--fix", nullptr, ""},
};

// Fills the handler's place in the commands. The tests look at what parsing leaves in
// OptionArguments, not at what a command does.
int Run(const OptionArguments&, ProgramHost&) { return 0; }

// Exactly one operand, and --to must be given. The second and third operand fields are what the
// messages are made of, as in "--convert needs a FILE ('-' for standard input)"; the last two are
// the least and greatest number of operands.
const OptionCommand kConvert = {"--convert",
                                {"FILE", "FILE", " ('-' for standard input)", 1, 1},
                                {{"--to", OptionNeed::Required}, {"--from"}, {"-o"}, {"--force"}},
                                "",
                                Run};
// A least number of 0 makes the FILE optional, so an empty command line is accepted, while a
// second operand is still refused.
const OptionCommand kCheck = {"--check", {"[FILE]", "FILE", "", 0, 1}, {{"--from"}, {"--min"}, {"--fix"}}, "", Run};
const OptionCommand kBrowse = {
    "--browse", {"[DIR|FILE ...]", "DIR or FILE", "", 0, kNoLimit}, {{"--to"}, {"-o"}}, "", Run};
// Takes "--for" but not "--force", so an exact name has to win over the longer one in the shared
// table.
const OptionCommand kSimulate = {"--simulate", {"KIND", "KIND", "", 1, 1}, {{"--for"}}, "", Run};
// No operands and no options, which has a wording of its own: "takes no arguments".
const OptionCommand kVersion = {"--version", {"", "", "", 0, 0}, {}, "", Run};

// What one parse left behind: its verdict, the arguments, everything written to stderr, and the
// exit code.
struct Parsed {
  bool ok = false;
  OptionArguments arguments;
  std::string err;
  int code = -1;
};

// Runs one parse on fresh arguments. The attached operands are put in beforehand, as the caller of
// the parser would for a value joined to the command, and the parser adds its own after them.
Parsed Parse(const OptionCommand& command, const std::vector<std::string>& args,
             const std::vector<std::string>& attached = {}) {
  Parsed p;
  p.arguments.operands = attached;
  testing::internal::CaptureStderr();
  // Starts at 0, so a 2 seen by a test was written by the parser.
  int code = 0;
  p.ok = ParseOptionArguments(command, kOptions, args, p.arguments, &code);
  p.code = code;
  // Ends the capture begun above. gtest allows one stderr capture at a time, so each Parse has to
  // close its own before the next.
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

// Brackets keep an empty argument or one with spaces visible in a failure: {"--to=", "x"} becomes
// " [--to=] [x]".
std::string Shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += " [" + a + "]";
  return s;
}

// A command line and all it should leave: operands in order, options with a value, and flags.
struct Accepted {
  const OptionCommand* command;
  std::vector<std::string> args;
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> flags;
};

TEST(OptionArguments, TheGnuFormsAreAccepted) {
  const Accepted cases[] = {
      {&kConvert, {"x.conf", "--to", "kitty"}, {"x.conf"}, {{"--to", "kitty"}}, {}},
      {&kConvert, {"--to=kitty", "x.conf"}, {"x.conf"}, {{"--to", "kitty"}}, {}},
      {&kConvert, {"x", "--to", "kitty", "-oOUT"}, {"x"}, {{"--to", "kitty"}, {"-o", "OUT"}}, {}},
      {&kConvert, {"x", "--to", "kitty", "-o", "OUT"}, {"x"}, {{"--to", "kitty"}, {"-o", "OUT"}}, {}},
      // A value is the next argument whatever it looks like.
      {&kConvert, {"-", "--to", "kitty", "-o", "-"}, {"-"}, {{"--to", "kitty"}, {"-o", "-"}}, {}},
      {&kConvert, {"--from", "--to", "x", "--to", "foot"}, {"x"}, {{"--from", "--to"}, {"--to", "foot"}}, {}},
      {&kConvert, {"--to=", "x"}, {"x"}, {{"--to", ""}}, {}},
      {&kConvert, {"--to", "kitty", "--force", "--", "--force"}, {"--force"}, {{"--to", "kitty"}}, {"--force"}},
      {&kConvert, {"--to", "kitty", "--", "-o"}, {"-o"}, {{"--to", "kitty"}}, {}},
      // Exactly "--for" though "--force" starts with it.
      {&kSimulate, {"deutan", "--for", "5"}, {"deutan"}, {{"--for", "5"}}, {}},
      {&kCheck, {}, {}, {}, {}},
      {&kCheck, {"--min=4.5", "--fix", "a.conf"}, {"a.conf"}, {{"--min", "4.5"}}, {"--fix"}},
      {&kBrowse, {"a", "b", "--to", "foot", "c", "-od"}, {"a", "b", "c"}, {{"--to", "foot"}, {"-o", "d"}}, {}},
      {&kVersion, {"--"}, {}, {}, {}},
  };
  for (const Accepted& c : cases) {
    const Parsed p = Parse(*c.command, c.args);
    // Stops at the first refusal, since there would be no arguments worth comparing.
    ASSERT_TRUE(p.ok) << c.command->name << Shown(c.args) << ": " << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.arguments.operands, c.operands) << Shown(c.args);
    // The whole map is compared, so an option that should not be there fails as much as a missing
    // one. The order of the pairs in the table does not matter.
    EXPECT_EQ(p.arguments.values, (std::map<std::string, std::string>(c.values.begin(), c.values.end())))
        << Shown(c.args);
    EXPECT_EQ(p.arguments.flags, (std::set<std::string>(c.flags.begin(), c.flags.end()))) << Shown(c.args);
  }
}

// The attached operand keeps its place before the others and counts towards the limit: "protan"
// and "deutan" make two where --simulate takes one.
TEST(OptionArguments, AnOperandAttachedToTheCommandComesFirst) {
  const Parsed p = Parse(kBrowse, {"b", "--to", "foot"}, {"a"});
  ASSERT_TRUE(p.ok) << p.err;
  EXPECT_EQ(p.arguments.operands, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(Parse(kSimulate, {"deutan"}, {"protan"}).ok) << "it counts as an operand";
}

struct Refused {
  const OptionCommand* command;
  std::vector<std::string> args;
  std::string message;  // the whole first line after "kelvaro: "
};

// Compares all of stderr, so a misuse gives one message and the pointer to the help, nothing more.
// A bad option is reported before a missing one: "--t=kitty" is called unrecognized though --to is
// absent too. Control bytes from the command line appear escaped, ESC as \e and 0x9b as \x9b, so a
// message cannot steer the terminal.
TEST(OptionArguments, EveryMisuseIsAUsageErrorSayingWhat) {
  const Refused cases[] = {
      {&kConvert, {"x", "--to", "k", "--everywhere"}, "--convert: unrecognized option '--everywhere'"},
      {&kConvert, {"x", "--to=k", "--bogus=1"}, "--convert: unrecognized option '--bogus'"},
      {&kConvert, {"x", "--to", "k", "-x"}, "--convert: unrecognized option '-x'"},
      // Abbreviations are refused, also where getopt_long would take them.
      {&kConvert,
       {"x", "--to", "k", "--fr", "kitty"},
       "--convert: unrecognized option '--fr' (options are written out in full: --from)"},
      {&kConvert, {"x", "--t=kitty"}, "--convert: unrecognized option '--t' (options are written out in full: --to)"},
      {&kConvert,
       {"x", "--to", "k", "--forc"},
       "--convert: unrecognized option '--forc' (options are written out in full: --force)"},
      {&kConvert, {"x", "--to"}, "--convert: option '--to' needs a value"},
      {&kConvert, {"x", "--to", "k", "-o"}, "--convert: option '-o' needs a value"},
      {&kConvert, {"x", "--to", "k", "--force=yes"}, "--convert: option '--force' takes no value"},
      {&kConvert, {"x", "--to", "k", "--min", "3"}, "--min is not an option of --convert"},
      {&kConvert, {"x", "--to", "k", "--for", "3"}, "--for is not an option of --convert"},
      {&kConvert, {"x", "--to", "kitty", "--to", "foot"}, "--convert: --to is given more than once"},
      {&kConvert, {"x", "--to", "k", "-oa", "-ob"}, "--convert: -o is given more than once"},
      {&kConvert, {"x", "--to", "k", "--force", "--force"}, "--convert: --force is given more than once"},
      {&kConvert, {"--to", "kitty"}, "--convert needs a FILE ('-' for standard input)"},
      {&kConvert, {"a", "--to", "kitty", "b"}, "--convert takes one FILE, but was also given 'b'"},
      {&kConvert, {"x"}, "--convert needs --to FORMAT"},
      {&kCheck, {"a", "b"}, "--check takes one FILE, but was also given 'b'"},
      {&kSimulate, {}, "--simulate needs a KIND"},
      {&kVersion, {"x"}, "--version takes no arguments, but was given 'x'"},
      {&kVersion, {"--help"}, "--version takes no arguments, but was given '--help'"},
      {&kVersion, {"--", "--help"}, "--version takes no arguments, but was given '--help'"},
      {&kVersion, {"--to", "x"}, "--to is not an option of --version"},
      {&kConvert, {"x", "--to", "k", "--\x1b]0;t\x07"}, "--convert: unrecognized option '--\\e]0;t\\x07'"},
      {&kConvert, {"y", "--to", "k", "\x9b"}, "--convert takes one FILE, but was also given '\\x9b'"},
  };
  for (const Refused& c : cases) {
    const Parsed p = Parse(*c.command, c.args);
    EXPECT_FALSE(p.ok) << c.command->name << Shown(c.args);
    EXPECT_EQ(p.code, 2) << Shown(c.args);
    EXPECT_EQ(p.err, "kelvaro: " + c.message + "\nTry 'kelvaro --help' for more information.\n") << Shown(c.args);
  }
}

// getopt_long's state is global, down to a place inside "-xo" where a
// parse stopped: a parse after it starts afresh (under ASan, a stale place
// would be a read of freed memory).
TEST(OptionArguments, ParsesAreIndependentOfOneAnother) {
  // Repeated so that the good parses of one round are also followed by the failing ones of the
  // next.
  for (int round = 0; round < 3; ++round) {
    // Refused at -x, with "oOUT" in the same argument still unread.
    EXPECT_FALSE(Parse(kConvert, {"x", "--to", "k", "-xoOUT"}).ok);
    // Refused at the second -o, before the last one, which lacks its value, is reached.
    EXPECT_FALSE(Parse(kConvert, {"x", "--to", "k", "-oa", "-ob", "-o"}).ok);
    // The option comes first, so a scan that resumed at an old place would miss it or read it
    // wrongly.
    const Parsed p = Parse(kConvert, {"-oNEW", "y", "--to", "foot"});
    ASSERT_TRUE(p.ok) << p.err;
    EXPECT_EQ(p.arguments.Value("-o"), "NEW");
    EXPECT_EQ(p.arguments.operands, std::vector<std::string>{"y"});
    const Parsed second = Parse(kConvert, {"y", "--to", "foot"});
    ASSERT_TRUE(second.ok) << second.err;
    // The -o of the parse before must not carry over.
    EXPECT_FALSE(second.arguments.Has("-o"));
  }
}

// POSIXLY_CORRECT makes getopt_long stop at the first operand; the command's
// options may follow its FILE all the same.
TEST(OptionArguments, OptionsFollowOperandsAlsoWhenPosixlyCorrect) {
  // Set before the parse because getopt_long looks at the variable when it begins a scan.
  setenv("POSIXLY_CORRECT", "1", 1);
  const Parsed p = Parse(kConvert, {"x", "--to", "kitty"});
  // Cleared before the first assertion, which would otherwise leave the test with the variable
  // still set for those after it.
  unsetenv("POSIXLY_CORRECT");
  ASSERT_TRUE(p.ok) << p.err;
  // Had parsing stopped at "x", "--to" and "kitty" would have been surplus operands and the
  // command refused.
  EXPECT_EQ(p.arguments.Value("--to"), "kitty");
}

}  // namespace
