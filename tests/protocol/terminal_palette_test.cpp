/*
 * Checks how palette answers from a terminal are asked for, parsed, loaded into an emulated VGA
 * and turned back into escapes. The parser tests feed byte strings straight to ParsePaletteReplies
 * and look at the colours, the raw reply texts, the sentinel flag and the leftover input. The
 * query tests run QueryTerminalPalette on the slave side of a pty, where a FakeTerminal thread on
 * the master, a silent master or a signal decides how the wait ends. The remaining tests turn
 * answers or VGA state into restore and apply sequences, where ANSI and VGA colour numbers must
 * not be mixed up.
 */
#include "protocol/terminal_palette.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "support/pty_pair.h"
#include "support/rgb8.h"
#include "terminal/tty.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using protocol::TerminalPaletteAnswer;
using testing_support::EightOf;
using testing_support::PtyPair;
using testing_support::Rgb8;
using testing_support::RgbOf;

// A primary device attributes answer. Queries end with the matching request, so the parser takes
// this answer as the sentinel; appended to a test's bytes, it must be consumed and not show up as
// leftover input.
constexpr const char* kDa1 = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// One colour a case expects. The index subscripts sixteen-element arrays, so it must stay within 0
// to 15; reply is the colour text exactly as received, without index or terminator.
struct Reported {
  int index;
  Rgb8 rgb;
  const char* reply;
};

// One input and the colours it must yield; an empty expected list means that none of the sixteen
// may be reported.
struct ParseCase {
  const char* name;
  const char* bytes;
  std::vector<Reported> expected;
};

// GoogleTest finds this overload through argument-dependent lookup and prints the case's name in a
// failure, instead of a dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseRepliesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRepliesTest, ReportsExactlyTheExpectedColours) {
  const ParseCase& c = GetParam();
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(std::string(c.bytes) + kDa1);
  EXPECT_TRUE(answer.sentinelSeen);
  EXPECT_EQ(answer.leftoverInput, "") << "answers must not turn into input";
  std::array<bool, 16> expectReported{};
  for (const Reported& r : c.expected) {
    expectReported[r.index] = true;
    // Stops the case here, since the colour and reply text of an unreported index mean nothing.
    ASSERT_TRUE(answer.reported[r.index]) << "index " << r.index;
    EXPECT_EQ(EightOf(answer.rgb[r.index]), r.rgb) << "index " << r.index;
    EXPECT_EQ(answer.reply[r.index], r.reply);
  }
  // Catches surplus colours too, which the loop over the expected ones cannot see.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], expectReported[n]) << "index " << n;
}

