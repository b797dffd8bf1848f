// --simulate on a terminal in a pty: while it runs the terminal's palette
// and its dynamic colours hold what the viewer sees of each colour it
// reported; after a key, the time or a signal, every entry is byte for
// byte what the terminal reported, as after the editor's discard.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "readability/vision_simulation.h"
#include "support/program_in_pty.h"
#include "support/run_command.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramExit;
using testing_support::ProgramInPty;
using testing_support::ProgramOptions;
using testing_support::TerminalPalette;
using testing_support::XtermPalette;

// "rgb:cdcd/0000/0000" as a colour.
color::Rgb FromReply(const std::string& reply) {
  return color::FromChannels(std::stoul(reply.substr(4, 4), nullptr, 16), std::stoul(reply.substr(9, 4), nullptr, 16),
                             std::stoul(reply.substr(14, 4), nullptr, 16), 16);
}

// What the program sends for a colour: "rgb:rr/gg/bb".
std::string SetText(const color::Rgb& rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "rgb:%02x/%02x/%02x", color::ToEight(rgb.red), color::ToEight(rgb.green),
                color::ToEight(rgb.blue));
  return text;
}

// The palette the terminal holds while the viewer's colours show.
TerminalPalette Simulated(const TerminalPalette& reported, readability::Deficiency deficiency) {
  TerminalPalette seen = reported;
  for (auto& entry : seen)
    if (entry) entry = SetText(readability::Simulate(FromReply(*entry), deficiency));
  return seen;
}

// Dynamic colours a viewer sees otherwise than they are (xterm's black and
// white look the same to every viewer).
testing_support::DynamicColours Dynamic() {
  return {{10, "rgb:e0e0/3030/3030"},
          {11, "rgb:1010/4040/1010"},
          {12, "rgb:ffff/0000/0000"},
          {17, "rgb:0000/8080/ffff"},
          {19, "rgb:ffff/ffff/0000"}};
}

testing_support::DynamicColours Simulated(const testing_support::DynamicColours& reported,
                                          readability::Deficiency deficiency) {
  testing_support::DynamicColours seen = reported;
  for (auto& [number, text] : seen) text = SetText(readability::Simulate(FromReply(text), deficiency));
  return seen;
}

ProgramOptions SimulateOn(const TerminalPalette& reports, std::vector<std::string> args) {
  ProgramOptions options;
  options.args = std::move(args);
  options.reports = reports;
  options.dynamicReports = Dynamic();
  return options;
}

TEST(SimulateCommand, ShowsTheViewersColoursUntilAKeyThenPutsBackEveryReply) {
  const TerminalPalette reported = XtermPalette();
  const TerminalPalette seen = Simulated(reported, readability::Deficiency::Deutan);
  const auto seenDynamic = Simulated(Dynamic(), readability::Deficiency::Deutan);
  ASSERT_NE(seen, reported);
  for (const auto& [number, text] : Dynamic()) ASSERT_NE(seenDynamic.at(number), text) << number;
  ProgramInPty program(SimulateOn(reported, {"--simulate", "deutan"}));
  ASSERT_TRUE(program.WaitUntil(
      [&](const std::string& out) {
        return testing_support::PaletteAfter(reported, out) == seen &&
               testing_support::DynamicAfter(Dynamic(), out) == seenDynamic;
      },
      3s))
      << "the simulated colours never showed";
  // Nothing ends it but a key.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(program.Palette(), seen);
  EXPECT_EQ(program.Dynamic(), seenDynamic) << "foreground, background, cursor and selection too";
  const size_t shown = program.OutputSize();
  ASSERT_TRUE(program.SendKeys("x"));
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_EQ(program.Stderr(), "");
  EXPECT_EQ(program.Stdout(), "");
  EXPECT_EQ(program.Palette(), reported) << "every entry byte for byte as reported";
  EXPECT_EQ(program.Dynamic(), Dynamic()) << "every dynamic colour byte for byte as reported";
  // The put-back re-sends each reply as the terminal gave it, once.
  const auto back = testing_support::ParsePaletteChanges(program.Output().substr(shown));
  ASSERT_EQ(back.size(), 16u);
  for (size_t n = 0; n < 16; ++n) EXPECT_EQ(back[n].text, *reported[n]) << n;
  EXPECT_EQ(testing_support::ParseDynamicChanges(program.Output().substr(shown)).size(), 5u);
  ASSERT_TRUE(program.ModeAtExit());
  EXPECT_EQ(program.ModeAtExit()->c_lflag, program.ModeAtStart().c_lflag) << "cooked mode back";
}

