#include "framework/history.h"

#include "framework/group.h"
#include "framework/history_window.h"
#include "framework/input_line.h"
#include "framework/modal_run.h"
#include "framework/program.h"

namespace {

// Code page 437: right half block, down arrow, left half block.
constexpr const char* kFace = "\xDE~\x19~\xDD";

enum HistoryColor : uint8_t { kArrow = 1, kSides = 2 };

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint16_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const {
  static const TPalette palette = {22, 23};
  return palette;
}

void THistory::Draw() {
  TDrawBuffer face;
  const uint8_t sides = MapColor(kSides);
  face.MoveChar(0, ' ', sides, size.x);
  face.MoveCStr(0, kFace, static_cast<uint16_t>(sides | (MapColor(kArrow) << 8)));
  WriteLine(0, 0, size.x, size.y, face);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
  TProgram* program = Program();
  return program ? new THistoryWindow(bounds, program->history, historyId) : nullptr;
}

// The lists belong to the program; a line outside one has none to keep.
void THistory::RecordHistory(const std::string& s) {
  if (TProgram* program = Program()) program->history.Add(historyId, s);
}

void THistory::Open() {
  if (!owner || !link) return;
  RecordHistory(link->Data());
  // The list rows start on the line's own row; the frame takes a column on
  // each side and the rows above and below. All of it stays inside the owner.
  TRect r = link->GetBounds();
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  r.b.y += kListRows;
  r.Intersect(owner->GetExtent());
  if (r.b.x - r.a.x < 4 || r.b.y - r.a.y < 3) return;
  THistoryWindow* window = InitHistoryWindow(r);
  if (!window) return;
  std::string chosen;
  const uint16_t result = ExecModal(*owner, std::unique_ptr<THistoryWindow>(window),
                                    [&](THistoryWindow& shown) { chosen = shown.GetSelection(); });
  // Taking the drop-down out made the owner pick its frontmost view; the line gets the focus back.
  link->Select();
  if (result == cmOK && !chosen.empty()) {
    link->SetText(chosen);
    link->SelectAll(true);
  }
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const bool pressed = event.what == evMouseDown;
  const bool downKey =
      event.what == evKeyDown && link && (link->state & sfFocused) && CtrlToArrow(event.keyDown.keyCode) == kbDown;
  if (pressed || downKey) {
    if (link && link->Focus()) Open();
    ClearEvent(event);
    return;
  }
  if (event.what == evBroadcast && link) {
    const uint16_t command = event.message.command;
    if (command == cmRecordHistory || (command == cmReleasedFocus && event.message.infoPtr == link))
      RecordHistory(link->Data());
  }
}