// Digits after rgb: are scaled to the full range, whatever their width: 8 becomes 0x88, 800
// becomes 2048 * 255 / 4095 = 127.5, rounded to 0x80, and 00ff becomes 255 * 255 / 65535 = 0.99,
// rounded to 1. Digits after # are the high bits instead, so #f80 gives f0, 80, 00. The malformed
// and out-of-range entries are complete sequences: they report no colour, yet are still swallowed
// rather than left as input.
const ParseCase kParseCases[] = {
    {"XtermFourDigitsBel", "\x1b]4;1;rgb:cdcd/0000/0000\x07", {{1, {0xcd, 0, 0}, "rgb:cdcd/0000/0000"}}},
    {"StringTerminator", "\x1b]4;7;rgb:e5e5/e5e5/e5e5\x1b\\", {{7, {0xe5, 0xe5, 0xe5}, "rgb:e5e5/e5e5/e5e5"}}},
    {"KittyDoubledBytes", "\x1b]4;3;rgb:cccc/2424/1d1d\x1b\\", {{3, {0xcc, 0x24, 0x1d}, "rgb:cccc/2424/1d1d"}}},
    // A 4-digit value that is not a doubled byte is rounded, not cut.
    {"FourDigitsRounded", "\x1b]4;3;rgb:00ff/0080/fe80\x1b\\", {{3, {0x01, 0x00, 0xfe}, "rgb:00ff/0080/fe80"}}},
    {"TwoDigits", "\x1b]4;2;rgb:12/34/56\x07", {{2, {0x12, 0x34, 0x56}, "rgb:12/34/56"}}},
    {"OneDigitScaled", "\x1b]4;4;rgb:f/8/0\x07", {{4, {0xff, 0x88, 0x00}, "rgb:f/8/0"}}},
    {"ThreeDigitsScaled", "\x1b]4;5;rgb:fff/800/000\x07", {{5, {0xff, 0x80, 0x00}, "rgb:fff/800/000"}}},
    {"MixedWidths", "\x1b]4;5;rgb:f/80/0000\x07", {{5, {0xff, 0x80, 0x00}, "rgb:f/80/0000"}}},
    {"HashSixDigits", "\x1b]4;6;#a0b1c2\x07", {{6, {0xa0, 0xb1, 0xc2}, "#a0b1c2"}}},
    {"HashShortIsHighBits", "\x1b]4;6;#f80\x07", {{6, {0xf0, 0x80, 0x00}, "#f80"}}},
    {"HashTwelveDigits", "\x1b]4;6;#ffff80800000\x07", {{6, {0xff, 0x80, 0x00}, "#ffff80800000"}}},
    {"RgbaIgnoresAlpha",
     "\x1b]4;8;rgba:7f7f/7f7f/7f7f/ffff\x1b\\",
     {{8, {0x7f, 0x7f, 0x7f}, "rgba:7f7f/7f7f/7f7f/ffff"}}},
    {"TmuxWithoutIndex", "\x1b]4;rgb:1212/3434/5656\x07", {{0, {0x12, 0x34, 0x56}, "rgb:1212/3434/5656"}}},
    {"UpperCaseHex", "\x1b]4;9;rgb:FFFF/0000/ABAB\x1b\\", {{9, {0xff, 0x00, 0xab}, "rgb:FFFF/0000/ABAB"}}},
    {"UpperCasePrefix", "\x1b]4;9;RGB:ff/00/ab\x1b\\", {{9, {0xff, 0x00, 0xab}, "RGB:ff/00/ab"}}},
    {"SeveralInOneSequence",
     "\x1b]4;0;rgb:00/00/00;9;rgb:ff/00/00\x1b\\",
     {{0, {0, 0, 0}, "rgb:00/00/00"}, {9, {0xff, 0, 0}, "rgb:ff/00/00"}}},
    {"GarbageIsNotAColour",
     "\x1b]4;1;rgb:zz/00/00\x07\x1b]4;2;rgb:12/34\x07\x1b]4;3;rgb:12345/0/0\x07\x1b]4;4;blue\x07"
     "\x1b]4;5;rgb:12/34/56/\x07\x1b]4;6;#12345\x07\x1b]4;7;\x07\x1b]4;\x07",
     {}},
    {"IndexOutsideTheTextColours", "\x1b]4;200;rgb:ff/ff/ff\x07", {}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, ParseRepliesTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParsePaletteReplies, InputAmongTheAnswersIsKeptInOrder) {
  // Around the two answers stand a plain key, an arrow key, a function key in its ESC O form and a
  // mouse report; more keys follow the sentinel. Taking out the answers must neither reorder nor
  // split the rest.
  std::string bytes = std::string("a") + "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\" + "\x1b[A" +
                      "\x1b"
                      "OP" +
                      "\x1b]4;2;rgb:00/cd/00\x07" + "\x1b[<0;10;5M" + kDa1 + "q\x1b[B";
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(bytes);
  EXPECT_TRUE(answer.sentinelSeen);
  EXPECT_TRUE(answer.reported[1]);
  EXPECT_TRUE(answer.reported[2]);
  EXPECT_EQ(answer.leftoverInput, "a\x1b[A\x1bOP\x1b[<0;10;5Mq\x1b[B");
}

TEST(ParsePaletteReplies, AnswersAfterTheSentinelStillCount) {
  // GNU screen answers DA1 itself, before the colours the terminal outside
  // answers; keys typed meanwhile stay input.
  std::string bytes = std::string(kDa1) + "k" + "\x1b]4;3;rgb:11/22/33\x07" + "\x1b]4;12;rgb:5c5c/5c5c/ffff\x1b\\";
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(bytes);
  EXPECT_TRUE(answer.sentinelSeen);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], n == 3 || n == 12) << "index " << n;
  EXPECT_EQ(EightOf(answer.rgb[3]), (Rgb8{0x11, 0x22, 0x33}));
  EXPECT_EQ(answer.reply[12], "rgb:5c5c/5c5c/ffff");
  EXPECT_EQ(answer.leftoverInput, "k");
}

