/*
 * Checks the parser that picks a terminal's answers to the start-up queries out of its input:
 * palette entries, dynamic colours, mode states and the DA1 answer, which is the sentinel. Bytes
 * that are no answer must come back in leftoverInput, in order, since they may be keys the user
 * typed. Most tests pass whole byte strings to ParsePaletteReplies; the split and flood tests
 * drive StartupReplyParser themselves, with Feed as often as needed, then Finish, then Take. Two
 * parameterised suites hold the answers of various terminals.
 */
#include "protocol/startup_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "support/rgb8.h"

namespace {

using protocol::ParsePaletteReplies;
using protocol::StartupReplyParser;
using protocol::TerminalPaletteAnswer;
using term::ModeState;
using testing_support::EightOf;
using testing_support::Rgb8;

// A lone ESC, which urxvt sends where ST, an ESC and a backslash, would be expected.
constexpr const char* kEsc = "\x1b";
// The answer to the DA1 query; seeing it sets sentinelSeen.
constexpr const char* kUrxvtDa1 = "\x1b[?1;2c";

// urxvt 9.30's answer to an ST-terminated query of entry n: the reply
// ends with a bare ESC.
std::string UrxvtStAnswer(int n, const std::string& text) { return "\x1b]4;" + std::to_string(n) + ";" + text + kEsc; }

// One palette entry that must be reported: its number, its colour cut to eight bits a channel, and
// the colour text just as it was sent, without number or terminator.
struct Expected {
  int index;
  Rgb8 rgb;
  const char* reply;
};

// The bytes fed and what must come of them. An entry missing from reported must stay unreported,
// sentinel says whether a DA1 answer is among the bytes, and leftover is the input that remains.
struct UrxvtCase {
  const char* name;
  std::string bytes;
  std::vector<Expected> reported;
  bool sentinel;
  std::string leftover;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages, where it
// would otherwise dump the object's bytes.
void PrintTo(const UrxvtCase& c, std::ostream* os) { *os << c.name; }

class UrxvtAnswers : public ::testing::TestWithParam<UrxvtCase> {};

// The ESC that ends an answer may also look like the start of what comes next: another answer, a
// key, or nothing at all. The parser has to end the colour there without swallowing or inventing
// input.
TEST_P(UrxvtAnswers, AreReadWhateverFollowsTheBareEsc) {
  const UrxvtCase& c = GetParam();
  const TerminalPaletteAnswer answer = ParsePaletteReplies(c.bytes);
  EXPECT_EQ(answer.sentinelSeen, c.sentinel);
  EXPECT_EQ(answer.leftoverInput, c.leftover);
  std::array<bool, 16> expected{};
  for (const Expected& e : c.reported) {
    expected[static_cast<size_t>(e.index)] = true;
    // An assertion, since without a report the colour and text below would mean nothing.
    ASSERT_TRUE(answer.reported[static_cast<size_t>(e.index)]) << "index " << e.index;
    EXPECT_EQ(EightOf(answer.rgb[static_cast<size_t>(e.index)]), e.rgb) << "index " << e.index;
    EXPECT_EQ(answer.reply[static_cast<size_t>(e.index)], e.reply) << "index " << e.index;
  }
  // Goes over all sixteen entries, so an answer filed under a wrong number fails even if the right
  // one is there too.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], expected[n]) << "index " << n;
}

// In AmongKeys the bare ESC of entry 4 is followed by the cursor key ESC [ A, which keeps its own
// ESC, so the leftover is a, ESC [ A, b. In TheLastByteOfAll the input stops at the bare ESC and
// the answer still counts, though no sentinel came. The literals are split between \x1b and a
// because a is a hex digit and would be taken into the escape.
const UrxvtCase kUrxvtCases[] = {
    {"OneAfterAnother",
     UrxvtStAnswer(1, "rgb:1212/3434/5656") + UrxvtStAnswer(2, "rgb:0000/cdcd/0000") + kUrxvtDa1,
     {{1, {0x12, 0x34, 0x56}, "rgb:1212/3434/5656"}, {2, {0, 0xcd, 0}, "rgb:0000/cdcd/0000"}},
     true,
     ""},
    {"TheLastBeforeTheDa1Answer",
     UrxvtStAnswer(15, "rgb:ffff/ffff/ffff") + kUrxvtDa1,
     {{15, {0xff, 0xff, 0xff}, "rgb:ffff/ffff/ffff"}},
     true,
     ""},
    {"TheLastByteOfAll",
     UrxvtStAnswer(7, "rgb:e5e5/e5e5/e5e5"),
     {{7, {0xe5, 0xe5, 0xe5}, "rgb:e5e5/e5e5/e5e5"}},
     false,
     ""},
    {"BelWhenAskedWithBel",
     std::string("\x1b]4;3;rgb:cdcd/cdcd/0000\x07") + kUrxvtDa1,
     {{3, {0xcd, 0xcd, 0}, "rgb:cdcd/cdcd/0000"}},
     true,
     ""},
    {"AmongKeys",
     "a" + UrxvtStAnswer(4, "rgb:0000/0000/eeee") + "\x1b[A" + UrxvtStAnswer(5, "rgb:cdcd/0000/cdcd") + "b",
     {{4, {0, 0, 0xee}, "rgb:0000/0000/eeee"}, {5, {0xcd, 0, 0xcd}, "rgb:cdcd/0000/cdcd"}},
     false,
     "a\x1b[Ab"},
    // An answer cut short by the ESC of the next one still counts.
    {"NoTerminatorAtAll",
     std::string("\x1b]4;6;rgb:00/cd/cd") + "\x1b]4;8;rgb:7f/7f/7f\x07",
     {{6, {0, 0xcd, 0xcd}, "rgb:00/cd/cd"}, {8, {0x7f, 0x7f, 0x7f}, "rgb:7f/7f/7f"}},
     false,
     ""},
    // A key typed right after the answer is input of its own, not Alt+key.
    {"KeyRightAfterTheBareEsc",
     "\x1b]4;9;rgb:ffff/0000/0000\x1bx",
     {{9, {0xff, 0, 0}, "rgb:ffff/0000/0000"}},
     false,
     "x"},
    // An OSC that is no answer stays input, ESC and all (this was an OSC
    // 11 until the background became an answer itself).
    {"OtherOscIsInput",
     "\x1b]2;x\x1b"
     "a",
     {},
     false,
     "\x1b]2;x\x1b"
     "a"},
};

// The case's name becomes part of the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Bytes, UrxvtAnswers, ::testing::ValuesIn(kUrxvtCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupReplyParser, AllSixteenUrxvtAnswersThenItsDa1) {
  std::string bytes;
  // The last channel runs from 3030 to 3045, always four valid hex digits, so each entry has a
  // text of its own and two swapped entries would be noticed.
  for (int n = 0; n < 16; ++n) bytes += UrxvtStAnswer(n, "rgb:1010/2020/" + std::to_string(3030 + n));
  bytes += kUrxvtDa1;
  const TerminalPaletteAnswer answer = ParsePaletteReplies(bytes);
  EXPECT_TRUE(answer.sentinelSeen);
  EXPECT_EQ(answer.leftoverInput, "");
  for (int n = 0; n < 16; ++n) {
    EXPECT_TRUE(answer.reported[n]) << "index " << n;
    EXPECT_EQ(answer.reply[n], "rgb:1010/2020/" + std::to_string(3030 + n));
  }
}

// What urxvt 9.30 sent back for the start-up queries, byte for byte.
constexpr const char* kUrxvtStartup = "\x1b[0n\x1b]4;0;rgb:0000/0000/0000\x1b"
                                      "\x1b[0n\x1b]4;1;rgb:cdcd/0000/0000\x1b"
                                      "\x1b[0n\x1b]4;2;rgb:0000/cdcd/0000\x1b"
                                      "\x1b[0n\x1b]4;3;rgb:cdcd/cdcd/0000\x1b"
                                      "\x1b[0n\x1b]4;4;rgb:0000/0000/cdcd\x1b"
                                      "\x1b[0n\x1b]4;5;rgb:cdcd/0000/cdcd\x1b"
                                      "\x1b[0n\x1b]4;6;rgb:0000/cdcd/cdcd\x1b"
                                      "\x1b[0n\x1b]4;7;rgb:e5e5/e5e5/e5e5\x1b"
                                      "\x1b[0n\x1b]4;8;rgb:4d4d/4d4d/4d4d\x1b"
                                      "\x1b[0n\x1b]4;9;rgb:ffff/0000/0000\x1b"
                                      "\x1b[0n\x1b]4;10;rgb:0000/ffff/0000\x1b"
                                      "\x1b[0n\x1b]4;11;rgb:ffff/ffff/0000\x1b"
                                      "\x1b[0n\x1b]4;12;rgb:0000/0000/ffff\x1b"
                                      "\x1b[0n\x1b]4;13;rgb:ffff/0000/ffff\x1b"
                                      "\x1b[0n\x1b]4;14;rgb:0000/ffff/ffff\x1b"
                                      "\x1b[0n\x1b]4;15;rgb:ffff/ffff/"
                                      "ffff\x1b\x1b[?1049;2$y\x1b[?25;1$y\x1b[?7;1$y\x1b[?1000;2$y\x1b[?1002;2$y\x1b[?"
                                      "1003;2$y\x1b[?1006;2$y\x1b[?2004;2$y\x1b[?1036;0$y\x1b[?1;2c";

TEST(StartupReplyParser, UrxvtExactBytesGiveEveryColourAndMode) {
  const TerminalPaletteAnswer answer = ParsePaletteReplies(kUrxvtStartup);
  EXPECT_TRUE(answer.sentinelSeen);
  // The sixteen status answers, ESC [0n, are taken as well and do not end up as input.
  EXPECT_EQ(answer.leftoverInput, "");
  for (int n = 0; n < 16; ++n) EXPECT_TRUE(answer.reported[n]) << "index " << n;
  EXPECT_EQ(answer.reply[1], "rgb:cdcd/0000/0000");
  EXPECT_EQ(answer.reply[8], "rgb:4d4d/4d4d/4d4d");
  EXPECT_EQ(EightOf(answer.rgb[15]), (Rgb8{0xff, 0xff, 0xff}));
  // The states stand in the order of term::kEntryModes. In the answers 1 means set, 2 reset and 0
  // a mode the terminal does not know, which is how 1036 comes to be Unknown here.
  const term::ModeStates expected = {ModeState::Reset, ModeState::Set,   ModeState::Set,
                                     ModeState::Reset, ModeState::Reset, ModeState::Reset,
                                     ModeState::Reset, ModeState::Reset, ModeState::Unknown};
  EXPECT_EQ(answer.modes, expected);
}

// Reads from a terminal may end at any byte, so the parser must carry a half-read sequence over to
// the next Feed. The sample mixes the kinds: keys, a bare ESC, an answer without index, a mode
// answer, a mouse report, ST and BEL endings, and an answer arriving after DA1.
TEST(StartupReplyParser, SplitAnywhereGivesTheSameAnswer) {
  const std::string bytes = std::string("q") + UrxvtStAnswer(1, "rgb:1212/3434/5656") + "\x1b[0n" +
                            "\x1b]4;rgb:2222/2222/2222\x07" + "\x1b[?1036;1$y" + "\x1b[<0;3;4M" +
                            "\x1b]4;9;rgb:99/99/99\x1b\\" + kUrxvtDa1 + "\x1b]4;12;#abcdef\x07" + "z";
  const TerminalPaletteAnswer whole = ParsePaletteReplies(bytes);
  // Makes sure the uncut bytes give real answers; otherwise two equally empty results would pass
  // as the same.
  ASSERT_TRUE(whole.reported[1] && whole.reported[9] && whole.reported[12]);
  // From 1 to one less than the size, so that neither part is empty.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    StartupReplyParser parser;
    parser.Feed(std::string_view(bytes).substr(0, cut));
    parser.Feed(std::string_view(bytes).substr(cut));
    // Settles a sequence still pending at the end of the input, and so has to come before Take.
    parser.Finish();
    const TerminalPaletteAnswer split = parser.Take();
    EXPECT_EQ(split.reported, whole.reported) << "cut at " << cut;
    EXPECT_EQ(split.reply, whole.reply) << "cut at " << cut;
    EXPECT_EQ(split.modes, whole.modes) << "cut at " << cut;
    EXPECT_EQ(split.leftoverInput, whole.leftoverInput) << "cut at " << cut;
    EXPECT_EQ(split.sentinelSeen, whole.sentinelSeen) << "cut at " << cut;
  }
  // The mouse report is the user's input and stays, between the first key and the last; the
  // answers around it are gone without a trace.
  EXPECT_EQ(whole.leftoverInput, "q\x1b[<0;3;4Mz");
}

