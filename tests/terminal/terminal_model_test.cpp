// The tests' model of a terminal reads the program's output as a terminal
// does: the end-to-end tests' palettes, answers and screens rest on it.
#include "support/terminal_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::PaletteChange;
using testing_support::ParsePaletteChanges;
using testing_support::TerminalModel;
using testing_support::TerminalQuery;
using Kind = PaletteChange::Kind;

struct ChangesCase {
  const char* name;
  const char* bytes;
  std::vector<PaletteChange> changes;
};
// GoogleTest finds this overload by its argument and names the case with it in failure messages;
// without it the struct's raw bytes would be printed.
void PrintTo(const ChangesCase& c, std::ostream* os) { *os << c.name; }

class PaletteChanges : public ::testing::TestWithParam<ChangesCase> {};

TEST_P(PaletteChanges, AreReadInOrder) {
  const auto got = ParsePaletteChanges(GetParam().bytes);
  const auto& want = GetParam().changes;
  // The loop below is bounded by got but also indexes want, so a different size has to end the
  // test here.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, want[i].kind) << i;
    EXPECT_EQ(got[i].index, want[i].index) << i;
    EXPECT_EQ(got[i].text, want[i].text) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Output, PaletteChanges,
    ::testing::Values(
        ChangesCase{"SetEndedBySt", "\x1b]4;1;rgb:12/34/56\x1b\\", {{Kind::Set, 1, "rgb:12/34/56"}}},
        ChangesCase{"SetEndedByBel", "\x1b]4;12;rgb:cdcd/0000/0000\x07", {{Kind::Set, 12, "rgb:cdcd/0000/0000"}}},
        ChangesCase{"TwoEntriesInOne",
                    "\x1b]4;1;rgb:1/2/3;2;rgb:4/5/6\x07",
                    {{Kind::Set, 1, "rgb:1/2/3"}, {Kind::Set, 2, "rgb:4/5/6"}}},
        ChangesCase{"QueryIsNoChange", "\x1b]4;3;?\x07\x1b]4;3;?\x1b\\", {}},
        ChangesCase{"ResetOfAll", "\x1b]104\x1b\\", {{Kind::ResetAll, -1, ""}}},
        ChangesCase{"ResetOfSome", "\x1b]104;3;5\x07", {{Kind::Reset, 3, ""}, {Kind::Reset, 5, ""}}},
        ChangesCase{"ThroughScreen", "\x1bP\x1b]4;9;rgb:ff/00/00\x07\x1b\\", {{Kind::Set, 9, "rgb:ff/00/00"}}},
        ChangesCase{
            "CutShortByAnotherSequence", "\x1b]4;1;rgb:ff\x1b[H\x1b]4;2;rgb:0/0/0\x07", {{Kind::Set, 2, "rgb:0/0/0"}}},
        ChangesCase{"Unfinished", "\x1b]4;1;rgb:ff/00/00", {}},
        ChangesCase{"AmongTextAndScreenSequences", "ab\x1b[1;2Hc\x1b[0;31m\x1b]104;4\x1b\\z", {{Kind::Reset, 4, ""}}},
        ChangesCase{"ConsoleEscapeIsNoOsc4", "\x1b]P4010203", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalModelPalette, ShowsWhatTheEscapesSet) {
  TerminalModel terminal(80, 25);
  // Both ways to set an entry come in one feed: OSC 4 for entry 1, then the console escape, whose
  // first hex digit 4 is the entry and whose next six are the colour 0a, 0b, 0c. The x is then
  // drawn in foreground 1.
  terminal.Feed("\x1b]4;1;rgb:cdcd/0000/0000\x1b\\\x1b]P40a0b0c\x1b[31mx");
  // The four-digit channel cdcd comes down to the eight-bit value cd.
  EXPECT_EQ(terminal.palette[1], (testing_support::Rgb8{0xcd, 0, 0}));
  EXPECT_EQ(terminal.palette[4], (testing_support::Rgb8{0x0a, 0x0b, 0x0c}));
  EXPECT_EQ(terminal.ShownFg(0, 0), (testing_support::Rgb8{0xcd, 0, 0}));
  // The x isn't drawn again, yet its colour changes: a cell has to keep the entry it was drawn
  // with, and ShownFg looks that entry up when asked.
  terminal.Feed("\x1b]104;1\x1b\\");
  EXPECT_EQ(terminal.ShownFg(0, 0), TerminalModel::kDefaultColorMarker);
  EXPECT_EQ(terminal.errors, std::vector<std::string>{});
}

struct QueryCase {
  const char* name;
  const char* bytes;
  TerminalQuery::Kind kind;
  int number;
  // The bytes that ended the query, since an answer has to end the same way; empty for the CSI
  // queries, which have no such ending.
  std::string terminator;
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class Queries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(Queries, AreTakenWithWhatAnAnswerNeeds) {
  const QueryCase& c = GetParam();
  TerminalModel terminal(80, 25);
  // The letters on both sides show that exactly the query's bytes are taken: one byte too few or
  // too many would spoil the "xy " checked below.
  terminal.Feed(std::string("x") + c.bytes + "y");
  ASSERT_EQ(terminal.queries.size(), 1u);
  EXPECT_EQ(terminal.queries[0].kind, c.kind);
  EXPECT_EQ(terminal.queries[0].number, c.number);
  EXPECT_EQ(terminal.queries[0].terminator, c.terminator);
  EXPECT_EQ(terminal.Row(0).substr(0, 3), "xy ") << "a query shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Output, Queries,
    ::testing::Values(QueryCase{"PaletteEntrySt", "\x1b]4;5;?\x1b\\", TerminalQuery::Kind::PaletteEntry, 5, "\x1b\\"},
                      QueryCase{"PaletteEntryBel", "\x1b]4;15;?\x07", TerminalQuery::Kind::PaletteEntry, 15, "\x07"},
                      QueryCase{"PaletteEntryThroughScreen", "\x1bP\x1b]4;1;?\x07\x1b\\",
                                TerminalQuery::Kind::PaletteEntry, 1, "\x07"},
                      QueryCase{"DeviceAttributes", "\x1b[c", TerminalQuery::Kind::DeviceAttributes, 0, ""},
                      QueryCase{"DeviceAttributesZero", "\x1b[0c", TerminalQuery::Kind::DeviceAttributes, 0, ""},
                      QueryCase{"DeviceStatus", "\x1b[5n", TerminalQuery::Kind::DeviceStatus, 5, ""},
                      QueryCase{"Mode", "\x1b[?2026$p", TerminalQuery::Kind::Mode, 2026, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalModelFeed, ASequenceSplitBetweenFeedsWaitsForItsEnd) {
  TerminalModel terminal(80, 25);
  terminal.Feed("\x1b]4;5");
  EXPECT_TRUE(terminal.queries.empty());
  EXPECT_EQ(terminal.Unfinished(), "\x1b]4;5");
  // This ends the query, moves the cursor to row 2, column 3, and leaves a three-byte UTF-8
  // character one byte short, so the next feed has to finish a character and not a sequence.
  terminal.Feed(";?\x07\x1b[2;3H\xe2\x95");
  EXPECT_EQ(terminal.queries.size(), 1u);
  terminal.Feed("\x94");
  // Glyph takes the column first and counts from 0, so the escape's 2;3 becomes (2, 1).
  EXPECT_EQ(terminal.Glyph(2, 1), "\xe2\x95\x94");
  EXPECT_EQ(terminal.Unfinished(), "");
  EXPECT_EQ(terminal.errors, std::vector<std::string>{});
}

TEST(TerminalModelText, LinesAndErasuresMoveAndClearAsATerminalDoes) {
  TerminalModel terminal(10, 3);
  // Column 9 is index 8 of 10: x lands there, y at index 9, and z overwrites y because the cursor
  // neither moves on nor wraps.
  terminal.Feed("ab\r\ncd\x1b[1;9Hxyz");
  EXPECT_EQ(terminal.Row(0), "ab      xz") << "the last column keeps the cursor";
  EXPECT_EQ(terminal.Row(1), "cd        ");
  EXPECT_EQ(terminal.Find("cd"), (std::pair{0, 1}));
  EXPECT_EQ(terminal.ColumnOf(0, "xz"), 8);
  terminal.Feed("\x1b[1;2H\x1b[K");
  EXPECT_EQ(terminal.Row(0), "a         ");
  terminal.Feed("\x1b[2J");
  // Find gives column and row, or -1 for both when the text is nowhere on the screen.
  EXPECT_EQ(terminal.Find("c"), (std::pair{-1, -1}));
  EXPECT_EQ(terminal.errors, std::vector<std::string>{});
}

TEST(TerminalModelText, WhatItDoesNotKnowIsAnErrorAndSkipped) {
  // The first entry is a known sequence whose target, row 5 and column 30, lies outside the 10 by
  // 3 screen.
  const char* const unknown[] = {"\x1b[5;30H", "\x1b[3q", "\x1b]52;c;eA==\x07", "\x1b[1m", "\x1b=", "\x1bPq\x1b\\"};
  for (const char* bytes : unknown) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    TerminalModel terminal(10, 3);
    terminal.Feed(std::string(bytes) + "k");
    EXPECT_EQ(terminal.errors.size(), 1u);
    // The k is shown only if the whole sequence before it was skipped and reading went back to
    // plain text.
    EXPECT_GE(terminal.Find("k").first, 0) << terminal.Text();
    EXPECT_EQ(terminal.Unfinished(), "");
  }
}

}  // namespace
