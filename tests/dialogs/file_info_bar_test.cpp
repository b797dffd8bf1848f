/*
 * Tests the information pane at two levels: the text FormatEntryLine makes from an entry, and the
 * two rows the pane draws in a real dialog. The dialog tests never run it modally; they open it,
 * move the list's focus or broadcast an entry, then read the rows back from the headless screen.
 */
#include "dialogs/file_info_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "file_dialog_fixture.h"
#include "framework/colors.h"

namespace file_dialog_test {
namespace {

TEST(FormatEntryLine, NameSizeOrDirectoryDateAndTwelveHourTime) {
  // A month outside 1 to 12 leaves its column blank, as with 0 in the cleared entry and 13 in ODD.
  // The date word 0x0021 is month 1, day 1 of 1980. ODD also sets the low five bits, the DOS
  // seconds, which do not show.
  const struct {
    TFileEntry entry;
    const char* line;
  } cases[] = {
      {{0x20, DosTime(1994, 1, 5, 15, 7), 48, "PALETTE.PAL"}, " PALETTE.PAL  48        Jan  5, 1994   3:07pm"},
      {{}, "              0              0, 1980  12:00am"},  // the cleared entry
      {{0x10, 0x00210000, 0, ".."}, " ..           Directory Jan  1, 1980  12:00am"},
      {{0x20, DosTime(2000, 12, 31, 12, 5), 7, "NOON.PAL"}, " NOON.PAL     7         Dec 31, 2000  12:05pm"},
      {{0x20, DosTime(2000, 6, 10, 0, 5), 7, "NIGHT.PAL"}, " NIGHT.PAL    7         Jun 10, 2000  12:05am"},
      {{0x20, DosTime(2107, 11, 30, 23, 59), 123456789, "LATE"}, " LATE         123456789 Nov 30, 2107  11:59pm"},
      {{0x20, DosTime(1999, 13, 2, 1, 0) | 0x1F, 1, "ODD"}, " ODD          1              2, 1999   1:00am"},
  };
  for (const auto& k : cases) EXPECT_EQ(FormatEntryLine(k.entry), k.line) << k.entry.Name;
}

class InfoPaneTest : public FileDialogTest {
 protected:
  // Finds the pane by its type among the dialog's subviews; null if there is none.
  TFileInfoBar* Pane() const {
    for (TView* v : dialog->Subviews())
      if (auto* pane = dynamic_cast<TFileInfoBar*>(v)) return pane;
    return nullptr;
  }
  // Columns 0..46 of the pane's rows.
  std::string Row(int y) const { return RowOf(Pane(), y); }
  // The text may be at most 47 characters, because the subtraction is unsigned and would wrap.
  static std::string Padded(const std::string& s) { return s + std::string(47 - s.size(), ' '); }
};

TEST_F(InfoPaneTest, ShowsTheListedPathAndTheFocusedEntryInItsColumns) {
  Open(NewLoadDialog());
  TFileListBox* list = dialog->FileListBox;
  list->Select();
  list->FocusItem(IndexOf(list, "PALETTE.PAL"));

  ASSERT_TRUE(Pane());
  EXPECT_EQ(Row(0), Padded(" C:\\WORK\\*.PAL"));
  const std::string line = Row(1);
  EXPECT_EQ(line, Padded(" PALETTE.PAL  48        Jan  5, 1994   3:07pm"));
  // These slices pin each column's start: name 1, size 14, month 24, day 28, year 32, time 38.
  EXPECT_EQ(line.substr(1, 12), "PALETTE.PAL ");
  EXPECT_EQ(line.substr(14, 9), "48       ");
  EXPECT_EQ(line.substr(24, 3), "Jan");
  EXPECT_EQ(line.substr(28, 2), " 5");
  EXPECT_EQ(line.substr(32, 4), "1994");
  EXPECT_EQ(line.substr(38, 7), " 3:07pm");

  // Every cell, text and blanks alike, in the dialog's information pane colour.
  const uint8_t paneColor = ApplicationPalette()[DialogPalette(dpGrayDialog)[30]];
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < Pane()->size.x; ++x) {
      const TPoint p = ScreenOf(Pane(), x, y);
      EXPECT_EQ(app.terminal.Attr(p.x, p.y), paneColor) << x << "," << y;
    }

  list->FocusItem(IndexOf(list, "SUB\\"));
  EXPECT_EQ(Row(1).substr(0, 24), " SUB          Directory ");
}

TEST_F(InfoPaneTest, AnEmptyListLeavesTheClearedEntry) {
  // The drive must change before the dialog is made, since it lists its folder during
  // construction.
  dos.SelectDrive(4);  // E:, with nothing in it
  Open(NewSaveDialog());
  EXPECT_EQ(dialog->FileListBox->range, 0);
  EXPECT_EQ(Row(0), Padded(" E:\\*.PAL"));
  EXPECT_EQ(Row(1), Padded("              0              0, 1980  12:00am"));
  EXPECT_EQ(dialog->NameInput->Data(), "*.PAL");
}

TEST_F(InfoPaneTest, KeepsItsOwnCopyOfTheAnnouncedEntry) {
  Open(NewSaveDialog());
  TFileEntry entry{0x20, DosTime(1994, 1, 5, 15, 7), 48, "COPY.PAL"};
  // The broadcast carries a pointer to this local entry, so the changes below would show in
  // ShownEntry if the pane kept the pointer.
  Message(dialog.get(), evBroadcast, cmEntryFocused, &entry);
  entry.Name = "CHANGED.PAL";
  entry.Size = 1;
  EXPECT_EQ(Pane()->ShownEntry.Name, "COPY.PAL");
  EXPECT_EQ(Row(1).substr(0, 24), " COPY.PAL     48        ");
}

}  // namespace
}  // namespace file_dialog_test
