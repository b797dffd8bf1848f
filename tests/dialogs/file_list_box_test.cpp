#include "dialogs/file_list_box.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/file_info_bar.h"
#include "dialogs/path_helpers.h"
#include "dos/dos.h"
#include "file_dialog_fixture.h"

namespace file_dialog_test {
namespace {

using Texts = std::vector<std::string>;

// Records the entries the file list announces to its dialog.
class EntryProbe : public TView {
 public:
  EntryProbe() : TView(TRect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
  void HandleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmEntryFocused)
      announced.push_back(static_cast<const TFileEntry*>(event.message.infoPtr)->Name);
  }
  Texts announced;
};

class FileListTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    Open(NewSaveDialog());
    list = dialog->FileListBox;
    probe = new EntryProbe;
    dialog->Insert(probe);
  }
  TFileListBox* list = nullptr;
  EntryProbe* probe = nullptr;  // owned by the dialog
};

const Texts kWorkPal = {"A.PAL",    "A1.PAL",  "AB.PAL",   "HIDDEN~1.PAL", "PALETTE.PAL", "PASTEL.PAL",
                        "PINK.PAL", "SYS.PAL", "PAINTS\\", "PLAIN\\",      "SUB\\",       "..\\"};

TEST_F(FileListTest, FilesThenAllDirectoriesThenOneParentEntry) {
  const struct {
    const char* path;
    Texts shown;
  } cases[] = {
      {"C:\\WORK\\*.PAL", kWorkPal},
      {"*.PAL", kWorkPal},  // the current directory
      {"C:\\WORK\\*.TXT", {"NOTES.TXT", "README.TXT", "PAINTS\\", "PLAIN\\", "SUB\\", "..\\"}},
      {"c:\\work\\sub\\*.*", {"INNER.PAL", "..\\"}},
      {"C:\\*.PAL", {"WORK\\"}},  // a drive root has no way up
      {"D:\\*.*", {"DPAL.PAL", "DEEP\\"}},
      {"C:\\WORK\\PAL*.PAL", {"PALETTE.PAL", "PAINTS\\", "PLAIN\\", "SUB\\", "..\\"}},
  };
  for (const auto& k : cases) {
    list->ScanDirectory(k.path);
    EXPECT_EQ(Shown(list), k.shown) << k.path;
    EXPECT_EQ(list->focused, 0) << k.path;
    EXPECT_EQ(list->TypedCount, 0) << k.path;
  }
}

TEST_F(FileListTest, HiddenAndSystemFilesAreListedWithTheirAttributes) {
  list->ScanDirectory("C:\\WORK\\*.PAL");
  const TFileEntry* hidden = list->Entry(IndexOf(list, "HIDDEN~1.PAL"));
  const TFileEntry* system = list->Entry(IndexOf(list, "SYS.PAL"));
  ASSERT_TRUE(hidden && system);
  EXPECT_TRUE(hidden->Attributes & 0x02);
  EXPECT_TRUE(system->Attributes & 0x04);
  const TFileEntry* palette = list->Entry(IndexOf(list, "PALETTE.PAL"));
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->Size, 48);
  EXPECT_EQ(palette->Timestamp >> 16, DosTime(1994, 1, 5, 15, 7) >> 16);
  EXPECT_EQ(palette->Timestamp & 0xFFE0, DosTime(1994, 1, 5, 15, 7) & 0xFFE0);
}

TEST_F(FileListTest, TheParentEntryIsDossOwnWithTheDirectorysDateOrMadeUpWhenDosHasNone) {
  SetModified(c.Path() / "work", 2001, 3, 3, 10, 20);
  list->ScanDirectory("C:\\WORK\\*.PAL");
  const TFileEntry* up = list->Entry(list->range - 1);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->Name, "..");
  EXPECT_EQ(up->Attributes, 0x10);
  EXPECT_EQ(up->Timestamp, DosTime(2001, 3, 3, 10, 20));

  // A folder that is not there: DOS reports nothing, not even "..".
  list->ScanDirectory("C:\\WORK\\GONE\\*.PAL");
  ASSERT_EQ(Shown(list), Texts{"..\\"});
  const TFileEntry* made = list->Entry(0);
  EXPECT_EQ(made->Attributes, 0x10);
  EXPECT_EQ(made->Size, 0);
  EXPECT_EQ(made->Timestamp, 0x00210000u);  // 1 January 1980, 00:00:00
}