TEST(ParsePaletteReplies, AnswersWithoutIndexFollowTheLastAnsweredQuery) {
  // An answer without an index takes the one after the last answered: 2 is followed by 3, then the
  // explicit 9 moves the count on, giving 10 and 11.
  std::string bytes = std::string("\x1b]4;2;rgb:22/22/22\x07") + "\x1b]4;rgb:33/33/33\x07" +
                      "\x1b]4;9;rgb:99/99/99\x07" + "\x1b]4;rgb:aa/aa/aa\x07" + "\x1b]4;rgb:bb/bb/bb\x07";
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(bytes);
  for (int n = 0; n < 16; ++n) {
    bool expected = n == 2 || n == 3 || n == 9 || n == 10 || n == 11;
    EXPECT_EQ(answer.reported[n], expected) << "index " << n;
  }
  EXPECT_EQ(EightOf(answer.rgb[3]), (Rgb8{0x33, 0x33, 0x33}));
  EXPECT_EQ(EightOf(answer.rgb[10]), (Rgb8{0xaa, 0xaa, 0xaa}));
  EXPECT_EQ(EightOf(answer.rgb[11]), (Rgb8{0xbb, 0xbb, 0xbb}));
}

TEST(ParsePaletteReplies, AnUnfinishedSequenceIsInputNotAnAnswer) {
  // Alt+] typed just before a real answer, and an answer cut off at the end.
  std::string bytes = std::string("\x1b]x") + "\x1b]4;1;rgb:cd/00/00\x07" + "\x1b]4;2;rgb:00/cd";
  // The first ESC ] has no terminator before the next ESC ] begins, so it must not swallow the
  // real answer for colour 1. The fragment at the end stays input as well, and its half-read
  // colour 2 is not reported.
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(bytes);
  EXPECT_FALSE(answer.sentinelSeen);
  EXPECT_TRUE(answer.reported[1]);
  EXPECT_FALSE(answer.reported[2]);
  EXPECT_EQ(answer.leftoverInput, "\x1b]x\x1b]4;2;rgb:00/cd");
}

TEST(ParsePaletteReplies, OnlyThePrimaryDeviceAttributesAnswerIsTheSentinel) {
  struct Case {
    const char* bytes;
    bool sentinel;
  };
  const Case cases[] = {
      {"\x1b[?6c", true},          // Linux console
      {"\x1b[?1;2c", true},        // tmux
      {kDa1, true},                // xterm
      {"\x1b[>41;379;0c", false},  // secondary attributes
      {"\x1b[?1;2", false},        // cut off
      {"\x1b[6c", false},
  };
  for (const Case& c : cases) {
    TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(c.bytes);
    // The + 1 skips the leading ESC, which would otherwise reach the console raw in a failure
    // message.
    EXPECT_EQ(answer.sentinelSeen, c.sentinel) << c.bytes + 1;
    // Checks both directions: a recognised sentinel is consumed whole, while anything else comes
    // back as input.
    EXPECT_EQ(answer.leftoverInput.empty(), c.sentinel) << c.bytes + 1;
  }
}

