#include "dialogs/file_list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/file_info_bar.h"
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
       {"A.PAL", "A1.PAL", "AB.PAL", "HIDDEN~1.PAL", "PALETTE.PAL", "PASTEL.PAL", "PINK.PAL", "SYS.PAL",
        "PAINTS\\"},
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
