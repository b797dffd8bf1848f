// The file dialog on a headless 80 x 25 application over three DOS drives
// made of temporary folders:
//   C:\WORK   A.PAL A1.PAL AB.PAL PALETTE.PAL (48 bytes, 5 January 1994
//             15:07) PASTEL.PAL PINK.PAL NOTES.TXT README.TXT, a hidden
//             file (.hidden.pal), a system entry (a FIFO named sys.pal) and
//             the folders PAINTS, PLAIN and SUB (SUB\INNER.PAL)
//   D:\       DPAL.PAL and the folder DEEP (DEEP\DEEP.PAL)
//   E:\       nothing at all
// C: is the default drive, its current directory C:\WORK. Keys reach the
// BIOS keyboard flags the way the program passes them on.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/file_list_box.h"
#include "dialogs/file_name_dialog.h"
#include "dos/dos.h"
#include "framework/guarded_alloc.h"
#include "framework/headless_app.h"
#include "support/temp_dir.h"

namespace file_dialog_test {

// Gives a host file a modification time in local time, as DOS will show it.
inline void SetModified(const std::filesystem::path& p, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

// The DOS packing of a local date and time.
constexpr uint32_t DosTime(int year, int month, int day, int hour, int minute) {
  return static_cast<uint32_t>(((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5));
}

// A message box as it showed on the screen.
struct SeenBox {
  std::string title;  // "Error" or "Warning"
  std::string text;
  bool operator==(const SeenBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SeenBox& box) { return out << box.title << ": " << box.text; }

class FileDialogTest : public ::testing::Test {
 protected:
  static constexpr const char* kMessages[] = {"Invalid file name.", "Invalid drive or directory.", "Too many files."};

  void SetUp() override {
    c.Write("work/a.pal", "a");
    c.Write("work/a1.pal", "a1");
    c.Write("work/ab.pal", "ab");
    palette = c.Write("work/palette.pal", std::string(48, '\x2A'));
    c.Write("work/pastel.pal", "p");
    c.Write("work/pink.pal", "p");
    c.Write("work/notes.txt", "n");
    c.Write("work/readme.txt", "r");
    c.Write("work/.hidden.pal", "h");
    ASSERT_EQ(mkfifo((c.Path() / "work/sys.pal").c_str(), 0600), 0);
    c.MakeDir("work/paints");
    c.MakeDir("work/plain");
    c.Write("work/sub/inner.pal", "i");
    d.Write("dpal.pal", "d");
    d.Write("deep/deep.pal", "d");
    SetModified(palette, 1994, 1, 5, 15, 7);

    std::string error;
    ASSERT_TRUE(dos.Configure("C=" + c.Str() + ";D=" + d.Str() + ";E=" + e.Str(), c.Str(), &error)) << error;
    ASSERT_EQ(dos.ChangeDirectory("C:\\WORK"), dos::errNone);

    app.terminal.OnWait([this](term::HeadlessTerminal&) {
      NoteMessageBox();
      if (onWait) onWait();
    });
  }

  void TearDown() override {
    app.terminal.OnWait(nullptr);
    if (dialog && dialog->owner) dialog->owner->Remove(dialog.get());
    dialog.reset();
    ClearAllocationLimit();
  }

  // The dialogs of the save and load commands.
  TFileNameDialog* NewSaveDialog() {
    return new TFileNameDialog(app.app->deskTop, dos, "*.PAL", "Save to File", "~N~ame", foOkButton, 0);
  }
  TFileNameDialog* NewLoadDialog() {
    return new TFileNameDialog(app.app->deskTop, dos, "*.PAL", "Load From File", "~N~ame", foOpenButton, 0);
  }

  // Puts the dialog on the desktop (centred there), so screen places are known before it runs.
  void Open(TFileNameDialog* d) {
    if (dialog && dialog->owner) dialog->owner->Remove(dialog.get());
    dialog.reset(d);
    app.app->deskTop->Insert(d);
  }
  // Runs the open dialog modally over the script; the command that ended it
  // (cmCancel when the script ran out first).
  uint16_t Run() { return app.RunModal(dialog.get()); }

  void Key(uint16_t code, uint8_t shift = 0) { app.terminal.PushKey(code, shift); }
  // Plain characters, as typed without Shift.
  void Type(const std::string& text) {
    for (char ch : text) Key(static_cast<uint8_t>(ch));
  }
  // A cell of a view on the screen.
  TPoint ScreenOf(const TView* view, int x, int y) const { return view->MakeGlobal({x, y}); }
  // Where an item of the file list shows (its first character).
  TPoint ItemOnScreen(int item) const {
    const TFileListBox* list = dialog->FileListBox;
    const int shown = item - list->topItem;
    return ScreenOf(list, (shown / list->size.y) * (list->size.x / list->numCols + 1) + 1, shown % list->size.y);
  }
  void ClickItem(int item) {
    const TPoint p = ItemOnScreen(item);
    app.terminal.PushClick(p.x, p.y);
  }
  void DoubleClickItem(int item) {
    const TPoint p = ItemOnScreen(item);
    app.terminal.PushClick(p.x, p.y);
    app.terminal.PushMouse(term::MouseEvent::What::Down, p.x, p.y, 1, true);
    app.terminal.PushMouse(term::MouseEvent::What::Up, p.x, p.y, 1);
  }

  // What the list shows, item by item.
  static std::vector<std::string> Shown(const TFileListBox* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->range; ++i) texts.push_back(list->EntryText(i));
    return texts;
  }
  static int IndexOf(const TFileListBox* list, const std::string& text) {
    for (int i = 0; i < list->range; ++i)
      if (list->EntryText(i) == text) return i;
    return -1;
  }

  // A view's row on the screen, as characters.
  std::string RowOf(const TView* view, int y) const {
    const TPoint p = ScreenOf(view, 0, y);
    return app.terminal.Text(p.x, p.y, view->size.x);
  }

  std::vector<SeenBox> boxes;  // every message box that came up, in order
  // Forgets the boxes seen so far; the next one counts even if it follows without a wait between.
  void ForgetBoxes() {
    boxes.clear();
    boxUp = false;
  }
  std::function<void()> onWait;

  testing_support::TempDir c, d, e;
  std::filesystem::path palette;
  dos::Dos dos;
  headless_app::HeadlessApp app;
  std::unique_ptr<TFileNameDialog> dialog;

 private:
  // A message box counts once, however many waits it stays up for.
  void NoteMessageBox() {
    std::string text;
    int row = -1;
    for (int y = 0; y < app.terminal.Screen().Rows() && text.empty(); ++y)
      for (const char* m : kMessages)
        if (app.terminal.Text(y).find(m) != std::string::npos) {
          text = m;
          row = y;
        }
    if (text.empty()) {
      boxUp = false;
      return;
    }
    if (boxUp) return;
    boxUp = true;
    std::string title;
    for (int y = row - 1; y >= 0 && title.empty(); --y)
      for (const char* t : {"Error", "Warning"})
        if (app.terminal.Text(y).find(t) != std::string::npos) title = t;
    boxes.push_back({title, text});
  }
  bool boxUp = false;
};

}  // namespace file_dialog_test
