/*
 * Draws the dialog's full search path on the first row, the details of one file entry on the
 * second, and blanks below. A broadcast that carries a focused entry supplies the details: the
 * entry is kept and the view redrawn at once. The path is worked out from the owning dialog at
 * each draw, so a changed folder or pattern shows only after the next redraw.
 */
#include "dialogs/file_info_bar.h"

#include "dialogs/file_list_box.h"
#include "dialogs/file_name_dialog.h"
#include "dialogs/path_helpers.h"
#include "framework/format.h"

namespace {

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TFileInfoBar::TFileInfoBar(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

const TPalette& TFileInfoBar::GetPalette() const {
  static const TPalette palette = {30};
  return palette;
}

void TFileInfoBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmEntryFocused && event.message.infoPtr) {
    // A copy, so later draws do not need the sender's entry to stay alive.
    ShownEntry = *static_cast<const TFileEntry*>(event.message.infoPtr);
    DrawView();
  }
}

std::string FormatEntryLine(const TFileEntry& entry) {
  const unsigned date = entry.Timestamp >> 16, time = entry.Timestamp & 0xFFFF;
  // Seven bits of years since 1980, four of month, five of day: 0x5A21 gives 45, 1 and 1, shown as
  // Jan 1, 2025.
  const unsigned month = (date >> 5) & 0x0F, day = date & 0x1F, year = 1980 + (date >> 9);
  const unsigned hour = (time >> 11) & 0x1F, minute = (time >> 5) & 0x3F;
  // Four bits can also hold 0 or 13 to 15; the name is then blank instead of an index outside the
  // table.
  const char* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
  // Hours 0 and 12 both show as 12, and 13 shows as 1 with 'p'.
  const int clockHour = hour % 12 == 0 ? 12 : static_cast<int>(hour % 12);
  const char half = hour >= 12 ? 'p' : 'a';
  if (IsDirectory(entry))
    return FormatStr(" %-12s %-9s %3s %2d, %4d  %2d:%02d%cm", entry.Name.c_str(), "Directory", monthName,
                     static_cast<int>(day), static_cast<int>(year), clockHour, static_cast<int>(minute), half);
  return FormatStr(" %-12s %-9d %3s %2d, %4d  %2d:%02d%cm", entry.Name.c_str(), static_cast<int>(entry.Size), monthName,
                   static_cast<int>(day), static_cast<int>(year), clockHour, static_cast<int>(minute), half);
}

void TFileInfoBar::Draw() {
  const uint8_t color = MapColor(1);

  TDrawBuffer pathLine;
  pathLine.MoveChar(0, ' ', color, size.x);
  // An empty Folder stands for the current directory of the default drive.
  if (const auto* dialog = dynamic_cast<const TFileNameDialog*>(owner)) {
    const std::string shown = ExpandPath(dialog->Dos, (dialog->Folder + dialog->Pattern).substr(0, dos::kMaxPath));
    if (size.x > 1) pathLine.MoveStr(1, std::string_view(shown).substr(0, size.x - 1), color);
  }
  WriteLine(0, 0, size.x, 1, pathLine);

  TDrawBuffer entryLine;
  entryLine.MoveChar(0, ' ', color, size.x);
  const std::string text = FormatEntryLine(ShownEntry);
  entryLine.MoveStr(0, std::string_view(text).substr(0, size.x), color);
  WriteLine(0, 1, size.x, 1, entryLine);

  if (size.y > 2) {
    TDrawBuffer rest;
    rest.MoveChar(0, ' ', color, size.x);
    WriteLine(0, 2, size.x, size.y - 2, rest);
  }
}
