/*
 * Edits one row of text and shows the part of it that starts at firstPos. Keys and the mouse
 * change data, the cursor and the selection. A key edit then passes through CheckValid, which
 * keeps it or restores the state saved beforehand, and ScrollToCursor brings firstPos back in line
 * with the cursor. The selection is the half-open range selStart..selEnd, empty when both are
 * equal; while it is being extended, anchor_ holds one end and the cursor is the other.
 */
#include "framework/input_line.h"

#include <algorithm>
#include <cstring>

#include "framework/validator.h"

namespace {

constexpr uint8_t kLeftArrow = 0x11, kRightArrow = 0x10;  // code page 437 triangles
constexpr uint16_t kbCtrlY = 0x1519;

enum LineColor : uint8_t { kPassive = 1, kActive = 2, kSelectedText = 3, kArrows = 4 };

// Control characters such as Enter, Tab and Esc lie below 0x20 and are left for other views.
// kbCtrlBack is excluded by key code, so it is never typed into the text.
bool IsText(const TEvent& event) { return event.keyDown.CharCode() >= 0x20 && event.keyDown.keyCode != kbCtrlBack; }

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValidator)
    : TView(bounds), maxLen(std::max(aMaxLen, 0)), validator_(aValidator) {
  options |= ofSelectable | ofFirstClick;
  state |= sfCursorVis;
}

TInputLine::~TInputLine() = default;

const TPalette& TInputLine::GetPalette() const {
  static const TPalette palette = {19, 19, 20, 21};
  return palette;
}

void TInputLine::SetValidator(TValidator* aValidator) { validator_.reset(aValidator); }

void TInputLine::Draw() {
  const uint8_t color = MapColor((state & sfFocused) ? kActive : kPassive);
  const int width = TextWidth();
  const int length = static_cast<int>(data.size());
  TDrawBuffer line;
  line.MoveChar(0, ' ', color, size.x);
  if (width > 0 && firstPos < length) line.MoveStr(1, std::string_view(data).substr(firstPos, width), color);
  if ((state & sfFocused) && HasSelection() && width > 0) {
    const uint8_t selected = MapColor(kSelectedText);
    // Cuts the selection to the visible part: with 2..9 selected, firstPos 4 and width 4, from is
    // 0 and to is 4, so columns 1 to 4 are coloured. A selection out of view leaves the loop
    // nothing to do.
    const int from = std::max(selStart - firstPos, 0), to = std::min(selEnd - firstPos, width);
    for (int i = from; i < to; ++i) line.PutAttribute(1 + i, selected);
  }
  if (firstPos > 0) line.MoveChar(0, kLeftArrow, MapColor(kArrows), 1);
  if (width > 0 && length - firstPos > width) line.MoveChar(size.x - 1, kRightArrow, MapColor(kArrows), 1);
  WriteLine(0, 0, size.x, size.y, line);
  SetCursor(curPos - firstPos + 1, 0);
}

void TInputLine::ScrollToCursor() {
  const int length = static_cast<int>(data.size());
  curPos = std::clamp(curPos, 0, length);
  // The cursor needs a column of its own, also behind the last character.
  const int lastColumn = std::max(TextWidth() - 1, 0);
  // Takes up the slack after the text got shorter. With 8 text columns lastColumn is 7, so for 10
  // characters firstPos is at most 3, which puts a cursor at 10 in the last column.
  firstPos = std::min(firstPos, std::max(0, length - lastColumn));
  if (curPos < firstPos) firstPos = curPos;
  if (curPos - firstPos > lastColumn) firstPos = curPos - lastColumn;
  firstPos = std::max(firstPos, 0);
}

void TInputLine::SetText(const std::string& text) {
  data = text.substr(0, maxLen);
  const int length = static_cast<int>(data.size());
  const bool all = (state & sfSelected) != 0;
  selStart = 0;
  selEnd = all ? length : 0;
  curPos = selEnd;
  firstPos = 0;
  ScrollToCursor();
}

void TInputLine::SelectAll(bool enable) {
  selStart = 0;
  selEnd = enable ? static_cast<int>(data.size()) : 0;
  curPos = selEnd;
  firstPos = 0;
  ScrollToCursor();
  DrawView();
}

