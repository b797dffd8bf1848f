#include "dialogs/dir_tree_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dir_dialog_fixture.h"
#include "framework/guarded_alloc.h"

namespace {

using dir_dialog_test::kClosed;
using dir_dialog_test::kFirst;
using dir_dialog_test::kLast;
using dir_dialog_test::kMiddle;
using dir_dialog_test::kPath;
using dir_dialog_test::Line;

std::vector<Line> LinesOf(const TDirTreeBox& box) {
  std::vector<Line> lines;
  for (int i = 0; i < box.EntryCount(); ++i) lines.push_back({box.Entry(i)->DisplayLine, box.Entry(i)->DirPath});
  return lines;
}

// Exactly one index is marked, whether or not it is the focused one.
void ExpectOnlyMarked(TDirTreeBox& box, int marked) {
  for (int i = 0; i < box.EntryCount(); ++i) EXPECT_EQ(box.IsSelected(i), i == marked) << i;
}

struct TreeCase {
  const char* name;
  std::function<void(const testing_support::TempDir& c)> layout;
  std::string shownDir;
  std::vector<Line> lines;
  int marked;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

// The host folder C:\WORK with its subdirectories PAL and OLD (in that
// order: host-name order puts "PAL" before "old"), a plain file and a
// hidden folder, neither of which may show.
void WorkLayout(const testing_support::TempDir& c) {
  c.MakeDir("WORK/PAL");
  c.MakeDir("WORK/old");
  c.MakeDir("WORK/.hidden");
  c.Write("WORK/notes.txt", "x");
}

const std::vector<Line> kWorkTree = {
    {"Drives", "Drives"},
    {kPath + "C:\\", "C:\\"},
    {"  " + kPath + "WORK", "C:\\WORK"},
    {"    " + kFirst + "PAL", "C:\\WORK\\PAL"},
    {"    " + kLast + "OLD", "C:\\WORK\\OLD"},
};

const TreeCase kTrees[] = {
    {"RootWithoutSubdirectories",
     [](const auto& c) { c.Write("X.PAL", "p"); },
     "C:\\",
     {{"Drives", "Drives"}, {kClosed + "C:\\", "C:\\"}},
     1},
    {"RootWithPal",
     [](const auto& c) { c.MakeDir("PAL"); },
     "C:\\",
     {{"Drives", "Drives"}, {kPath + "C:\\", "C:\\"}, {"  " + kClosed + "PAL", "C:\\PAL"}},
     1},
    {"RootWithThreeSubdirectories",
     [](const auto& c) {
       for (const char* d : {"A1", "B1", "C1"}) c.MakeDir(d);
     },
     "C:\\",
     {{"Drives", "Drives"},
      {kPath + "C:\\", "C:\\"},
      {"  " + kFirst + "A1", "C:\\A1"},
      {"  " + kMiddle + "B1", "C:\\B1"},
      {"  " + kLast + "C1", "C:\\C1"}},
     1},
    {"WorkWithPalAndOld", WorkLayout, "C:\\WORK", kWorkTree, 2},
    {"WorkWithClosingBackslash", WorkLayout, "C:\\WORK\\", kWorkTree, 2},
    {"WorkPalWithoutSubdirectories",
     WorkLayout,
     "C:\\WORK\\PAL",
     {{"Drives", "Drives"},
      {kPath + "C:\\", "C:\\"},
      {"  " + kPath + "WORK", "C:\\WORK"},
      {"    " + kClosed + "PAL", "C:\\WORK\\PAL"}},
     3},
    // The search fails at once: the tree ends with the path, closed.
    {"MissingDirectory",
     [](const auto&) {},
     "C:\\NOPE\\DEEP",
     {{"Drives", "Drives"},
      {kPath + "C:\\", "C:\\"},
      {"  " + kPath + "NOPE", "C:\\NOPE"},
      {"    " + kClosed + "DEEP", "C:\\NOPE\\DEEP"}},
     3},
};

class DirTree : public ::testing::TestWithParam<TreeCase> {
 protected:
  dir_dialog_test::DosDrives drives;
  TDirTreeBox box{drives.dos, TRect(0, 0, 29, 10), nullptr};
};

TEST_P(DirTree, BuildsTheLinesAndFocusesTheMarkedEntry) {
  const TreeCase& k = GetParam();
  k.layout(drives.Folder('C'));
  drives.Boot("C", drives.Folder('C').Str());

  EXPECT_TRUE(box.BuildTree(k.shownDir));

  EXPECT_EQ(LinesOf(box), k.lines);
  EXPECT_EQ(box.ShownDir, k.shownDir);
  EXPECT_EQ(box.MarkedIndex, k.marked);
  EXPECT_EQ(box.focused, k.marked);
  EXPECT_EQ(box.range, static_cast<int>(k.lines.size()));
  box.FocusItem(0);
  ExpectOnlyMarked(box, k.marked);
  // The list gets the whole line and cuts it itself.
  EXPECT_EQ(box.GetText(k.marked, 2), k.lines[k.marked].display);
}

INSTANTIATE_TEST_SUITE_P(Trees, DirTree, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return std::string(info.param.name); });

struct DriveCase {
  const char* name;
  std::string letters;  // the drive table
  char defaultDrive;
  std::vector<Line> lines;
  int marked;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

const DriveCase kDriveLists[] = {
    {"FourDrivesOnC",
     "ABCD",
     'C',
     {{"Drives", "Drives"},
      {kFirst + "A", "A:\\"},
      {kMiddle + "B", "B:\\"},
      {kMiddle + "C", "C:\\"},
      {kLast + "D", "D:\\"}},
     3},
    // A: and B: are listed without asking DOS about them.
    {"OnlyCInTheTable",
     "C",
     'C',
     {{"Drives", "Drives"}, {kFirst + "A", "A:\\"}, {kMiddle + "B", "B:\\"}, {kLast + "C", "C:\\"}},
     3},
    {"GapBeforeTheDefaultDrive",
     "CE",
     'E',
     {{"Drives", "Drives"},
      {kFirst + "A", "A:\\"},
      {kMiddle + "B", "B:\\"},
      {kMiddle + "C", "C:\\"},
      {kLast + "E", "E:\\"}},
     4},
    {"DefaultDriveA",
     "AC",
     'A',
     {{"Drives", "Drives"}, {kFirst + "A", "A:\\"}, {kMiddle + "B", "B:\\"}, {kLast + "C", "C:\\"}},
     1},
};

class DriveList : public ::testing::TestWithParam<DriveCase> {
 protected:
  dir_dialog_test::DosDrives drives;
  TDirTreeBox box{drives.dos, TRect(0, 0, 29, 10), nullptr};
};

TEST_P(DriveList, ListsEveryDriveAndMarksTheDefaultOne) {
  const DriveCase& k = GetParam();
  drives.Boot(k.letters, drives.Folder(k.defaultDrive).Str());
  ASSERT_EQ(drives.DefaultDrive(), k.defaultDrive);

  EXPECT_TRUE(box.BuildTree("Drives"));

  EXPECT_EQ(LinesOf(box), k.lines);
  EXPECT_EQ(box.MarkedIndex, k.marked);
  EXPECT_EQ(box.focused, k.marked);
  ExpectOnlyMarked(box, k.marked);
  // Testing the drives leaves the default drive as it was.
  EXPECT_EQ(drives.DefaultDrive(), k.defaultDrive);
}

INSTANTIATE_TEST_SUITE_P(Drives, DriveList, ::testing::ValuesIn(kDriveLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DirTreeBox, DrivesIsTheDriveListOnlyWhenSpelledExactly) {
  dir_dialog_test::DosDrives drives;
  drives.Boot("C", drives.Folder('C').Str());
  TDirTreeBox box(drives.dos, TRect(0, 0, 29, 10), nullptr);
  box.BuildTree("DRIVES");
  // Read as a directory path: a root "DRI" and one level "VES".
  ASSERT_EQ(box.EntryCount(), 3);
  EXPECT_EQ(box.Entry(1)->DisplayLine, kPath + "DRI");
  EXPECT_EQ(box.Entry(2)->DisplayLine, "  " + kClosed + "VES");
}

TEST(DirTreeBox, ADirectoryOfTheFullLengthListsItsOwnSubdirectories) {
  dir_dialog_test::DosDrives drives;
  // 64 characters after C:\, the longest current directory DOS allows.
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/H";
  drives.Folder('C').MakeDir(deep + "/SUB");
  drives.Folder('C').MakeDir(deep + "X");  // a sibling that a pattern "...\H*.*" would find
  drives.Boot("C", drives.Folder('C').Str());
  std::string dosDeep = "C:\\" + deep;
  for (char& ch : dosDeep)
    if (ch == '/') ch = '\\';
  ASSERT_EQ(dosDeep.size(), 67u);

  TDirTreeBox box(drives.dos, TRect(0, 0, 29, 10), nullptr);
  EXPECT_TRUE(box.BuildTree(dosDeep));

  ASSERT_EQ(box.EntryCount(), 11);  // Drives, the root, eight levels, SUB
  EXPECT_EQ(box.MarkedIndex, 9);
  EXPECT_EQ(box.Entry(9)->DirPath, dosDeep);
  EXPECT_EQ(box.Entry(10)->DisplayLine, std::string(18, ' ') + kClosed + "SUB");
  EXPECT_EQ(box.Entry(10)->DirPath, dosDeep + "\\SUB");
}

TEST(DirTreeBox, EveryBuildReplacesTheWholeList) {
  dir_dialog_test::DosDrives drives;
  WorkLayout(drives.Folder('C'));
  drives.Boot("CD", drives.Folder('C').Str());
  TDirTreeBox box(drives.dos, TRect(0, 0, 29, 10), nullptr);
  box.BuildTree("C:\\WORK");
  box.FocusItem(4);
  box.BuildTree("Drives");
  EXPECT_EQ(box.EntryCount(), 5);
  EXPECT_EQ(box.focused, 3);
  box.BuildTree("C:\\");
  EXPECT_EQ(LinesOf(box),
            (std::vector<Line>{{"Drives", "Drives"}, {kPath + "C:\\", "C:\\"}, {"  " + kClosed + "WORK", "C:\\WORK"}}));
  EXPECT_EQ(box.focused, 1);
}

TEST(DirTreeBox, OutOfMemoryEndsTheListEarlyButClosed) {
  dir_dialog_test::DosDrives drives;
  WorkLayout(drives.Folder('C'));
  drives.Boot("C", drives.Folder('C').Str());
  TDirTreeBox box(drives.dos, TRect(0, 0, 29, 10), nullptr);
  // The list and three entries: "Drives", the root and WORK.
  SetAllocationLimit(4);
  const bool complete = box.BuildTree("C:\\WORK");
  ClearAllocationLimit();

  EXPECT_FALSE(complete);
  EXPECT_EQ(LinesOf(box),
            (std::vector<Line>{{"Drives", "Drives"}, {kPath + "C:\\", "C:\\"}, {"  " + kClosed + "WORK", "C:\\WORK"}}));
  EXPECT_EQ(box.MarkedIndex, 2);

  // With no room for the list at all, the box is left empty.
  SetAllocationLimit(0);
  EXPECT_FALSE(box.BuildTree("C:\\WORK"));
  ClearAllocationLimit();
  EXPECT_EQ(box.EntryCount(), 0);
  EXPECT_EQ(box.range, 0);
}

}  // namespace