TEST(SimulateCommand, EachKindShowsItsOwnColours) {
  const TerminalPalette reported = XtermPalette();
  const std::pair<const char*, readability::Deficiency> kinds[] = {{"protan", readability::Deficiency::Protan},
                                                                   {"tritan", readability::Deficiency::Tritan},
                                                                   {"achromat", readability::Deficiency::Achromat}};
  for (const auto& [name, deficiency] : kinds) {
    const TerminalPalette seen = Simulated(reported, deficiency);
    ProgramInPty program(SimulateOn(reported, {"--simulate", name, "--for", "0.3"}));
    EXPECT_TRUE(program.WaitUntil(
        [&](const std::string& out) { return testing_support::PaletteAfter(reported, out) == seen; }, 3s))
        << name;
    const ProgramExit end = program.WaitForExit();
    EXPECT_EQ(end.code, 0) << name;
    EXPECT_EQ(program.Palette(), reported) << name;
  }
  // An achromat sees grays.
  for (const auto& entry : Simulated(reported, readability::Deficiency::Achromat))
    EXPECT_TRUE(entry->substr(4, 2) == entry->substr(7, 2) && entry->substr(7, 2) == entry->substr(10, 2)) << *entry;
}

TEST(SimulateCommand, ForEndsItByItselfAndWithoutItNothingDoes) {
  ProgramInPty program(SimulateOn(XtermPalette(), {"--simulate", "deutan", "--for", "0.5"}));
  const auto start = ProgramInPty::Clock::now();
  const ProgramExit end = program.WaitForExit(5s);
  const auto took = ProgramInPty::Clock::now() - start;
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0) << program.Stderr();
  EXPECT_GE(took, 500ms);
  EXPECT_LT(took, 3s);
  EXPECT_EQ(program.Palette(), XtermPalette());
}

// A signal puts the colours back and then ends the program by itself;
// Ctrl+C in the raw terminal is a key like any other.
TEST(SimulateCommand, ASignalOrCtrlCPutsTheColoursBack) {
  const TerminalPalette reported = XtermPalette();
  const TerminalPalette seen = Simulated(reported, readability::Deficiency::Deutan);
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    ProgramInPty program(SimulateOn(reported, {"--simulate", "deutan"}));
    ASSERT_TRUE(program.WaitUntil(
        [&](const std::string& out) { return testing_support::PaletteAfter(reported, out) == seen; }, 3s));
    ASSERT_TRUE(program.Signal(sig));
    const ProgramExit end = program.WaitForExit();
    EXPECT_FALSE(end.exited) << sig;
    EXPECT_EQ(end.signal, sig);
    EXPECT_EQ(program.Palette(), reported) << sig;
    EXPECT_EQ(program.Dynamic(), Dynamic()) << sig;
  }
  ProgramInPty program(SimulateOn(reported, {"--simulate", "deutan"}));
  ASSERT_TRUE(program.WaitUntil(
      [&](const std::string& out) { return testing_support::PaletteAfter(reported, out) == seen; }, 3s));
  ASSERT_TRUE(program.SendKeys("\x03"));
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(program.Palette(), reported);
}

// A stop gives the shell the terminal's own colours; on the continue the
// viewer's show again, until the key.
TEST(SimulateCommand, AStopPutsTheColoursBackAndTheContinueShowsThemAgain) {
  const TerminalPalette reported = XtermPalette();
  const TerminalPalette seen = Simulated(reported, readability::Deficiency::Tritan);
  ProgramInPty program(SimulateOn(reported, {"--simulate", "tritan"}));
  ASSERT_TRUE(program.WaitUntil(
      [&](const std::string& out) { return testing_support::PaletteAfter(reported, out) == seen; }, 3s));
  const size_t shown = program.OutputSize();
  ASSERT_TRUE(program.Signal(SIGTSTP));
  // A session of its own is an orphaned process group: the stop is
  // discarded, and the program takes the terminal back at once, as after a
  // continue. (A SIGCONT sent now could discard the pending stop.)
  ASSERT_TRUE(program.WaitUntil(
      [&](const std::string& out) { return testing_support::ParsePaletteChanges(out.substr(shown)).size() >= 32; },
      3s));
  const auto changes = testing_support::ParsePaletteChanges(program.Output().substr(shown));
  for (size_t n = 0; n < 16; ++n) {
    EXPECT_EQ(changes[n].text, *reported[n]) << "put back at the stop: " << n;
    EXPECT_EQ(changes[16 + n].text, *seen[n]) << "shown again: " << n;
  }
  ASSERT_TRUE(program.SendKeys("q"));
  const ProgramExit end = program.WaitForExit();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(program.Palette(), reported);
}

