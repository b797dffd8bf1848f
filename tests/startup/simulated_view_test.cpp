// --simulate on the Linux console, played on a pty: the viewer's colours go
// to the console's colour map and the map goes back as it was; where the
// console refuses the map, its escape shows them on this console and puts
// them back there.
#include "startup/simulated_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "support/fake_console.h"
#include "support/pty_pair.h"
#include "terminal/tty.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeConsole;
using testing_support::PtyPair;

term::ConsoleColorMap DistinctMap() {
  term::ConsoleColorMap map{};
  // 53 is odd, so i * 53 differs modulo 256 for each index of the map: the bytes run 17, 70, 123
  // and so on. A byte moved or swapped then shows up in a comparison.
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>((i * 53 + 17) % 256);
  return map;
}

// The map a viewer should get: three bytes to a colour, red, green, blue, so colour 1 is bytes 3
// to 5.
term::ConsoleColorMap Simulated(const term::ConsoleColorMap& map, readability::Deficiency deficiency) {
  term::ConsoleColorMap seen{};
  for (size_t n = 0; n < 16; ++n) {
    const color::Rgb rgb =
        readability::Simulate(color::FromChannels(map[3 * n], map[3 * n + 1], map[3 * n + 2], 8), deficiency);
    seen[3 * n] = color::ToEight(rgb.red), seen[3 * n + 1] = color::ToEight(rgb.green),
             seen[3 * n + 2] = color::ToEight(rgb.blue);
  }
  return seen;
}

class SimulatedViewOnTheConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    console_.map = DistinctMap();
    tty_ = term::Tty::FromFd(pty_.Slave(), false);
    ASSERT_NE(tty_, nullptr);
  }
  // Members go in reverse order, so tty_ is destroyed while the pty and the fake console still
  // exist.
  PtyPair pty_;
  FakeConsole console_;
  std::unique_ptr<term::Tty> tty_;
};

TEST_F(SimulatedViewOnTheConsole, TheColourMapShowsTheViewersColoursAndGoesBack) {
  const term::ConsoleColorMap start = console_.map;
  std::string error, notice;
  ASSERT_TRUE(ShowSimulatedView(*tty_, readability::Deficiency::Deutan, 50ms, &error, &notice)) << error;
  EXPECT_EQ(notice, "");
  ASSERT_EQ(console_.writes.size(), 2u);
  EXPECT_EQ(console_.writes[0], Simulated(start, readability::Deficiency::Deutan));
  // Without a real difference the check above would also pass for a view that changed nothing.
  EXPECT_NE(console_.writes[0], start);
  EXPECT_EQ(console_.writes[1], start) << "the map back as it was read";
  EXPECT_EQ(pty_.ReadFromSlave("\x1b]P", 50ms), "") << "no escape beside the map";
}

TEST_F(SimulatedViewOnTheConsole, WhereTheMapIsRefusedTheEscapeShowsAndPutsBack) {
  // Only writing fails, with EPERM; reading the map still works, so the old colours are known and
  // can be put back.
  console_.refuseWrites = true;
  const term::ConsoleColorMap start = console_.map;
  std::string error, notice;
  ASSERT_TRUE(ShowSimulatedView(*tty_, readability::Deficiency::Protan, 50ms, &error, &notice)) << error;
  EXPECT_NE(notice.find("on this console only"), std::string::npos) << notice;
  EXPECT_TRUE(console_.writes.empty());
  // This text never comes, so the read runs its full 100 ms and collects everything sent.
  const std::string sent = pty_.ReadFromSlave("never", 100ms);
  const term::ConsoleColorMap seen = Simulated(start, readability::Deficiency::Protan);
  std::string expected;
  for (const auto* map : {&seen, &start}) {
    for (int n = 0; n < 16; ++n) {
      char escape[16];
      // Ten bytes each: ESC ]P, one hex digit for the colour and two for each channel. In the
      // restoring set colour 0 is 17, 70, 123, sent as 011467b.
      std::snprintf(escape, sizeof escape, "\x1b]P%x%02x%02x%02x", n, (*map)[3 * n], (*map)[3 * n + 1],
                    (*map)[3 * n + 2]);
      expected += escape;
    }
    // The NUL after the sets, for terminals that repaint only on a next byte.
    if (map == &seen) expected += '\0';
  }
  EXPECT_EQ(sent, expected);
}

TEST_F(SimulatedViewOnTheConsole, AKeyEndsItBeforeItsTime) {
  std::string error, notice;
  std::thread key([&] {
    std::this_thread::sleep_for(100ms);
    (void)pty_.WriteToSlave("k");
  });
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(ShowSimulatedView(*tty_, readability::Deficiency::Tritan, 10s, &error, &notice)) << error;
  key.join();
  // Between the key at 100 ms and the limit of 10 s: a view that ignored the key would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  // Ending early still puts the map back.
  ASSERT_EQ(console_.writes.size(), 2u);
  EXPECT_EQ(console_.map, DistinctMap());
}

}  // namespace