TEST_F(FileListTest, EveryNewListAnnouncesItsFirstEntryAndAnEmptyOneNothing) {
  list->ScanDirectory("C:\\WORK\\SUB\\*.PAL");
  ASSERT_FALSE(probe->announced.empty());
  for (const std::string& name : probe->announced) EXPECT_EQ(name, "INNER.PAL");

  probe->announced.clear();
  list->ScanDirectory("E:\\*.PAL");  // a root with nothing in it
  EXPECT_EQ(list->range, 0);
  list->FocusItem(0);  // as the load command asks right after construction
  EXPECT_TRUE(probe->announced.empty());
  EXPECT_EQ(Shown(list), Texts{});
}

TEST_F(FileListTest, LowMemoryShowsTooManyFilesAndKeepsWhatWasRead) {
  const struct {
    int allocations;
    Texts shown;
    bool warned;
  } cases[] = {
      {0, {}, true},
      {3, {"A.PAL", "A1.PAL", "HIDDEN~1.PAL"}, true},  // the first three in host-name order
      {9,
       {"A.PAL", "A1.PAL", "AB.PAL", "HIDDEN~1.PAL", "PALETTE.PAL", "PASTEL.PAL", "PINK.PAL", "SYS.PAL", "PAINTS\\"},
       true},
      {11, Texts(kWorkPal.begin(), kWorkPal.end() - 1), true},  // no room left for ".."
      {12, kWorkPal, false},
  };
  for (const auto& k : cases) {
    ForgetBoxes();
    if (k.warned) Key(kbEnter);  // closes the box
    SetAllocationLimit(k.allocations);
    list->ScanDirectory("C:\\WORK\\*.PAL");
    ClearAllocationLimit();
    EXPECT_EQ(Shown(list), k.shown) << k.allocations;
    if (k.warned)
      EXPECT_EQ(boxes, (std::vector<SeenBox>{{"Warning", "Too many files."}})) << k.allocations;
    else
      EXPECT_TRUE(boxes.empty()) << k.allocations;
    EXPECT_TRUE(app.terminal.ScriptEmpty()) << k.allocations;
  }
}

// The file dialog lists its folder while it is being made, before it is on
// the desktop; the warning shows on the desktop all the same.
TEST_F(FileListTest, LowMemoryWhileTheDialogIsMadeShowsTooManyFiles) {
  ForgetBoxes();
  Key(kbEnter);  // closes the box
  SetAllocationLimit(0);
  std::unique_ptr<TFileNameDialog> made(NewLoadDialog());
  ClearAllocationLimit();
  EXPECT_EQ(boxes, (std::vector<SeenBox>{{"Warning", "Too many files."}}));
  EXPECT_EQ(Shown(made->FileListBox), Texts{});
  EXPECT_TRUE(app.terminal.ScriptEmpty());
}

// Every entry as the list holds it: name, attributes, date and size.
std::vector<std::string> Records(const TFileListBox* list) {
  std::vector<std::string> records;
  for (int i = 0; i < list->range; ++i) {
    const TFileEntry* e = list->Entry(i);
    records.push_back(e->Name + " " + std::to_string(e->Attributes) + " " + std::to_string(e->Timestamp) + " " +
                      std::to_string(e->Size));
  }
  return records;
}

// The list as the DOS searches give it one by one: the pattern's files, the
// folder's directories (mask 10h), and ".." when it is the second entry.
std::vector<std::string> BySearches(dos::Dos& dos, const std::string& pattern, const std::string& dir) {
  TFileEntryList list;
  dos::SearchRec found;
  auto add = [&list](const dos::SearchRec& r) {
    list.Insert(new TFileEntry{r.attr, r.time, static_cast<int32_t>(r.size), r.name});
  };
  for (dos::Error e = dos.FindFirst(pattern, 0x3F, found); e == dos::errNone; e = dos.FindNext(found))
    if (!(found.attr & 0x10)) add(found);
  for (dos::Error e = dos.FindFirst(dir + "*.*", 0x10, found); e == dos::errNone; e = dos.FindNext(found))
    if ((found.attr & 0x10) && found.name[0] != '.') add(found);
  if (dos.FindFirst(dir + "*.*", 0x10, found) == dos::errNone && dos.FindNext(found) == dos::errNone &&
      found.name == "..")
    add(found);
  std::vector<std::string> records;
  for (int i = 0; i < list.Count(); ++i) {
    const TFileEntry* e = list.At(i);
    records.push_back(e->Name + " " + std::to_string(e->Attributes) + " " + std::to_string(e->Timestamp) + " " +
                      std::to_string(e->Size));
  }
  return records;
}