// tmux 3.3a reports only what the pane set: the others are left alone, as
// the put-back leaves them, and the user is told.
TEST(SimulateCommand, AColourNotReportedIsLeftAloneAndSaidSo) {
  TerminalPalette reported{};
  for (size_t n = 0; n < 8; ++n) reported[n] = XtermPalette()[n];
  ProgramOptions options = SimulateOn(reported, {"--simulate", "protan", "--for", "0.2"});
  options.replies = ProgramOptions::Replies::Tmux;
  // tmux 3.3a answers no OSC 10 .. 19 either.
  options.dynamicReports = {};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(program.Stderr(),
            "kelvaro: the terminal did not report colours 8, 9, 10, 11, 12, 13, 14, 15 and its foreground, background "
            "and cursor, which stayed as they were\n");
  const auto changes = testing_support::ParsePaletteChanges(program.Output());
  ASSERT_EQ(changes.size(), 16u) << "eight shown, eight put back";
  for (const auto& change : changes) EXPECT_LT(change.index, 8) << change.text;
  EXPECT_TRUE(testing_support::ParseDynamicChanges(program.Output()).empty()) << "none reported, none set";
  EXPECT_EQ(program.Palette(), reported);
}

TEST(SimulateCommand, NothingReportedIsNothingChanged) {
  ProgramOptions options = SimulateOn(XtermPalette(), {"--simulate", "deutan"});
  options.answers = false;
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(program.Stderr(),
            "kelvaro: cannot show the simulated colours: the terminal reported none of its colours\n");
  EXPECT_TRUE(testing_support::ParsePaletteChanges(program.Output()).empty());
}

// Konsole shows none of the palette changes it takes: nothing is sent, and
// the user is told, as --apply tells them.
TEST(SimulateCommand, KonsoleIsToldSoAndNothingIsSent) {
  ProgramOptions options = SimulateOn(XtermPalette(), {"--simulate", "deutan"});
  options.env = {{"KONSOLE_VERSION", "221203"}, {"TMUX", std::nullopt}, {"STY", std::nullopt}};
  ProgramInPty program(options);
  const ProgramExit end = program.WaitForExit();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 5);
  EXPECT_EQ(program.Stderr(),
            "kelvaro: this terminal does not take palette changes, so it cannot show the simulated colours; nothing "
            "was changed\n");
  EXPECT_TRUE(testing_support::ParsePaletteChanges(program.Output()).empty());
  EXPECT_EQ(program.PaletteQueries(), 0);
}

TEST(SimulateCommand, BadArgumentsAreUsageErrorsAndNoTerminalIsRefused) {
  const std::pair<std::vector<std::string>, const char*> usage[] = {
      {{"--simulate"}, "--simulate needs a KIND (protan, deutan, tritan or achromat)"},
      {{"--simulate", "deuteranopia"}, "--simulate: KIND is protan, deutan, tritan or achromat, not 'deuteranopia'"},
      {{"--simulate", "deutan", "--for", "0"}, "--simulate: --for takes a number of seconds above 0 and at most"},
      {{"--simulate", "deutan", "--for", "1e9"}, "--simulate: --for takes a number of seconds"},
      {{"--simulate", "deutan", "tritan"}, "--simulate takes one KIND, but was also given 'tritan'"},
      {{"--simulate", "deutan", "--min", "3"}, "--min is not an option of --simulate"},
  };
  for (const auto& [args, says] : usage) {
    const auto r = testing_support::RunCommand(args);
    EXPECT_EQ(r.code, 2) << says;
    EXPECT_EQ(r.err.rfind(std::string("kelvaro: ") + says, 0), 0u) << r.err;
  }
  const auto r = testing_support::RunCommand({"--simulate", "deutan"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "This program requires a VGA video system.\n");
}

}  // namespace
