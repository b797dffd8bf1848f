/*
 * Checks the sending of palette sequences to terminals other than the program's own, and the
 * report made of it. WriteWholeSequences is tried on ptys with differing room for output, and a
 * terminal model then reads the master's side to count what arrived whole. WriteToOtherTerminals
 * gets made or absent folders, so these tests show what it says and skips and do not write to real
 * terminals. Its result holds counts and error texts, from which ReachedAll and
 * DescribeOtherTerminals draw the verdict and the wording.
 */
#include "protocol/other_terminals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_pair.h"
#include "support/rgb8.h"
#include "support/stalled_pty.h"
#include "support/temp_dir.h"
#include "support/terminal_model.h"
#include "terminal/palette_escapes.h"

namespace {

using protocol::TerminalWrite;

// One set sequence for each entry 0 to 15, with a colour that changes with n: entry 0 is 92/ae/ca,
// entry 15 is a1/ae/bb. Entries 0 to 9 take 20 bytes each and 10 to 15 take 21, so the first
// twelve make 10 * 20 + 2 * 21 = 242 bytes and a thirteenth would need 263.
std::vector<std::string> SixteenColours() {
  std::vector<std::string> sequences;
  for (int n = 0; n < 16; ++n)
    sequences.push_back(
        term::EncodePaletteSet(term::PaletteProtocol::Osc4, n, testing_support::RgbOf({0x92 + n, 0xae, 0xca - n})));
  return sequences;
}

// What a terminal made of the bytes: the colours set, and whether every
// sequence in them was whole.
struct Seen {
  int sets = 0;
  bool whole = true;
};

// Plays the bytes into a fresh terminal model. A sequence cut at the end shows up as unfinished
// and a garbled one as an error, and either makes whole false.
Seen Show(const std::string& bytes) {
  testing_support::TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  return {static_cast<int>(std::count_if(terminal.paletteChanges.begin(), terminal.paletteChanges.end(),
                                         [](const testing_support::PaletteChange& c) {
                                           // Only sets are counted, so another kind of palette
                                           // change cannot make up the expected number.
                                           return c.kind == testing_support::PaletteChange::Kind::Set;
                                         })),
          terminal.Unfinished().empty() && terminal.errors.empty()};
}

// A pty whose terminal does not read takes whole sequences or none, and the
// writer never waits on it; one that is gone says why.
TEST(OtherTerminals, AStalledTerminalTakesWholeSequencesOrNone) {
  // The state the pty is brought to before the write: untouched, nearly full, full, or with its
  // master closed.
  enum class Room { Idle, Small, None, Gone };
  struct Case {
    const char* name;
    Room room;
    TerminalWrite expected;
    int sets;
  } cases[] = {
      {"idle", Room::Idle, TerminalWrite::Whole, 16},
      // 256 bytes of room: twelve sequences (242 bytes); the thirteenth would be cut.
      {"small room", Room::Small, TerminalWrite::Full, 12},
      {"full", Room::None, TerminalWrite::Full, 0},
      {"terminal closed", Room::Gone, TerminalWrite::Failed, 0},
  };
  for (const Case& c : cases) {
    testing_support::PtyPair pty;
    // With O_NONBLOCK a write to a full pty returns at once with an error; without it the test
    // would hang, as nobody reads the master meanwhile.
    fcntl(pty.Slave(), F_SETFL, fcntl(pty.Slave(), F_GETFL) | O_NONBLOCK);
    if (c.room == Room::Small) {
      ASSERT_TRUE(testing_support::LeaveSmallRoom(pty.Slave(), pty.Master())) << c.name;
    }
    if (c.room == Room::None) testing_support::FillOutput(pty.Slave());
    // With the master closed, a write to the slave fails with EIO, whose text is expected in why
    // below.
    if (c.room == Room::Gone) pty.CloseMaster();
    std::string why;
    EXPECT_EQ(protocol::WriteWholeSequences(pty.Slave(), SixteenColours(), &why), c.expected) << c.name;
    if (c.room == Room::Gone) {
      EXPECT_EQ(why, "Input/output error");
      // The master is closed, so there is nothing left to read back.
      continue;
    }
    const Seen seen = Show(testing_support::ReadAfterFiller(pty.Master()));
    EXPECT_EQ(seen.sets, c.sets) << c.name;
    EXPECT_TRUE(seen.whole) << c.name;
  }
}

// The cases also fix which complaint wins when several apply: an unreadable /proc comes before an
// unreadable folder of terminals, and a sequence over the limit comes before that folder too. 257
// is one byte more than the 256 a single write may carry.
TEST(OtherTerminals, WhatCannotBeLookedForIsSaid) {
  struct Case {
    const char* name;
    std::vector<std::string> sequences;
    protocol::TerminalPlaces places;
    std::string unreachable;
  } cases[] = {
      {"no folder of terminals",
       SixteenColours(),
       {"/nonexistent-pts", "/proc"},
       "cannot read /nonexistent-pts: No such file or directory"},
      {"no /proc",
       SixteenColours(),
       {"/nonexistent-pts", "/nonexistent-proc"},
       "cannot read /nonexistent-proc: No such file or directory"},
      {"a sequence too long for one write",
       {std::string(257, 'x')},
       {"/nonexistent-pts", "/proc"},
       "a sequence of 257 bytes cannot be sent whole"},
  };
  for (const Case& c : cases) {
    protocol::OtherTerminalsResult result;
    protocol::WriteToOtherTerminals(c.sequences, -1, result, c.places);
    EXPECT_EQ(result.unreachable, c.unreachable) << c.name;
    EXPECT_FALSE(protocol::ReachedAll(result)) << c.name;
  }
}

// A name in the folder that is no device, or a link to one, is passed over
// and not counted.
TEST(OtherTerminals, OnlyDevicesInTheFolderAreLookedAt) {
  testing_support::TempDir dir;
  testing_support::PtyPair pty;
  dir.Write("0", "not a terminal");
  // The link leads to a live pty, so if it were followed the sixteen sequences would turn up at
  // the master, which the last check expects to be empty.
  std::filesystem::create_symlink(pty.SlaveName(), dir.Path() / "1");
  protocol::OtherTerminalsResult result;
  protocol::WriteToOtherTerminals(SixteenColours(), -1, result, {dir.Str().c_str(), "/proc"});
  EXPECT_EQ(result.unreachable, "");
  EXPECT_EQ(result.reached + result.full + result.failed + result.noSession, 0);
  // Finding no terminal at all still counts as having reached all of them, as long as nothing is
  // unreachable.
  EXPECT_TRUE(protocol::ReachedAll(result));
  EXPECT_EQ(testing_support::ReadAfterFiller(pty.Master()), "");
}

// Full and failed terminals are added up as missed: 1 full and 2 failed read as "3 other terminals
// missed" with the split after it. Those without a session are mentioned but do not spoil
// ReachedAll, while a non-empty unreachable takes the place of the counts.
TEST(OtherTerminals, TheSummarySaysWhatWasReachedMissedAndLeftAlone) {
  struct Case {
    int reached, full, failed, noSession;
    const char* failure;
    const char* unreachable;
    std::string said;
    bool all;
  } cases[] = {
      {0, 0, 0, 0, "", "", " and 0 other terminals", true},
      {1, 0, 0, 0, "", "", " and 1 other terminal", true},
      {2, 1, 0, 0, "", "", " and 2 other terminals; 1 other terminal missed: its output is full", false},
      {0, 2, 0, 0, "", "", " and 0 other terminals; 2 other terminals missed: their output is full", false},
      {1, 0, 1, 0, "Input/output error", "",
       " and 1 other terminal; 1 other terminal missed: it cannot be written to: Input/output error", false},
      {0, 0, 2, 0, "Permission denied", "",
       " and 0 other terminals; 2 other terminals missed: they cannot be written to: Permission denied", false},
      {3, 1, 2, 0, "Input/output error", "",
       " and 3 other terminals; 3 other terminals missed: 1 with a full output, 2 that cannot be written to: "
       "Input/output error",
       false},
      {2, 0, 0, 1, "", "", " and 2 other terminals; 1 terminal of yours runs no session: left alone", true},
      {2, 1, 0, 3, "", "",
       " and 2 other terminals; 1 other terminal missed: its output is full; 3 terminals of yours run no session: "
       "left alone",
       false},
      {0, 0, 0, 0, "", "cannot read /dev/pts: Permission denied",
       "; cannot reach the others: cannot read /dev/pts: Permission denied", false},
  };
  for (const Case& c : cases) {
    protocol::OtherTerminalsResult result;
    result.reached = c.reached, result.full = c.full, result.failed = c.failed, result.noSession = c.noSession;
    result.failure = c.failure, result.unreachable = c.unreachable;
    EXPECT_EQ(protocol::DescribeOtherTerminals(result), c.said);
    EXPECT_EQ(protocol::ReachedAll(result), c.all) << c.said;
  }
}

}  // namespace