// Plays a terminal on the pty master: collects what the program sends
// until the DA1 request, then sends back the scripted pieces one by one.
class FakeTerminal {
 public:
  FakeTerminal(int master, std::vector<std::string> pieces)
      : thread_([this, master, pieces = std::move(pieces)] {
          // The request may arrive split over several reads, so the search runs over all bytes
          // collected so far.
          while (received_.find("\x1b[c") == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            // The limit lets the thread end when no request comes; without it the join would hang
            // the test.
            if (poll(&p, 1, 5000) <= 0) return;
            char buf[512];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return;
            received_.append(buf, static_cast<size_t>(n));
          }
          for (const std::string& piece : pieces) {
            // The pause makes it likely that the program reads the pieces separately, so its
            // reading has to cope with answers arriving bit by bit.
            std::this_thread::sleep_for(5ms);
            if (write(master, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) return;
          }
        }) {}
  ~FakeTerminal() {
    // Destroying a std::thread that is still joinable terminates the process, so a test that never
    // calls Received needs this join.
    if (thread_.joinable()) thread_.join();
  }
  // What the program sent; valid after Join.
  const std::string& Received() {
    // Joining first means the thread no longer writes to received_ when the caller reads it; the
    // check allows repeated calls.
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  // Must be declared before thread_: members are initialised in this order, and the thread uses
  // the string as soon as it starts.
  std::string received_;
  std::thread thread_;
};

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tty_ = term::Tty::FromFd(pty_.Slave(), false);
    ASSERT_NE(tty_, nullptr);
  }
  PtyPair pty_;
  // Declared after pty_, so it is destroyed first, while the pty it was made from still exists.
  std::unique_ptr<term::Tty> tty_;
};

TEST_F(QueryTest, ReadsTheAnswersUntilTheSentinel) {
  FakeTerminal terminal(pty_.Master(),
                        {"x", "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\", "\x1b]4;12;rgb:5c5c/5c5c/ffff\x1b\\", "y", kDa1});
  auto start = Clock::now();
  TerminalPaletteAnswer answer = protocol::QueryTerminalPalette(*tty_, 3s);
  EXPECT_LT(Clock::now() - start, 2s) << "must stop at the sentinel, not wait out the time";

  // The dynamic colours first, then the palette, the modes and DA1.
  std::string expectedQueries = "\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b]12;?\x1b\\\x1b]17;?\x1b\\\x1b]19;?\x1b\\";
  // A status request goes before every colour query, so index 1 gives ESC [5n followed by ESC
  // ]4;1;? and the terminator.
  for (int n = 0; n < 16; ++n) expectedQueries += "\x1b[5n\x1b]4;" + std::to_string(n) + ";?\x1b\\";
  // Asks for the state of each private mode. The script leaves these and the dynamic colours
  // unanswered, which must not hold up the result.
  for (int mode : {1049, 25, 7, 1000, 1002, 1003, 1006, 2004, 1036})
    expectedQueries += "\x1b[?" + std::to_string(mode) + "$p";
  // Must come last: its answer is what marks the end of the others, and FakeTerminal starts
  // replying only once it sees this request.
  expectedQueries += "\x1b[c";
  EXPECT_EQ(terminal.Received(), expectedQueries);

  EXPECT_TRUE(answer.sentinelSeen);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], n == 1 || n == 12) << "index " << n;
  EXPECT_EQ(EightOf(answer.rgb[1]), (Rgb8{0xcd, 0, 0}));
  EXPECT_EQ(EightOf(answer.rgb[12]), (Rgb8{0x5c, 0x5c, 0xff}));
  EXPECT_EQ(answer.reply[12], "rgb:5c5c/5c5c/ffff");
  EXPECT_EQ(answer.leftoverInput, "xy");
  // The terminal was in cooked mode before, so it is again afterwards.
  EXPECT_FALSE(tty_->IsRaw());
  termios after{};
  // Reads the settings from the pty itself, so the check does not rest on what tty_ believes about
  // its mode.
  ASSERT_EQ(tcgetattr(pty_.Slave(), &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
}

TEST_F(QueryTest, AnswersThatFollowTheDa1AnswerStillCountAndAllSixteenEndTheWait) {
  // GNU screen: its own DA1 answer at once, the colours of the terminal
  // outside after it.
  std::string colours;
  for (int n = 0; n < 16; ++n) colours += "\x1b]4;" + std::to_string(n) + ";rgb:10/20/30\x1b\\";
  FakeTerminal terminal(pty_.Master(), {kDa1, colours});
  const auto start = Clock::now();
  // The colours are sent about 5 ms after the sentinel, so returning at once on the sentinel would
  // lose them.
  TerminalPaletteAnswer answer = protocol::QueryTerminalPalette(*tty_, 3s);
  EXPECT_LT(Clock::now() - start, 2s) << "all sixteen are in: nothing more to wait for";
  for (int n = 0; n < 16; ++n) EXPECT_TRUE(answer.reported[n]) << "index " << n;
  EXPECT_EQ(answer.leftoverInput, "");
}

TEST_F(QueryTest, ATerminalThatAnswersNothingCostsTheBoundedWait) {
  auto start = Clock::now();
  // Uses the default time limit, with nobody replying on the master. The lower bound below shows
  // that a slow terminal gets its time, the upper one that startup is not held up for long.
  TerminalPaletteAnswer answer = protocol::QueryTerminalPalette(*tty_);
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 600ms);
  EXPECT_FALSE(answer.sentinelSeen);
  for (int n = 0; n < 16; ++n) EXPECT_FALSE(answer.reported[n]);
}