// The parser counts the status answers: the first opens entry 0, the second entry 1, and so on. A
// colour without index goes to the entry opened last, so the one after the second status answer is
// entry 1 and the one after the fourth is entry 3.
TEST(StartupReplyParser, AnswersWithoutIndexBelongToTheQueryTheirStatusAnswerOpened) {
  // tmux 3.3a: only the pane's own entries 1 and 3 answer, without index;
  // each query is preceded by a status request, answered in order.
  std::string bytes;
  for (int n = 0; n < 16; ++n) {
    bytes += "\x1b[0n";
    if (n == 1) bytes += "\x1b]4;rgb:1111/1111/1111\x07";
    if (n == 3) bytes += "\x1b]4;rgb:3333/3333/3333\x07";
  }
  bytes += "\x1b[?1;2c";
  const TerminalPaletteAnswer answer = ParsePaletteReplies(bytes);
  // The entries whose status answer is followed directly by the next one must stay unreported and
  // must not take over a neighbour's colour.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], n == 1 || n == 3) << "index " << n;
  EXPECT_EQ(answer.reply[1], "rgb:1111/1111/1111");
  EXPECT_EQ(answer.reply[3], "rgb:3333/3333/3333");
  EXPECT_EQ(answer.leftoverInput, "");
}

TEST(StartupReplyParser, TmuxExactBytesForAPaneThatSetColourOne) {
  // What tmux 3.3a sent back for the start-up queries, its pane having set
  // colour 1 only.
  std::string bytes = "\x1b[0n\x1b[0n\x1b]4;rgb:1212/3434/5656\x1b\\";
  // The first two status answers are already in the string, for entries 0 and 1, so fourteen more
  // make up the sixteen.
  for (int n = 2; n < 16; ++n) bytes += "\x1b[0n";
  bytes += "\x1b[?1;2c";
  const TerminalPaletteAnswer answer = ParsePaletteReplies(bytes);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], n == 1) << "index " << n;
  EXPECT_EQ(EightOf(answer.rgb[1]), (Rgb8{0x12, 0x34, 0x56}));
  EXPECT_TRUE(answer.sentinelSeen);
  EXPECT_EQ(answer.leftoverInput, "");
}