void TInputLine::MoveCursor(int to, bool extend) {
  to = std::clamp(to, 0, static_cast<int>(data.size()));
  if (extend) {
    // The end opposite the cursor stays fixed. With 2..5 selected and the cursor at 5, moving to 4
    // selects 2..4 and moving to 0 selects 0..2.
    if (!HasSelection())
      anchor_ = curPos;
    else if (curPos == selStart)
      anchor_ = selEnd;
    else if (curPos == selEnd)
      anchor_ = selStart;
    curPos = to;
    selStart = std::min(anchor_, curPos);
    selEnd = std::max(anchor_, curPos);
  } else {
    curPos = to;
    selStart = selEnd = 0;
  }
  ScrollToCursor();
}

// Neither validates nor scrolls; the callers run CheckValid afterwards for both.
void TInputLine::DeleteSelection() {
  if (!HasSelection()) return;
  data.erase(selStart, selEnd - selStart);
  curPos = selStart;
  selStart = selEnd = 0;
}

void TInputLine::CheckValid(bool noAutoFill, const std::string& oldData, int oldCurPos) {
  if (validator_) {
    const bool atEnd = curPos == static_cast<int>(data.size());
    // The validator works on a copy, so what it changes reaches data only if it accepts. A cursor
    // that was at the end then follows any text it appended.
    std::string checked = data;
    if (validator_->IsValidInput(checked, noAutoFill)) {
      if (static_cast<int>(checked.size()) > maxLen) checked.resize(maxLen);
      data = std::move(checked);
      if (atEnd) curPos = static_cast<int>(data.size());
    } else {
      // Text and cursor come back after a refusal, but the selection does not.
      data = oldData;
      curPos = oldCurPos;
      selStart = selEnd = 0;
    }
  }
  ScrollToCursor();
}

bool TInputLine::TypeChar(uint8_t c) {
  const std::string oldData = data;
  const int oldCurPos = curPos;
  DeleteSelection();
  const int length = static_cast<int>(data.size());
  // At the end of the text there is nothing to overwrite, so the character is inserted instead. On
  // a full line nothing is inserted, yet the key still counts as used.
  if (Overwriting() && curPos < length) {
    data[curPos++] = static_cast<char>(c);
  } else if (length < maxLen) {
    data.insert(data.begin() + curPos, static_cast<char>(c));
    ++curPos;
  }
  CheckValid(curPos != static_cast<int>(data.size()), oldData, oldCurPos);
  return true;
}

namespace {

// Skips blanks, then the word before them: in "foo bar", 7 gives 4 and 4 gives 0.
int PreviousWord(const std::string& s, int pos) {
  while (pos > 0 && s[pos - 1] == ' ') --pos;
  while (pos > 0 && s[pos - 1] != ' ') --pos;
  return pos;
}

int NextWord(const std::string& s, int pos) {
  const int length = static_cast<int>(s.size());
  while (pos < length && s[pos] != ' ') ++pos;
  while (pos < length && s[pos] == ' ') ++pos;
  return pos;
}

}  // namespace

bool TInputLine::HandleKey(const TEvent& event) {
  const bool extend = (event.keyDown.controlKeyState & kbShift) != 0;
  const int length = static_cast<int>(data.size());
  // Taken before any edit, because CheckValid needs the earlier text and cursor to undo a refused
  // one.
  const std::string oldData = data;
  const int oldCurPos = curPos;
  switch (CtrlToArrow(event.keyDown.keyCode)) {
    case kbLeft: MoveCursor(curPos - 1, extend); return true;
    case kbRight: MoveCursor(curPos + 1, extend); return true;
    case kbHome: MoveCursor(0, extend); return true;
    case kbEnd: MoveCursor(length, extend); return true;
    case kbCtrlLeft: MoveCursor(PreviousWord(data, curPos), extend); return true;
    case kbCtrlRight: MoveCursor(NextWord(data, curPos), extend); return true;
    case kbIns: SetState(sfCursorIns, !Overwriting()); return true;
    case kbBack:
      if (HasSelection())
        DeleteSelection();
      else if (curPos > 0)
        data.erase(--curPos, 1);
      CheckValid(true, oldData, oldCurPos);
      return true;
    case kbDel:
      if (HasSelection())
        DeleteSelection();
      else if (curPos < length)
        data.erase(curPos, 1);
      CheckValid(true, oldData, oldCurPos);
      return true;
    case kbCtrlY:
      data.clear();
      curPos = 0;
      selStart = selEnd = 0;
      CheckValid(true, oldData, oldCurPos);
      return true;
    default: break;
  }
  if (IsText(event)) return TypeChar(event.keyDown.CharCode());
  return false;
}

