// A save whose data cannot all be written: the disk refuses the bytes after
// the file was made. A file size limit of a few bytes plays the full disk
// (with SIGXFSZ ignored, a write past it fails with EFBIG).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "palette/commands.h"
#include "support/editor_fixture.h"

namespace {

using testing_support::EditorFixture;

// Holds the limit for the life of the object only: the rest of the test
// program must write files freely.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
  }
  bool Active() const { return active_; }

 private:
  rlimit saved_{};
  struct sigaction savedAction_ {};
  bool active_ = false;
};

class SaveWriteFaultTest : public EditorFixture {};

TEST_F(SaveWriteFaultTest, SaysSoTakesTheShownColoursAndKeepsTheOldFile) {
  const std::string old(48, '\x01');
  machine.c.Write("FULL.PAL", old);
  // The screen shows a colour the work palette does not hold yet.
  SetColour(1, TRgb{10, 20, 30});
  ASSERT_NE(palette.WorkPalette[1], (TRgb{10, 20, 30}));

  bool seen = false;
  terminal.OnWait([&](term::HeadlessTerminal& t) {
    for (int y = 0; y < 25; ++y)
      if (t.Text(y).find("Error saving file!") != std::string::npos) seen = true;
  });
  for (char c : std::string("FULL")) terminal.PushKey(static_cast<uint8_t>(c));
  terminal.PushKey(kbEnter);
  terminal.PushKey(kbEnter);  // the message box
  {
    FileSizeLimit full(8);
    ASSERT_TRUE(full.Active());
    Command(cmSavePal);
  }
  terminal.OnWait(nullptr);

  EXPECT_TRUE(seen) << "a write that failed is reported";
  EXPECT_EQ(palette.WorkPalette[1], (TRgb{10, 20, 30})) << "the colours read for the save are kept";
  EXPECT_EQ(machine.c.Read("FULL.PAL"), old) << "the old file is never damaged";
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(machine.c.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "nothing half-written is left behind";
}

}  // namespace