// One mode answer, the mode it is about, and the state it must give.
struct ModeCase {
  const char* bytes;
  int mode;
  ModeState state;
};

// Besides 0, 1 and 2 there are 3 and 4, permanently set and permanently reset, which are read as
// plain Set and Reset.
TEST(StartupReplyParser, ModeAnswersAreTakenAndNeverInput) {
  const ModeCase cases[] = {
      {"\x1b[?1036;1$y", 1036, ModeState::Set},     {"\x1b[?1036;2$y", 1036, ModeState::Reset},
      {"\x1b[?1036;0$y", 1036, ModeState::Unknown}, {"\x1b[?25;3$y", 25, ModeState::Set},
      {"\x1b[?2004;4$y", 2004, ModeState::Reset},   {"\x1b[?1049;1$y", 1049, ModeState::Set},
      {"\x1b[?1000;1$y", 1000, ModeState::Set},     {"\x1b[?7;2$y", 7, ModeState::Reset},
  };
  for (const ModeCase& c : cases) {
    const TerminalPaletteAnswer answer = ParsePaletteReplies(c.bytes);
    // The + 1 skips the ESC, so that a failure message does not send a live sequence to the
    // terminal showing it.
    EXPECT_EQ(answer.leftoverInput, "") << c.bytes + 1;
    // An answer may change its own mode only; the others must stay Unknown.
    for (size_t i = 0; i < term::kEntryModes.size(); ++i)
      EXPECT_EQ(answer.modes[i], term::kEntryModes[i] == c.mode ? c.state : ModeState::Unknown)
          << c.bytes + 1 << " mode " << term::kEntryModes[i];
  }
  // A mode the program never asked about is no input either; anything
  // shaped otherwise is.
  EXPECT_EQ(ParsePaletteReplies("\x1b[?9;1$y").leftoverInput, "");
  // In turn these lack the state, the question mark and the dollar sign, or have a letter within
  // the number. Each must come back as input byte for byte and leave the modes alone.
  for (const char* notAnAnswer : {"\x1b[?1036$y", "\x1b[1036;1$y", "\x1b[?1036;1y", "\x1b[?10x6;1$y"}) {
    const TerminalPaletteAnswer answer = ParsePaletteReplies(notAnAnswer);
    EXPECT_EQ(answer.leftoverInput, notAnAnswer) << notAnAnswer + 1;
    EXPECT_EQ(answer.modes, term::ModeStates{}) << notAnAnswer + 1;
  }
}

