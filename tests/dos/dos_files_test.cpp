/*
 * Checks creating, opening, reading, writing and closing files through DOS handles, with the
 * results compared against the host files underneath. Most tests plant a file in C:'s temporary
 * folder, act on it through the shared Dos object and read it back with c.Read or ReadThrough.
 * Handles are small numbers from one table, so a test that opens a file closes it again to free
 * its slot. The last tests cover the drive's boundary and a name that changes into a FIFO while it
 * is being opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_fixture.h"
#include "support/fifo_swapper.h"

namespace {

using dos_testing::DosFixture;
using testing_support::TempDir;

class DosFiles : public DosFixture {
 protected:
  // Reads in pieces of 100 bytes until a read succeeds with no bytes, which marks the end of the
  // file. If Open fails, the handle stays -1, Read refuses it and the result is empty, with the
  // failure already recorded.
  std::string ReadThrough(const std::string& path) {
    int handle = -1;
    EXPECT_EQ(dos.Open(path, dos::OpenMode::Read, handle), dos::errNone) << path;
    std::string bytes;
    char buffer[100];
    uint16_t done = 0;
    while (dos.Read(handle, buffer, sizeof buffer, done) == dos::errNone && done > 0) bytes.append(buffer, done);
    EXPECT_EQ(dos.Close(handle), dos::errNone);
    return bytes;
  }
};

TEST_F(DosFiles, CreateWriteCloseOpenRead) {
  int handle = -1;
  ASSERT_EQ(dos.Create("C:\\NEW.PAL", 0, handle), dos::errNone);
  EXPECT_EQ(handle, 5);  // 0-4 are DOS's standard devices
  uint16_t done = 0;
  ASSERT_EQ(dos.Write(handle, "palette", 7, done), dos::errNone);
  EXPECT_EQ(done, 7);
  ASSERT_EQ(dos.Close(handle), dos::errNone);
  EXPECT_EQ(c.Read("NEW.PAL"), "palette");
  EXPECT_EQ(ReadThrough("c:/new.pal"), "palette");

  // Create again truncates.
  ASSERT_EQ(dos.Create("C:\\NEW.PAL", 0, handle), dos::errNone);
  // Two bytes over the former seven: had Create kept the old contents, the file would now read
  // "ablette".
  ASSERT_EQ(dos.Write(handle, "ab", 2, done), dos::errNone);
  ASSERT_EQ(dos.Close(handle), dos::errNone);
  EXPECT_EQ(c.Read("NEW.PAL"), "ab");
}

TEST_F(DosFiles, ErrorCodesFollowDos) {
  c.MakeDir("sub");
  c.Write("sub/plain.txt", "x");
  // Write-protected, and with contents that are checked at the end: a refused Create must not have
  // emptied the file.
  chmod(c.Write("ro.pal", "keep").c_str(), 0444);
  // The error tells which part failed. A missing or unusable folder gives errPathNotFound, a
  // missing last name errFileNotFound. A name with a wildcard or one not allowed for a new file is
  // simply not found by Open, but is a bad path to Create.
  const struct {
    const char* path;
    dos::Error create, openRead, openWrite;
  } cases[] = {
      {"C:\\MISSING\\X.PAL", dos::errPathNotFound, dos::errPathNotFound, dos::errPathNotFound},
      {"C:\\SUB\\PLAIN.TXT\\X", dos::errPathNotFound, dos::errPathNotFound, dos::errPathNotFound},
      {"C:\\SUB\\NONE.PAL", dos::errNone, dos::errFileNotFound, dos::errFileNotFound},
      {"C:\\RO.PAL", dos::errAccessDenied, dos::errNone, dos::errAccessDenied},
      {"C:\\SUB", dos::errAccessDenied, dos::errAccessDenied, dos::errAccessDenied},
      {"C:\\SUB\\", dos::errAccessDenied, dos::errAccessDenied, dos::errAccessDenied},
      {"C:\\", dos::errAccessDenied, dos::errAccessDenied, dos::errAccessDenied},
      {"E:\\X.PAL", dos::errPathNotFound, dos::errPathNotFound, dos::errPathNotFound},
      {"C:\\*.PAL", dos::errPathNotFound, dos::errFileNotFound, dos::errFileNotFound},
      {"C:\\bad name.pal", dos::errPathNotFound, dos::errFileNotFound, dos::errFileNotFound},
      {"C:\\.dotted-start.pal", dos::errPathNotFound, dos::errFileNotFound, dos::errFileNotFound},
      // Too long for 8.3: a new file of that very name on the host.
      {"C:\\SUB\\solarized-tweak.pal", dos::errNone, dos::errFileNotFound, dos::errFileNotFound},
  };
  for (const auto& k : cases) {
    int handle = -1;
    // Opening first, so a file that Create makes cannot change what Open sees.
    const dos::Error openRead = dos.Open(k.path, dos::OpenMode::Read, handle);
    EXPECT_EQ(openRead, k.openRead) << k.path;
    // Each success is closed at once, so the rows cannot use up the handle table they share.
    if (openRead == dos::errNone) dos.Close(handle);
    const dos::Error openWrite = dos.Open(k.path, dos::OpenMode::Write, handle);
    EXPECT_EQ(openWrite, k.openWrite) << k.path;
    if (openWrite == dos::errNone) dos.Close(handle);
    // Create comes last in a row and leaves its file behind, so two rows must not name the same
    // new file.
    const dos::Error create = dos.Create(k.path, 0, handle);
    EXPECT_EQ(create, k.create) << k.path;
    if (create == dos::errNone) dos.Close(handle);
  }
  EXPECT_EQ(c.Read("ro.pal"), "keep");
  EXPECT_TRUE(std::filesystem::exists(c.Path() / "sub/solarized-tweak.pal")) << "the name as written";
}

TEST_F(DosFiles, HandlesAreCheckedAndModesRespected) {
  c.Write("data.bin", "0123456789");
  uint8_t buffer[16];
  // A value other than 0, to show that a refused Read sets the count itself.
  uint16_t done = 99;
  // 0 and 4 belong to the standard devices, 5 and 24 are the ends of the file range with nothing
  // open there, and 25 lies just past it: 5 + 20 files = 25.
  for (int bad : {-1, 0, 4, 5, 24, 25, 1000}) {
    EXPECT_EQ(dos.Read(bad, buffer, 1, done), dos::errInvalidHandle) << bad;
    EXPECT_EQ(done, 0);
    EXPECT_EQ(dos.Write(bad, buffer, 1, done), dos::errInvalidHandle) << bad;
    EXPECT_EQ(dos.Close(bad), dos::errInvalidHandle) << bad;
  }
  int reader = -1, writer = -1;
  ASSERT_EQ(dos.Open("C:\\DATA.BIN", dos::OpenMode::Read, reader), dos::errNone);
  ASSERT_EQ(dos.Open("C:\\DATA.BIN", dos::OpenMode::Write, writer), dos::errNone);
  // The lowest free handle is given out, so two opens in a row on an empty table get 5 and 6.
  EXPECT_EQ(writer, reader + 1);
  EXPECT_EQ(dos.Write(reader, "x", 1, done), dos::errAccessDenied);
  EXPECT_EQ(dos.Read(writer, buffer, 1, done), dos::errAccessDenied);
  // Mode 3 is none of the access modes, and that is a different error from lacking the right to a
  // file.
  EXPECT_EQ(dos.Open("C:\\DATA.BIN", static_cast<dos::OpenMode>(3), reader), dos::errInvalidAccess);
  ASSERT_EQ(dos.Close(writer), dos::errNone);
  EXPECT_EQ(dos.Close(writer), dos::errInvalidHandle);  // closed already
}

TEST_F(DosFiles, AtMostTwentyFilesAreOpen) {
  c.Write("keep.pal", "contents");
  std::vector<int> handles;
  for (int k = 0; k < dos::kMaxOpenFiles; ++k) {
    int handle = -1;
    ASSERT_EQ(dos.Open("C:\\KEEP.PAL", dos::OpenMode::Read, handle), dos::errNone) << k;
    handles.push_back(handle);
  }
  int handle = -1;
  EXPECT_EQ(dos.Open("C:\\KEEP.PAL", dos::OpenMode::Read, handle), dos::errTooManyOpenFiles);
  // Create has to find a free handle before it touches the file. In the other order the existing
  // file would be emptied although the call fails.
  EXPECT_EQ(dos.Create("C:\\KEEP.PAL", 0, handle), dos::errTooManyOpenFiles);
  EXPECT_EQ(c.Read("keep.pal"), "contents");  // a refused Create truncates nothing
  // A gap in the middle, handle 8 when numbering starts at 5. The next Open must fill it rather
  // than count on from the end.
  ASSERT_EQ(dos.Close(handles[3]), dos::errNone);
  ASSERT_EQ(dos.Open("C:\\KEEP.PAL", dos::OpenMode::Read, handle), dos::errNone);
  EXPECT_EQ(handle, handles[3]);  // the lowest free handle again
}

TEST_F(DosFiles, CountsAreSixteenBitsAndAShortReadIsNoError) {
  // 70000 bytes do not fit one 16-bit count, so the file takes two reads: 65535 bytes, then the
  // remaining 4465. A third read gives 0 bytes and still errNone, so callers have to look at the
  // count to notice the end.
  c.Write("big.bin", std::string(70000, 'z'));
  std::vector<uint8_t> buffer(65535);
  int handle = -1;
  ASSERT_EQ(dos.Open("C:\\BIG.BIN", dos::OpenMode::Read, handle), dos::errNone);
  uint16_t done = 0;
  ASSERT_EQ(dos.Read(handle, buffer.data(), 65535, done), dos::errNone);
  EXPECT_EQ(done, 65535);
  ASSERT_EQ(dos.Read(handle, buffer.data(), 65535, done), dos::errNone);
  EXPECT_EQ(done, 70000 - 65535);
  ASSERT_EQ(dos.Read(handle, buffer.data(), 65535, done), dos::errNone);
  EXPECT_EQ(done, 0);
  dos.Close(handle);
}

TEST_F(DosFiles, WritingNothingCutsTheFileWhereItStands) {
  c.Write("cut.bin", "0123456789");
  int handle = -1;
  ASSERT_EQ(dos.Open("C:\\CUT.BIN", dos::OpenMode::ReadWrite, handle), dos::errNone);
  char buffer[4];
  uint16_t done = 0;
  ASSERT_EQ(dos.Read(handle, buffer, 4, done), dos::errNone);
  // The read left the position at 4. A write of zero bytes makes the file end there, so "456789"
  // is gone; a caller must not pass a count of 0 expecting nothing to happen.
  ASSERT_EQ(dos.Write(handle, buffer, 0, done), dos::errNone);
  EXPECT_EQ(done, 0);
  dos.Close(handle);
  EXPECT_EQ(c.Read("cut.bin"), "0123");
}

TEST_F(DosFiles, CreatingReadOnlyLeavesTheNewHandleWritable) {
  int handle = -1;
  // The read-only attribute binds later opens, not the handle that Create returns; otherwise a
  // read-only file could never be given contents.
  ASSERT_EQ(dos.Create("C:\\LOCKED.PAL", dos::faReadOnly, handle), dos::errNone);
  uint16_t done = 0;
  ASSERT_EQ(dos.Write(handle, "abc", 3, done), dos::errNone);
  EXPECT_EQ(done, 3);
  ASSERT_EQ(dos.Close(handle), dos::errNone);
  // Once closed, the file refuses both writing and being created anew, while reading still works.
  // The last check shows that Create makes files only: asking for a directory is denied.
  EXPECT_EQ(dos.Open("C:\\LOCKED.PAL", dos::OpenMode::ReadWrite, handle), dos::errAccessDenied);
  EXPECT_EQ(dos.Create("C:\\LOCKED.PAL", 0, handle), dos::errAccessDenied);
  EXPECT_EQ(ReadThrough("C:\\LOCKED.PAL"), "abc");
  EXPECT_EQ(dos.Create("C:\\DIR.X", dos::faDirectory, handle), dos::errAccessDenied);
}

TEST_F(DosFiles, LongHostNamesAndSymlinksAreReachedAsTheyAre) {
  c.Write("themes/solarized-dark.pal", "dark");
  d.Write("elsewhere.pal", "far");
  // The link leads from C:'s folder into D:'s. Staying inside the drive is a rule about the text
  // of the path, so links on the host are followed.
  ASSERT_EQ(symlink((d.Str() + "/elsewhere.pal").c_str(), (c.Str() + "/themes/link.pal").c_str()), 0);
  EXPECT_EQ(ReadThrough("C:\\THEMES\\SOLARI~1.PAL"), "dark");
  EXPECT_EQ(ReadThrough("C:\\themes\\solarized-dark.PAL"), "dark");
  EXPECT_EQ(ReadThrough("C:/Themes/Solarized-Dark.pal"), "dark");
  EXPECT_EQ(ReadThrough("C:\\THEMES\\LINK.PAL"), "far");  // a host link may point anywhere

  // Through the default table a host path works as a DOS path on C:.
  dos::Dos host;
  std::string error;
  ASSERT_TRUE(host.Configure("", "/", &error)) << error;
  int handle = -1;
  // The host path has no drive letter and begins with a slash, so it starts at the root of C:,
  // which is the host's root in the default table. The extension's case differs from the file's,
  // and the name is found all the same.
  ASSERT_EQ(host.Open(c.Str() + "/themes/solarized-dark.PAL", dos::OpenMode::Read, handle), dos::errNone);
  char buffer[8];
  uint16_t done = 0;
  ASSERT_EQ(host.Read(handle, buffer, sizeof buffer, done), dos::errNone);
  EXPECT_EQ(std::string(buffer, done), "dark");
  EXPECT_EQ(host.Close(handle), dos::errNone);
}

// ".." in the text stops at the drive's root, so a file beside the drive's
// folder cannot be reached through it.
TEST(DosFileBounds, DotDotNeverLeavesTheDrive) {
  TempDir t;
  t.Write("outside.pal", "secret");
  // The drive is a subfolder, which leaves outside.pal beside it, exactly where a ".." that
  // escaped would arrive.
  t.Write("drive/inside.pal", "mine");
  dos::Dos dos;
  std::string error;
  ASSERT_TRUE(dos.Configure("C=" + t.Str() + "/drive", t.Str() + "/drive", &error)) << error;
  int handle = -1;
  // The ".." is dropped at the root, which turns this into C:\OUTSIDE.PAL. No such file is in the
  // drive, hence errFileNotFound.
  EXPECT_EQ(dos.Open("C:\\..\\OUTSIDE.PAL", dos::OpenMode::Read, handle), dos::errFileNotFound);
  EXPECT_EQ(dos.Open("..\\..\\outside.pal", dos::OpenMode::Read, handle), dos::errFileNotFound);
  // The same folding makes this C:\INSIDE.PAL, which exists: a surplus ".." is ignored, not an
  // error.
  EXPECT_EQ(dos.Open("C:\\..\\INSIDE.PAL", dos::OpenMode::Read, handle), dos::errNone);
  dos.Close(handle);
  // Creating is the harder case, since an escape would empty the outer file. The new file lands in
  // the drive folder and "secret" is untouched.
  ASSERT_EQ(dos.Create("C:\\..\\..\\OUTSIDE.PAL", 0, handle), dos::errNone);
  dos.Close(handle);
  EXPECT_EQ(t.Read("outside.pal"), "secret");
  EXPECT_EQ(t.Read("drive/OUTSIDE.PAL"), "");
}

}  // namespace

namespace {

using dos_testing::DosFixture;

class DosFilesAgainstAFifo : public DosFixture {};

// Every way of opening a file by name checks the opened descriptor, not the
// name: a name that turns into a FIFO at any moment never holds it up.
TEST_F(DosFilesAgainstAFifo, ANameThatTurnsIntoAFifoNeverHoldsAnOpenUp) {
  // A plain open of a FIFO waits for the other end, a reader for a writer and a writer for a
  // reader, so both directions are tried, as is ReadFile, which takes a name and no handle.
  // Success or refusal depends on what the name is at that moment, so the results are not checked;
  // only returning in time counts.
  const struct {
    const char* how;
    std::function<void(dos::Dos&)> open;
  } ways[] = {
      {"Open for reading",
       [](dos::Dos& d) {
         int h = -1;
         if (d.Open("C:\\SWAP.PAL", dos::OpenMode::Read, h) == dos::errNone) d.Close(h);
       }},
      {"Open for writing",
       [](dos::Dos& d) {
         int h = -1;
         if (d.Open("C:\\SWAP.PAL", dos::OpenMode::Write, h) == dos::errNone) d.Close(h);
       }},
      {"ReadFile",
       [](dos::Dos& d) {
         std::string bytes;
         (void)d.ReadFile("C:\\SWAP.PAL", 100, bytes);
       }},
  };
  for (const auto& way : ways) {
    testing_support::FifoSwapper name(c.Path(), "SWAP.PAL", std::string(48, 's'));
    EXPECT_TRUE(name.RunsUnblocked(3000, [&] { way.open(dos); })) << way.how << " waited on the FIFO";
    // Without enough changes of the name the check above would pass without having tested
    // anything.
    EXPECT_GT(name.Swaps(), 100) << way.how << ": the name hardly changed";
  }
}

}  // namespace
