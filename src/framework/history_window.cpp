/*
 * Builds a drop-down from a scroll bar and a list, and turns the ways of leaving it into cmOK or
 * cmCancel. Apart from presses outside the window, events go to the base class first, so the
 * switch sees only what it left unhandled. GetSelection looks the entry up by position, so it must
 * be called before the store changes.
 */
#include "framework/history_window.h"

#include "framework/history_store.h"
#include "framework/history_viewer.h"
#include "framework/scroll_bar.h"

THistoryWindow::THistoryWindow(const TRect& bounds, const THistoryStore& history, uint16_t historyId)
    : TWindow(bounds, std::string(), wnNoNumber) {
  flags = wfClose;
  growMode = 0;
  // Covers the right border between the corners; it is created first because the viewer's
  // constructor takes it.
  auto* bar = new TScrollBar(TRect(size.x - 1, 1, size.x, size.y - 1));
  Insert(bar);
  TRect inner = GetExtent();
  inner.Grow(-1, -1);
  viewer = new THistoryViewer(inner, bar, history, historyId);
  Insert(viewer);
  viewer->Select();
}

const TPalette& THistoryWindow::GetPalette() const {
  static const TPalette palette = {19, 19, 21, 24, 25, 19, 20};
  return palette;
}

std::string THistoryWindow::GetSelection() const {
  if (viewer->range <= 0) return std::string();
  return viewer->history.Str(viewer->historyId, viewer->focused);
}

void THistoryWindow::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TWindow::HandleEvent(event);
  switch (event.what) {
    case evKeyDown:
      if (event.keyDown.keyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
      } else if (event.keyDown.keyCode == kbEnter) {
        // With an empty list there is nothing to choose, so Enter cancels.
        EndModal(viewer->range > 0 ? cmOK : cmCancel);
        ClearEvent(event);
      }
      break;
    case evCommand:
      if (event.message.command == cmCancel) {
        EndModal(cmCancel);
        ClearEvent(event);
      }
      break;
    case evBroadcast:
      if (event.message.command == cmListItemSelected && event.message.infoPtr == viewer) {
        EndModal(cmOK);
        ClearEvent(event);
      }
      break;
    default: break;
  }
}