TEST(QueryGuard, ASignalDuringTheWaitPutsTheTerminalBack) {
  PtyPair pty;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit or the signal, so it never runs the parent's remaining
  // tests or exit handlers.
  if (child == 0) {
    // An inherited handler or ignored signal would keep SIGTERM from ending the child.
    signal(SIGTERM, SIG_DFL);
    auto tty = term::Tty::FromFd(pty.Slave(), false);
    if (!tty) _exit(10);
    protocol::QueryTerminalPalette(*tty, 10s);
    _exit(11);  // the signal did not end the wait
  }
  // Once the final request has arrived, the child has sent its queries and is about to wait or
  // already waiting, so the signal meets changed terminal settings.
  const std::string queries = pty.ReadFromSlave("\x1b[c", 5s);
  ASSERT_NE(queries.find("\x1b[c"), std::string::npos) << "no queries";
  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Restoring the settings must not swallow the signal: the child has to die from it, not exit
  // with 10 or 11.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  termios after{};
  // Terminal settings belong to the device, not the process, so the parent sees here what the
  // child left behind.
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

TEST_F(QueryTest, APtyIsAskedWithOsc4AndHasNoConsoleColourMap) {
  EXPECT_EQ(protocol::ProtocolFor(*tty_), term::PaletteProtocol::Osc4);
  std::string error;
  TerminalPaletteAnswer answer = protocol::LinuxConsolePalette(*tty_, &error);
  EXPECT_FALSE(error.empty());
  for (int n = 0; n < 16; ++n) EXPECT_FALSE(answer.reported[n]);
}

TEST(LoadAnswerIntoVga, EachAnsiColourLandsInTheDacRegisterOfItsVgaColour) {
  vga::Vga vga;
  // VGA colour 4 (red) shows DAC register 40 instead of 4.
  vga.SetPaletteRegister(4, 40);
  TerminalPaletteAnswer answer;
  answer.reported[1] = true;  // ANSI 1 is red, VGA colour 4
  answer.rgb[1] = RgbOf({255, 0, 0});
  answer.reported[6] = true;  // ANSI 6 is cyan, VGA colour 3
  answer.rgb[6] = RgbOf({0, 0x80, 0x80});
  answer.reported[12] = true;  // ANSI 12 is light blue, VGA colour 9 -> DAC 57
  answer.rgb[12] = RgbOf({0x55, 0x55, 0xff});

  protocol::LoadAnswerIntoVga(answer, vga);

  // DAC components have 6 bits: 255 becomes 63, 0x80 becomes 128 * 63 / 255 = 31.6, rounded to 32,
  // and 0x55 becomes 21.
  EXPECT_EQ(vga.ReadDacRegister(40), (TRgb{63, 0, 0}));
  EXPECT_EQ(vga.ReadDacRegister(4), (TRgb{42, 0, 0})) << "the register no colour shows is left";
  EXPECT_EQ(vga.ReadDacRegister(3), (TRgb{0, 32, 32}));
  EXPECT_EQ(vga.ReadDacRegister(57), (TRgb{21, 21, 63}));
  // Unreported colours keep the standard values: brown is DAC 20.
  EXPECT_EQ(vga.ReadDacRegister(20), (TRgb{42, 21, 0}));
  EXPECT_EQ(vga.ReadDacRegister(1), (TRgb{0, 0, 42}));
  // One write per reported colour. Rewriting the others with their present values would pass the
  // checks above but fail here.
  EXPECT_EQ(vga.DacWriteCount(), 3);
}

TEST(PaletteRestoreSequence, ResendsExactAnswersAndResetsWhatWasNeverReported) {
  TerminalPaletteAnswer answer = protocol::ParsePaletteReplies(
      std::string("\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b]4;3;rgb:f/8/0\x07\x1b]4;7;rgb:e5e5/e5e5/e5e5\x07") + kDa1);
  std::string restore =
      protocol::PaletteRestoreSequence(answer, term::PaletteProtocol::Osc4, (1 << 1) | (1 << 3) | (1 << 4));
  EXPECT_EQ(restore, "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\"
                     "\x1b]4;3;rgb:f/8/0\x1b\\"
                     "\x1b]104;4\x1b\\");
  EXPECT_EQ(protocol::PaletteRestoreSequence(answer, term::PaletteProtocol::Osc4, 0), "");
}

TEST(PaletteRestoreSequence, OnTheConsoleTheStartColoursAreSentWithItsEscape) {
  TerminalPaletteAnswer console;
  for (int n = 0; n < 16; ++n) {
    console.reported[n] = true;
    console.rgb[n] = RgbOf({n * 16, 0x12, 0x34});
  }
  // The console escape has one hex digit for the index, then six for the colour, and no
  // terminator. Index 14 is e and its red is 14 * 16 = e0, hence ee01234.
  EXPECT_EQ(protocol::PaletteRestoreSequence(console, term::PaletteProtocol::LinuxConsole, (1 << 1) | (1 << 14)),
            "\x1b]P1101234\x1b]Pee01234");
  // When the colour map could not be read, the console's standard colours.
  TerminalPaletteAnswer unread;
  EXPECT_EQ(protocol::PaletteRestoreSequence(unread, term::PaletteProtocol::LinuxConsole, (1 << 4) | (1 << 11)),
            "\x1b]P40000aa\x1b]Pbffff55");
}

TEST(PaletteApplySequence, SendsTheVgaColoursUnderTheirAnsiIndices) {
  vga::Vga vga;
  // VGA 1 is ANSI 4, so this red must appear under index 4, while index 1 shows the standard red
  // of VGA 4: 42 of 63 scales to aa.
  vga.SetDacRegister(1, 63, 0, 0);  // VGA colour 1 (blue) made red
  std::string osc = protocol::PaletteApplySequence(vga, term::PaletteProtocol::Osc4);
  size_t count = 0;
  for (size_t at = osc.find("\x1b]4;"); at != std::string::npos; at = osc.find("\x1b]4;", at + 1)) ++count;
  EXPECT_EQ(count, 16u);
  EXPECT_NE(osc.find("\x1b]4;4;rgb:ff/00/00\x1b\\"), std::string::npos);
  EXPECT_NE(osc.find("\x1b]4;1;rgb:aa/00/00\x1b\\"), std::string::npos);
  EXPECT_NE(osc.find("\x1b]4;3;rgb:aa/55/00\x1b\\"), std::string::npos);

  std::string console = protocol::PaletteApplySequence(vga, term::PaletteProtocol::LinuxConsole);
  EXPECT_EQ(console.find("\x1b]4;"), std::string::npos);
  EXPECT_NE(console.find("\x1b]P4ff0000"), std::string::npos);
  EXPECT_NE(console.find("\x1b]Pfffffff"), std::string::npos);
}

TEST(AnsiMaskFromVgaMask, SwapsTheBlueAndRedBits) {
  // Colour numbers swap bits 0 and 2, and the mask bits move with them: 1 to 4, 14 (1110) to 11
  // (1011), 3 to 6. Colour 7 has both bits set and stays in place.
  EXPECT_EQ(protocol::AnsiMaskFromVgaMask(1 << 1), 1 << 4);
  EXPECT_EQ(protocol::AnsiMaskFromVgaMask(1 << 14), 1 << 11);
  EXPECT_EQ(protocol::AnsiMaskFromVgaMask((1 << 7) | (1 << 3)), (1 << 7) | (1 << 6));
  EXPECT_EQ(protocol::AnsiMaskFromVgaMask(0xFFFF), 0xFFFF);
}

}  // namespace