// Hidden, read-only and dot-named folders, a folder the pattern matches, a
// link to a folder and a dangling one, long names with aliases: the list
// holds exactly what the separate searches report.
TEST_F(FileListTest, TheListHoldsWhatTheSeparateSearchesReport) {
  c.MakeDir("work/.git");
  c.MakeDir("work/themes.pal");
  c.MakeDir("work/solarized-themes");
  c.Write("work/solarized-dark.pal", std::string(48, 'x'));
  c.Write("work/Solarized-Dark.PAL", "y");
  c.MakeDir("work/locked");
  SetModified(c.Path() / "work/locked", 1999, 12, 31, 23, 58);
  ASSERT_EQ(chmod((c.Path() / "work/locked").c_str(), 0555), 0);
  ASSERT_EQ(symlink("sub", (c.Path() / "work/linked").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (c.Path() / "work/dangling.pal").c_str()), 0);
  for (const char* pattern :
       {"C:\\WORK\\*.PAL", "C:\\WORK\\*.*", "C:\\WORK\\S*.*", "C:\\WORK\\*", "C:\\WORK\\?????.PAL",
        "C:\\WORK\\PALETTE.PAL", "C:\\WORK\\solarized-dark.pal", "C:\\WORK\\SUB\\*.PAL", "C:\\*.*"}) {
    list->ScanDirectory(pattern);
    const std::string path = ExpandPath(dos, pattern);
    EXPECT_EQ(Records(list), BySearches(dos, path, path.substr(0, path.rfind('\\') + 1))) << pattern;
  }
}

TEST_F(FileListTest, HostNamesWithControlBytesReachTheScreenAsPrintableAliases) {
  c.Write("ctl/\x1b[2J\x1b]0;owned\x07.pal", "x");
  c.Write("ctl/tab\there\x7f.pal", "x");
  c.Write("ctl/\x01\x02\x1b.pal", "x");
  list->ScanDirectory("C:\\CTL\\*.PAL");
  list->Select();
  list->FocusItem(0);
  ASSERT_EQ(list->range, 4);
  for (int i = 0; i < list->range; ++i) {
    const std::string name = list->EntryText(i);
    for (unsigned char ch : name) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << i << ": " << name;
  }
  // The alias is what the list, the name input and the pane show.
  const std::string first = list->EntryText(0);
  EXPECT_EQ(dialog->NameInput->Data(), first);
  EXPECT_NE(RowOf(list, 0).find(first), std::string::npos) << RowOf(list, 0);

  const TView* pane = nullptr;
  for (TView* v : dialog->Subviews())
    if (dynamic_cast<TFileInfoBar*>(v)) pane = v;
  ASSERT_TRUE(pane);
  EXPECT_NE(RowOf(pane, 1).find(first), std::string::npos) << RowOf(pane, 1);
  auto expectPrintable = [&](const TView* view, int from, int to) {
    for (int y = 0; y < view->size.y; ++y)
      for (int x = from; x < view->size.x - to; ++x) {
        const TPoint p = ScreenOf(view, x, y);
        const uint8_t ch = app.terminal.Char(p.x, p.y);
        EXPECT_FALSE(ch < 0x20 || ch == 0x7F) << "cell " << x << "," << y << " holds " << int(ch);
      }
  };
  expectPrintable(list, 0, 0);
  expectPrintable(pane, 0, 0);
  expectPrintable(dialog->NameInput, 1, 1);  // between the scroll arrows
}

}  // namespace
}  // namespace file_dialog_test
