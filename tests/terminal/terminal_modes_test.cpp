/*
 * Checks the sequences that ask a terminal for its modes and put them back when the program ends.
 * The reported states are held by slot, and EntryModeSlot turns a mode number into its slot.
 * RestoreSequence turns those states into text: a mode goes back to what was reported, and without
 * an answer to a fixed default. The tests look for pieces of that text, since the order of the
 * pieces matters as well as their presence. The last test ties the query to the entry sequence, so
 * that a mode newly changed on entry can't go without a slot.
 */
#include "terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::ModeState;
using term::ModeStates;

// States with one mode reported and the others at the zero value of ModeState. The mode must have
// a slot: a negative slot would turn into a huge index in the cast.
ModeStates With(int mode, ModeState state) {
  ModeStates states{};
  states[static_cast<size_t>(term::EntryModeSlot(mode))] = state;
  return states;
}

TEST(RestoreSequence, WithoutAnswersIsTheDefaultRestore) {
  EXPECT_EQ(term::RestoreSequence(false),
            "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[?1036l\x1b[?7h\x1b[0m\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l");
}

struct RestoreCase {
  const char* name;
  int mode;
  ModeState before;
  const char* mustHave;
  const char* mustNotHave;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreAsReported : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreAsReported, PutsTheModeBackAsItWas) {
  const RestoreCase& c = GetParam();
  const std::string restore = term::RestoreSequence(false, With(c.mode, c.before));
  EXPECT_NE(restore.find(c.mustHave), std::string::npos) << restore.substr(1);
  // An empty mustNotHave means there is nothing to rule out. It has to be skipped, because find of
  // an empty string succeeds at 0 and the check would fail each time.
  if (*c.mustNotHave) {
    EXPECT_EQ(restore.find(c.mustNotHave), std::string::npos) << restore.substr(1);
  }
}

// An unknown state must give the same result as the default restore, as the 1036 rows show. If the
// alternate screen was already on at the start, it is cleared but not left.
const RestoreCase kRestoreCases[] = {
    {"MetaSendsEscapeSet", 1036, ModeState::Set, "\x1b[?1036h", "\x1b[?1036l"},
    {"MetaSendsEscapeReset", 1036, ModeState::Reset, "\x1b[?1036l", "\x1b[?1036h"},
    {"MetaSendsEscapeUnknown", 1036, ModeState::Unknown, "\x1b[?1036l", "\x1b[?1036h"},
    {"BracketedPasteSet", 2004, ModeState::Set, "\x1b[?2004h", "\x1b[?2004l"},
    {"SgrMouseSet", 1006, ModeState::Set, "\x1b[?1006h", "\x1b[?1006l"},
    {"CursorHidden", 25, ModeState::Reset, "\x1b[?25l", "\x1b[?25h"},
    {"CursorShown", 25, ModeState::Set, "\x1b[?25h", "\x1b[?25l"},
    {"AutowrapOff", 7, ModeState::Reset, "\x1b[?7l", "\x1b[?7h"},
    {"AutowrapOn", 7, ModeState::Set, "\x1b[?7h", "\x1b[?7l"},
    {"AlternateScreenOn", 1049, ModeState::Set, "\x1b[H\x1b[2J", "\x1b[?1049l"},
    {"AlternateScreenOff", 1049, ModeState::Reset, "\x1b[H\x1b[2J\x1b[?1049l", ""},
    // Tracking modes exclude one another: the one that was on comes back
    // after all are off.
    {"NormalTrackingOn", 1000, ModeState::Set, "\x1b[?1002l\x1b[?1000l\x1b[?1000h", ""},
    {"ButtonTrackingOn", 1002, ModeState::Set, "\x1b[?1002l\x1b[?1000l\x1b[?1002h", ""},
    {"AnyMotionTrackingOn", 1003, ModeState::Set, "\x1b[?1002l\x1b[?1000l\x1b[?1003h", ""},
};

INSTANTIATE_TEST_SUITE_P(Modes, RestoreAsReported, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RestoreSequence, LeavesTheAlternateScreenLastAndTheConsoleUnasked) {
  ModeStates allSet;
  allSet.fill(ModeState::Set);
  const std::string restore = term::RestoreSequence(false, allSet);
  EXPECT_EQ(restore.find("\x1b[?1049l"), std::string::npos);
  // The sequence is 8 bytes long, so its last position plus 8 equals the size only if nothing
  // follows it.
  EXPECT_EQ(term::RestoreSequence(false).rfind("\x1b[?1049l") + 8, term::RestoreSequence(false).size());
  // The console is never asked, so its restore never depends on answers.
  EXPECT_EQ(term::RestoreSequence(true, allSet), term::RestoreSequence(true));
}

TEST(ModeQuerySequence, AsksEveryModeTheEntryChanges) {
  const std::string query = term::ModeQuerySequence();
  // 1003 is asked for too, although the default restore does not name it: if it was on before, it
  // has to be switched on again. Matching from the "?" through "$p" keeps one number from passing
  // as part of another.
  for (int mode : {1049, 25, 7, 1000, 1002, 1003, 1006, 2004, 1036})
    EXPECT_NE(query.find("\x1b[?" + std::to_string(mode) + "$p"), std::string::npos) << mode;
  // Every mode the entry sets or resets is among them.
  const std::string entry = term::EntrySequence(false);
  // Takes the number between "\x1b[?" and the final h or l: for "\x1b[?1049h" at 0, end is 7 and
  // substr(3, 4) gives "1049".
  for (size_t at = entry.find("\x1b[?"); at != std::string::npos; at = entry.find("\x1b[?", at + 1)) {
    const size_t end = entry.find_first_of("hl", at);
    const int mode = std::stoi(entry.substr(at + 3, end - at - 3));
    EXPECT_GE(term::EntryModeSlot(mode), 0) << mode;
  }
}

}  // namespace