int TInputLine::PositionAt(const TEvent& event) const {
  const TPoint local = MakeLocal(event.mouse.where);
  // Column 1 shows the character at firstPos: with firstPos 3, a click in column 5 gives position
  // 7.
  return std::clamp(firstPos + local.x - 1, 0, static_cast<int>(data.size()));
}

void TInputLine::TrackMouse(TEvent& event) {
  const TPoint local = MakeLocal(event.mouse.where);
  const int width = TextWidth();
  const int length = static_cast<int>(data.size());
  const bool leftArrow = local.x == 0 && firstPos > 0;
  const bool rightArrow = local.x == size.x - 1 && width > 0 && length - firstPos > width;
  if (leftArrow || rightArrow) {
    // Held on an arrow, the text moves by one character now and at every repeat.
    const int step = leftArrow ? -1 : 1;
    const TPoint arrow = local;
    do {
      // The press itself steps once; after that only repeats with the pointer still on the arrow
      // do.
      if (event.what == evMouseDown || (event.what == evMouseAuto && MakeLocal(event.mouse.where) == arrow)) {
        firstPos = std::clamp(firstPos + step, 0, std::max(0, length - std::max(width - 1, 0)));
        curPos = std::clamp(curPos, firstPos, firstPos + std::max(width - 1, 0));
        DrawView();
      }
    } while (MouseEvent(event, evMouseAuto | evMouseMove));
    return;
  }
  if (event.mouse.doubleClick) {
    SelectAll(true);
    return;
  }
  // A press puts the cursor there; dragging selects from there, scrolling past the edges.
  MoveCursor(PositionAt(event), false);
  // MoveCursor sets the anchor only when extending, so the fixed end of the drag is set here.
  anchor_ = curPos;
  DrawView();
  while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    // Past an edge the text scrolls by one character per event.
    const int x = MakeLocal(event.mouse.where).x;
    // Going one position beyond the visible part makes ScrollToCursor shift by one: with width 8
    // and firstPos 0, a pointer past the right edge sets curPos to 8 and firstPos becomes 1.
    if (x < 1)
      curPos = std::max(firstPos - 1, 0);
    else if (x > width)
      curPos = std::min(firstPos + width, length);
    else
      curPos = PositionAt(event);
    selStart = std::min(anchor_, curPos);
    selEnd = std::max(anchor_, curPos);
    ScrollToCursor();
    DrawView();
  }
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      TrackMouse(event);
      ClearEvent(event);
      break;
    case evKeyDown:
      if (HandleKey(event)) {
        DrawView();
        ClearEvent(event);
      }
      break;
    default: break;
  }
}

void TInputLine::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // A line already selected in its owner also selects or clears its text when sfActive changes.
  if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
    SelectAll(enable);
  else if (aState & sfFocused)
    DrawView();
}

bool TInputLine::Valid(uint16_t command) {
  if (!validator_) return TView::Valid(command);
  if (command == cmValid) return validator_->status == vsOk;
  if (command == cmCancel) return true;
  if (validator_->Validate(data, DeskTop())) return true;
  Select();
  return false;
}

uint16_t TInputLine::DataSize() { return static_cast<uint16_t>(maxLen + 1); }

void TInputLine::GetData(void* rec) {
  auto* out = static_cast<char*>(rec);
  // data is public and may have grown past maxLen; the limit keeps the closing 0 inside the
  // record.
  const std::size_t n = std::min(data.size(), static_cast<std::size_t>(maxLen));
  std::memcpy(out, data.data(), n);
  out[n] = '\0';
}

void TInputLine::SetData(const void* rec) {
  const auto* in = static_cast<const char*>(rec);
  // strnlen stops at maxLen, so a record without a 0 byte is not read beyond that.
  SetText(std::string(in, strnlen(in, maxLen)));
  DrawView();
}