// The dynamic colours' answers, as each terminal sends them (measured in
// the matrix, doc/terminals.md): one expectation a special, none where
// unreported.
struct SpecialExpected {
  color::Special special;
  Rgb8 rgb;
  const char* reply;
};

// There is no sentinel field as in UrxvtCase, because each case here contains a DA1 answer and the
// test always expects it to be seen.
struct SpecialCase {
  const char* name;
  std::string bytes;
  std::vector<SpecialExpected> reported;
  std::string leftover;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialAnswers : public ::testing::TestWithParam<SpecialCase> {};

// Answers are matched by their OSC number: 10 foreground, 11 background, 12 cursor, 17 and 19 the
// selection's background and foreground.
TEST_P(SpecialAnswers, AreTakenByNumberInEveryForm) {
  const SpecialCase& c = GetParam();
  const TerminalPaletteAnswer answer = ParsePaletteReplies(c.bytes);
  EXPECT_TRUE(answer.sentinelSeen);
  EXPECT_EQ(answer.leftoverInput, c.leftover);
  std::array<bool, color::kSpecialCount> expected{};
  for (const SpecialExpected& e : c.reported) {
    const auto k = static_cast<size_t>(e.special);
    expected[k] = true;
    ASSERT_TRUE(answer.specialReported[k]) << "special " << k;
    EXPECT_EQ(EightOf(answer.specialRgb[k]), e.rgb) << "special " << k;
    EXPECT_EQ(answer.specialReply[k], e.reply) << "special " << k;
  }
  // Compares the whole array, so a special reported without being listed fails as well.
  EXPECT_EQ(answer.specialReported, expected);
  // OSC 10, 11 and 12 are dynamic colours and must not be mistaken for the palette entries of
  // those numbers.
  for (bool reported : answer.reported) EXPECT_FALSE(reported) << "no palette answer here";
}

using color::Special;
// A DA1 answer with a long list of parameters; the cases below also use short ones and one with an
// empty parameter, and each must count as the sentinel.
constexpr const char* kXtermDa1 = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// ScreenAfterItsDa1 shows that an answer still counts after the sentinel. In NoColourOrNotOurs the
// texts "blue" and "" are taken out of the input but report nothing, while OSC 13, 1 and 110 stay
// in it. In TextThatIsNoColour the first text goes on with ";11;" and a second colour, so neither
// foreground nor background is reported from it, yet it is not input either.
const SpecialCase kSpecialCases[] = {
    {"Xterm",
     std::string("\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b]12;rgb:0000/0000/0000\x1b\\"
                 "\x1b]17;rgb:0000/0000/0000\x1b\\\x1b]19;rgb:ffff/ffff/ffff\x1b\\") +
         kXtermDa1,
     {{Special::Foreground, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::Background, {0xff, 0xff, 0xff}, "rgb:ffff/ffff/ffff"},
      {Special::Cursor, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::SelectionBackground, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::SelectionForeground, {0xff, 0xff, 0xff}, "rgb:ffff/ffff/ffff"}},
     ""},
    {"KittyAlwaysSt",
     "\x1b]10;rgb:dddd/dddd/dddd\x1b\\\x1b]11;rgb:0000/0000/0000\x1b\\\x1b]12;rgb:cccc/cccc/cccc\x1b\\"
     "\x1b]17;rgb:ffff/fafa/cdcd\x1b\\\x1b]19;rgb:0000/0000/0000\x1b\\\x1b[?62;c",
     {{Special::Foreground, {0xdd, 0xdd, 0xdd}, "rgb:dddd/dddd/dddd"},
      {Special::Background, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::Cursor, {0xcc, 0xcc, 0xcc}, "rgb:cccc/cccc/cccc"},
      {Special::SelectionBackground, {0xff, 0xfa, 0xcd}, "rgb:ffff/fafa/cdcd"},
      {Special::SelectionForeground, {0, 0, 0}, "rgb:0000/0000/0000"}},
     ""},
    // st: always BEL, and no answer for the selection colours.
    {"StAlwaysBel",
     "\x1b]10;rgb:e5e5/e5e5/e5e5\x07\x1b]11;rgb:0000/0000/0000\x07\x1b]12;rgb:cccc/cccc/cccc\x07\x1b[?6c",
     {{Special::Foreground, {0xe5, 0xe5, 0xe5}, "rgb:e5e5/e5e5/e5e5"},
      {Special::Background, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::Cursor, {0xcc, 0xcc, 0xcc}, "rgb:cccc/cccc/cccc"}},
     ""},
    // The way urxvt ends its OSC 4 answers to an ST query, should a terminal
    // answer these so (urxvt 9.30 itself answers none of them).
    {"BareEsc",
     "\x1b]10;rgb:1212/3434/5656\x1b\x1b]11;rgb:0000/0000/0000\x1b"
     "x\x1b]12;rgb:ff/00/00\x1b\x1b[?1;2c",
     {{Special::Foreground, {0x12, 0x34, 0x56}, "rgb:1212/3434/5656"},
      {Special::Background, {0, 0, 0}, "rgb:0000/0000/0000"},
      {Special::Cursor, {0xff, 0, 0}, "rgb:ff/00/00"}},
     "x"},
    // tmux 3.3a answers none: the palette's status answers and DA1 only.
    {"TmuxNone", "\x1b[0n\x1b[0n\x1b[0n\x1b[?1;2c", {}, ""},
    // GNU screen passes OSC 11 on and answers DA1 itself, first.
    {"ScreenAfterItsDa1",
     "\x1b[?1;2c\x1b]11;rgb:ffff/ffff/ffff\x1b\\",
     {{Special::Background, {0xff, 0xff, 0xff}, "rgb:ffff/ffff/ffff"}},
     ""},
    // Not a colour: an answer of ours all the same. A number not asked:
    // no answer, its bytes kept as the rest are.
    {"NoColourOrNotOurs",
     std::string(
         "\x1b]10;blue\x07\x1b]11;\x07\x1b]13;rgb:ff/ff/ff\x07\x1b]1;rgb:ff/ff/ff\x07\x1b]110;rgb:ff/ff/ff\x07") +
         kXtermDa1,
     {},
     "\x1b]13;rgb:ff/ff/ff\x07\x1b]1;rgb:ff/ff/ff\x07\x1b]110;rgb:ff/ff/ff\x07"},
    // A reply text holds a colour and nothing else: it is re-sent at exit.
    {"TextThatIsNoColour",
     std::string("\x1b]10;rgb:00/00/00;11;rgb:ff/ff/ff\x07\x1b]19;#ffffff\x1b\\") + kXtermDa1,
     {{Special::SelectionForeground, {0xff, 0xff, 0xff}, "#ffffff"}},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Terminals, SpecialAnswers, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupReplyParser, TheDynamicColoursAreAskedFirstEachWithSt) {
  const std::string queries = protocol::StartupQuerySequence();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(queries.rfind(protocol::SpecialsQuerySequence(), 0), 0u);
  EXPECT_EQ(protocol::SpecialsQuerySequence(),
            "\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b]12;?\x1b\\\x1b]17;?\x1b\\\x1b]19;?\x1b\\");
  // The DA1 query goes last: a terminal that answers in order has dealt with the colours and modes
  // by the time its DA1 answer arrives.
  EXPECT_EQ(queries.substr(queries.size() - 3), "\x1b[c");
}

// A sequence that starts like an answer but never ends cannot be held back for ever. It has to be
// given up as input with its opening bytes included, and the parser must then still recognise a
// proper answer.
TEST(StartupReplyParser, AnEndlessSequenceIsInputAndNothingIsLost) {
  const std::string flood = "\x1b]4;1;" + std::string(100000, 'a');
  StartupReplyParser parser;
  // Fed in pieces as reads would bring them: 100006 bytes make 195 pieces of 512 and a last one of
  // 166, to which substr shortens itself.
  for (size_t at = 0; at < flood.size(); at += 512) parser.Feed(std::string_view(flood).substr(at, 512));
  parser.Feed("\x1b]4;2;rgb:22/22/22\x07");
  parser.Finish();
  const TerminalPaletteAnswer answer = parser.Take();
  EXPECT_EQ(answer.leftoverInput, flood);
  // Entry 1, which the flood seemed to begin, must stay unreported; only the complete answer for
  // entry 2 counts.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(answer.reported[n], n == 2) << "index " << n;
}

}  // namespace
