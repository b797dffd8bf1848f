/*
 * Exercises FindFirst and FindNext on real host entries: which ones a mask and pattern admit, in
 * what order, and what each SearchRec carries. Results follow the byte order of the host names,
 * not of the DOS names shown. A search starts with FindFirst, which fills the record, and FindNext
 * advances that same record until errNoMoreFiles. Some tests go on to open or resolve a reported
 * name, since an alias is only useful if it leads back to its host file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_entry_info.h"
#include "dos/dos_fixture.h"
#include "dos/dos_names.h"

namespace {

using dos_testing::DosFixture;
using NameList = std::vector<std::string>;

// struct tm counts years from 1900 and months from 0. The -1 lets mktime work out daylight saving,
// so the wall-clock time given is the one a local conversion returns.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

// Sets access and modification time alike. A failed assertion leaves only this helper; the calling
// test runs on.
void SetModified(const std::string& path, std::time_t when) {
  const struct timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

class DosSearch : public DosFixture {};

// An entry is reported when its hidden, system and directory bits are all in the mask; read-only
// and archive bits never keep it out. So .hiddir needs 0x12: 0x10 alone finds SUBDIR but not it,
// and 0x02 alone finds only the hidden file. The volume bit 0x08 gives nothing by itself, yet does
// no harm within 0x3F.
TEST_F(DosSearch, TheMaskAdmitsHiddenSystemAndDirectoriesOnlyWhenAsked) {
  c.Write("plain.txt", "p");
  chmod(c.Write("ro.txt", "r").c_str(), 0444);
  c.Write(".hidden", "h");
  c.MakeDir("subdir");
  c.MakeDir(".hiddir");
  // A fifo is neither a regular file nor a directory, and such entries count as system files.
  ASSERT_EQ(mkfifo((c.Str() + "/fifo").c_str(), 0644), 0);

  const struct {
    uint8_t mask;
    NameList expected;
  } cases[] = {
      {0x00, {"PLAIN.TXT", "RO.TXT"}},
      {0x01, {"PLAIN.TXT", "RO.TXT"}},
      {0x20, {"PLAIN.TXT", "RO.TXT"}},
      {0x02, {"HIDDEN~1", "PLAIN.TXT", "RO.TXT"}},
      {0x04, {"FIFO", "PLAIN.TXT", "RO.TXT"}},
      {0x10, {"PLAIN.TXT", "RO.TXT", "SUBDIR"}},  // directories, and files as well
      {0x12, {"HIDDEN~1", "HIDDIR~1", "PLAIN.TXT", "RO.TXT", "SUBDIR"}},
      {0x16, {"HIDDEN~1", "HIDDIR~1", "FIFO", "PLAIN.TXT", "RO.TXT", "SUBDIR"}},
      {0x3F, {"HIDDEN~1", "HIDDIR~1", "FIFO", "PLAIN.TXT", "RO.TXT", "SUBDIR"}},
      {0x08, {}},  // volume label only: the host has none
  };
  // Without the cast a uint8_t would print as a character.
  for (const auto& k : cases) EXPECT_EQ(Names("C:\\*.*", k.mask), k.expected) << int(k.mask);

  const struct {
    const char* name;
    uint8_t attr;
  } attributes[] = {
      {"PLAIN.TXT", dos::faArchive},
      {"RO.TXT", dos::faArchive | dos::faReadOnly},
      {"HIDDEN~1", dos::faArchive | dos::faHidden},
      {"HIDDIR~1", dos::faDirectory | dos::faHidden},
      {"SUBDIR", dos::faDirectory},
      {"FIFO", dos::faSystem},
  };
  for (const auto& a : attributes) {
    dos::SearchRec rec;
    // Mask 0x16 admits every kind of entry in this folder, so each lookup by name can succeed.
    ASSERT_EQ(dos.FindFirst(std::string("C:\\") + a.name, 0x16, rec), dos::errNone) << a.name;
    EXPECT_EQ(rec.attr, a.attr) << a.name;
  }
}

TEST_F(DosSearch, WildcardsFollowDosRules) {
  for (const char* name : {"palette.pal", "PLAIN.TXT", "pole.x", "README", "gray.pal", "pl.x", "abcdefgh.abc"})
    c.Write(name, "");
  // P?L*.* needs L in third place: PALETTE and POLE have it, PLAIN has A there and PL.X has
  // nothing. Names written in upper case on the host come first, hence PLAIN.TXT and README ahead
  // of ABCDEFGH.ABC.
  const struct {
    const char* pattern;
    NameList expected;
  } cases[] = {
      {"*.PAL", {"GRAY.PAL", "PALETTE.PAL"}},
      {"P?L*.*", {"PALETTE.PAL", "POLE.X"}},
      {"*.*", {"PLAIN.TXT", "README", "ABCDEFGH.ABC", "GRAY.PAL", "PALETTE.PAL", "PL.X", "POLE.X"}},
      {"*", {"README"}},
      {"????????.???", {"PLAIN.TXT", "README", "ABCDEFGH.ABC", "GRAY.PAL", "PALETTE.PAL", "PL.X", "POLE.X"}},
      {"p?.*", {"PL.X"}},
      {"*.NONE", {}},
  };
  for (const auto& k : cases) EXPECT_EQ(Names(std::string("C:\\") + k.pattern, 0), k.expected) << k.pattern;
}

TEST_F(DosSearch, DotEntriesLeadEveryDirectoryButTheRoot) {
  c.MakeDir("sub/inner");
  c.Write("sub/file.pal", "");
  EXPECT_EQ(Names("C:\\*.*", 0x10), (NameList{"SUB"}));
  EXPECT_EQ(Names("C:\\SUB\\*.*", 0x10), (NameList{".", "..", "FILE.PAL", "INNER"}));
  // A lone * asks for a blank extension, which the dot entries and INNER have and FILE.PAL has
  // not.
  EXPECT_EQ(Names("C:\\SUB\\*", 0x10), (NameList{".", "..", "INNER"}));
  EXPECT_EQ(Names("C:\\SUB\\*.*", 0x00), (NameList{"FILE.PAL"}));  // dot entries are directories
  EXPECT_EQ(Names("D:\\*.*", 0x10), (NameList{}));

  // The parent entry is the second one, with the directory's own date.
  SetModified(c.Str() + "/sub", LocalTime(2001, 2, 3, 4, 5, 6));
  dos::SearchRec rec;
  ASSERT_EQ(dos.FindFirst("C:\\SUB\\*.*", 0x10, rec), dos::errNone);
  ASSERT_EQ(dos.FindNext(rec), dos::errNone);
  EXPECT_EQ(rec.name, "..");
  EXPECT_EQ(rec.attr, dos::faDirectory);
  EXPECT_EQ(rec.time, dos::PackDosTime(LocalTime(2001, 2, 3, 4, 5, 6)));
  // A final ".." is searched for as an entry name; it does not move the search up to the root.
  ASSERT_EQ(dos.FindFirst("C:\\SUB\\..", 0x10, rec), dos::errNone);
  EXPECT_EQ(rec.name, "..");
}

TEST_F(DosSearch, RecordsCarryPackedLocalTimeAndClampedSize) {
  const std::string file = c.Write("dated.pal", std::string(1234, 'x')).string();
  SetModified(file, LocalTime(2021, 6, 15, 13, 45, 31));
  dos::SearchRec rec;
  ASSERT_EQ(dos.FindFirst("C:\\DATED.PAL", 0, rec), dos::errNone);
  EXPECT_EQ(rec.size, 1234u);
  // The date fills the high word: years since 1980 from bit 9, month from bit 5, then the day. The
  // clock has hours from bit 11, minutes from bit 5 and seconds halved, so 31 is stored as 15 and
  // the odd second is lost.
  const uint32_t date = (2021 - 1980) << 9 | 6 << 5 | 15;
  const uint32_t clock = 13 << 11 | 45 << 5 | 31 / 2;
  EXPECT_EQ(rec.time, date << 16 | clock);

  const std::string big = c.Write("big.bin", "").string();
  // The low 32 bits of 5 GiB would read as 1 GiB; the size has to stick at the largest value
  // instead.
  ASSERT_EQ(truncate(big.c_str(), 5LL << 30), 0);  // sparse, 5 GiB
  ASSERT_EQ(dos.FindFirst("C:\\BIG.BIN", 0, rec), dos::errNone);
  EXPECT_EQ(rec.size, 0xFFFFFFFFu);

  c.MakeDir("folder");
  ASSERT_EQ(dos.FindFirst("C:\\FOLDER", 0x10, rec), dos::errNone);
  EXPECT_EQ(rec.size, 0u);
}

// Seven bits of year reach from 1980 to 2107. The low bound is month 1 and day 1, 1 << 5 | 1 =
// 0x21, over a zero clock. The high bound is 127 << 9 | 12 << 5 | 31 = 0xFF9F with 23:59:59 as
// 0xBF7D, its seconds stored as 29.
TEST(DosTime, PackingClampsToTheYearsDosCanHold) {
  EXPECT_EQ(dos::PackDosTime(LocalTime(1975, 5, 5, 5, 5, 5)), 0x00210000u);  // 1980-01-01 00:00:00
  EXPECT_EQ(dos::PackDosTime(LocalTime(1980, 1, 1, 0, 0, 0)), 0x00210000u);
  EXPECT_EQ(dos::PackDosTime(LocalTime(2107, 12, 31, 23, 59, 59)), 0xFF9FBF7Du);
  EXPECT_EQ(dos::PackDosTime(LocalTime(2200, 1, 1, 0, 0, 0)), 0xFF9FBF7Du);
}

// Whatever a host name holds, what a search gives can be put on the screen.
TEST_F(DosSearch, ControlBytesInHostNamesNeverReachTheName) {
  c.Write("\x1b[31mevil\x07.pal", "boo");
  c.Write("tab\there\r.txt", "");
  c.Write("\xc3\xa9t\xc3\xa9.pal", "");
  const auto names = Names("C:\\*.*", 0x3F);
  // T~1.PAL comes last because its host name starts with byte 0xC3, which sorts above the ASCII
  // letters.
  EXPECT_EQ(names, (NameList{"31MEVI~1.PAL", "TABHER~1.TXT", "T~1.PAL"}));
  for (const std::string& name : names) {
    EXPECT_TRUE(dos::IsValidShortName(name)) << name;
    for (char ch : name) EXPECT_TRUE(ch > 0x20 && ch < 0x7f) << name;
  }
  // The alias must lead to the right file: of the three only this one has contents.
  int handle = -1;
  ASSERT_EQ(dos.Open("C:\\31MEVI~1.PAL", dos::OpenMode::Read, handle), dos::errNone);
  char buffer[8];
  uint16_t done = 0;
  ASSERT_EQ(dos.Read(handle, buffer, sizeof buffer, done), dos::errNone);
  EXPECT_EQ(std::string(buffer, done), "boo");
  EXPECT_EQ(dos.Close(handle), dos::errNone);
}

TEST_F(DosSearch, AliasesAreStableAndResolveBack) {
  for (const char* name : {"solarized-dark.pal", "solarized-light.pal", "Gray.pal", "GRAY.PAL", "a.b.c"})
    c.Write(name, name);
  // Gray.pal sorts after GRAY.PAL, which already holds the plain name, so it becomes GRAY~1.PAL.
  // The second search must number the aliases just as the first did.
  const NameList expected = {"GRAY.PAL", "GRAY~1.PAL", "AB~1.C", "SOLARI~1.PAL", "SOLARI~2.PAL"};
  EXPECT_EQ(Names("C:\\*.*", 0), expected);
  EXPECT_EQ(Names("C:\\*.*", 0), expected);
  const struct {
    const char* dosName;
    const char* hostName;
  } back[] = {{"SOLARI~2.PAL", "solarized-light.pal"},
              {"gray~1.pal", "Gray.pal"},
              {"AB~1.C", "a.b.c"},
              {"GRAY.PAL", "GRAY.PAL"}};
  // Aliases resolve in either case, as gray~1.pal shows, and the answer is the host's own
  // spelling.
  for (const auto& b : back) {
    std::string host;
    ASSERT_EQ(dos.ToHostPath(std::string("C:\\") + b.dosName, host), dos::errNone) << b.dosName;
    EXPECT_EQ(host.substr(host.rfind('/') + 1), b.hostName);
  }
  // A host name given as it is finds its entry under its DOS name.
  dos::SearchRec rec;
  ASSERT_EQ(dos.FindFirst("C:\\Solarized-Dark.PAL", 0, rec), dos::errNone);
  EXPECT_EQ(rec.name, "SOLARI~1.PAL");
  EXPECT_EQ(dos.FindNext(rec), dos::errNoMoreFiles);
}

// Three errors are kept apart: a folder or drive that cannot be entered is errPathNotFound, a
// readable folder without a match is errNoMoreFiles, and a path with no final name, such as
// C:\SUB\, is errFileNotFound.
TEST_F(DosSearch, ErrorsFollowDos) {
  c.MakeDir("sub");
  c.Write("file.txt", "");
  dos::SearchRec rec;
  EXPECT_EQ(dos.FindFirst("C:\\MISSING\\*.*", 0x10, rec), dos::errPathNotFound);
  EXPECT_EQ(dos.FindFirst("C:\\FILE.TXT\\*.*", 0x10, rec), dos::errPathNotFound);
  EXPECT_EQ(dos.FindFirst("E:\\*.*", 0x10, rec), dos::errPathNotFound);
  EXPECT_EQ(dos.FindFirst("C:\\*.XYZ", 0x10, rec), dos::errNoMoreFiles);
  EXPECT_EQ(dos.FindFirst("C:\\SUB", 0x00, rec), dos::errNoMoreFiles);  // a directory, not asked for
  EXPECT_EQ(dos.FindFirst("C:\\", 0x10, rec), dos::errFileNotFound);
  EXPECT_EQ(dos.FindFirst("C:\\SUB\\", 0x10, rec), dos::errFileNotFound);

  ASSERT_EQ(dos.FindFirst("C:\\SUB", 0x10, rec), dos::errNone);
  EXPECT_EQ(rec.name, "SUB");
  EXPECT_EQ(rec.attr, dos::faDirectory);
  EXPECT_EQ(dos.FindNext(rec), dos::errNoMoreFiles);
  // An exhausted record stays exhausted, and one that never went through FindFirst behaves the
  // same.
  EXPECT_EQ(dos.FindNext(rec), dos::errNoMoreFiles);
  dos::SearchRec fresh;
  EXPECT_EQ(dos.FindNext(fresh), dos::errNoMoreFiles);
}

// The listing is read once: entries that appear after FindFirst are not
// reported, entries that vanish are skipped.
TEST_F(DosSearch, ASearchWalksTheListingFindFirstRead) {
  c.Write("a.txt", "");
  c.Write("b.txt", "");
  dos::SearchRec rec;
  ASSERT_EQ(dos.FindFirst("C:\\*.TXT", 0, rec), dos::errNone);
  EXPECT_EQ(rec.name, "A.TXT");
  c.Write("c.txt", "");
  // B.TXT was in the listing but is gone when its turn comes, and C.TXT came too late to be in it,
  // so nothing remains.
  ASSERT_EQ(unlink((c.Str() + "/b.txt").c_str()), 0);
  EXPECT_EQ(dos.FindNext(rec), dos::errNoMoreFiles);
}

TEST_F(DosSearch, SymlinksAreFollowedLikeTheirTargets) {
  c.MakeDir("real");
  c.Write("target.pal", "12345");
  ASSERT_EQ(symlink("real", (c.Str() + "/linkdir").c_str()), 0);
  ASSERT_EQ(symlink("target.pal", (c.Str() + "/link.pal").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (c.Str() + "/dangling").c_str()), 0);
  const auto found = Search("C:\\*.*", 0x16);
  // The indexing below relies on this count: three links and their two targets.
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0].name, "DANGLING");
  // With no target to describe it, a dangling link is shown as a system entry, like the fifo.
  EXPECT_EQ(found[0].attr, dos::faSystem);
  EXPECT_EQ(found[1].name, "LINK.PAL");
  // Five is the length of the target's contents; the link's own text, target.pal, is ten
  // characters.
  EXPECT_EQ(found[1].size, 5u);
  EXPECT_EQ(found[2].name, "LINKDIR");
  EXPECT_EQ(found[2].attr, dos::faDirectory);
}

}  // namespace
