/*
 * Draws a push button and turns clicks, keys and broadcasts into a press. HandleEvent decides what
 * counts as a press and calls Press, which sends the command on. Which button answers cmDefault
 * hangs on amDefault: a focus change goes through SetState to MakeDefault, which tells the owner's
 * other views by broadcast, and a bfDefault button hearing it gives up the role or takes it back.
 * DrawState paints from the state bits, amDefault and whether the mouse holds the button in.
 */
#include "framework/button.h"

#include <algorithm>

#include "framework/group.h"
#include "framework/shortcut_letter.h"
#include "terminal/ascii_case.h"

namespace {

constexpr uint8_t kShadowRight = 0xDC;   // lower half block, beside the first face row
constexpr uint8_t kShadowSide = 0xDB;    // full block, beside further face rows
constexpr uint8_t kShadowBottom = 0xDF;  // upper half block, under the face

// The numbers follow the order of the entries in GetPalette, so the two must change together.
enum ButtonColor : uint8_t { kNormal = 1, kDefault = 2, kSelected = 3, kDisabled = 4, kShortcut = 5, kShadow = 6 };

}  // namespace

TButton::TButton(const TRect& bounds, const std::string& aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds), title(aTitle), command(aCommand), flags(aFlags), amDefault((aFlags & bfDefault) != 0) {
  // The two processing phases let a button without the focus see keys for its shortcut; broadcasts
  // are needed for cmDefault and the handing over of the default role.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette& TButton::GetPalette() const {
  static const TPalette palette = {10, 11, 12, 13, 14, 15};
  return palette;
}

char TButton::Shortcut() const { return ShortcutLetter(title); }

// A 10 by 2 button has a 9 by 1 face. A side only one cell long has no shadow to take off.
TRect TButton::FaceArea() const {
  TRect r = GetExtent();
  if (size.x > 1) --r.b.x;
  if (size.y > 1) --r.b.y;
  return r;
}

void TButton::Draw() { DrawState(false); }

void TButton::DrawState(bool down) {
  if (size.x <= 0 || size.y <= 0) return;
  uint8_t face;
  if (state & sfDisabled)
    face = kDisabled;
  else if (state & sfFocused)
    face = kSelected;
  else if (amDefault)
    face = kDefault;
  else
    face = kNormal;
  const uint8_t faceAttr = MapColor(face);
  // A disabled button shows its shortcut letter like the rest of the title.
  const uint8_t markAttr = (state & sfDisabled) ? faceAttr : MapColor(kShortcut);
  const uint8_t shadowAttr = MapColor(kShadow);
  // The low byte colours the title, the high byte its shortcut letter: 0x20 and 0x2E make 0x2E20.
  const uint16_t titleAttrs = static_cast<uint16_t>(faceAttr | (markAttr << 8));

  const bool hasShadow = size.x > 1;
  const int faceRows = size.y > 1 ? size.y - 1 : 1;
  const int faceWidth = hasShadow ? size.x - 1 : size.x;
  // Pushed in, the face moves one column right over its shadow.
  const int faceLeft = down && hasShadow ? 1 : 0;
  // The middle face row, or the upper of two: height 4 has three face rows and the title on row 1.
  const int titleRow = (faceRows - 1) / 2;

  TDrawBuffer line;
  for (int y = 0; y < faceRows; ++y) {
    line.MoveChar(0, ' ', shadowAttr, size.x);
    line.MoveChar(faceLeft, ' ', faceAttr, faceWidth);
    if (y == titleRow) {
      const int len = CStrLen(title);
      // A title of 4 on a face of 9 starts at (9 - 4) / 2 = 2; one wider than the face starts at
      // 0.
      const int start = (flags & bfLeftJust) ? 1 : std::max(0, (faceWidth - len) / 2);
      TDrawBuffer text;
      // The title goes through a buffer of its own and is cut at the face's edge, so a long one
      // cannot run over the shadow.
      const int n = std::min(text.MoveCStr(0, title, titleAttrs), faceWidth - start);
      for (int i = 0; i < n; ++i) line[faceLeft + start + i] = text[i];
    }
    if (hasShadow && !down) line.MoveChar(size.x - 1, y == 0 ? kShadowRight : kShadowSide, shadowAttr, 1);
    WriteLine(0, y, size.x, 1, line);
  }
  if (size.y > 1) {
    line.MoveChar(0, ' ', shadowAttr, size.x);
    // Starting at column 1 sets the shadow one cell to the right of the face.
    if (!down) line.MoveChar(1, kShadowBottom, shadowAttr, size.x - 1);
    WriteLine(0, size.y - 1, size.x, 1, line);
  }
}

bool TButton::MatchesShortcut(const TEvent& event) const {
  const char c = Shortcut();
  if (c == 0) return false;
  const uint16_t alt = GetAltCode(c);
  if (alt != 0 && event.keyDown.keyCode == alt) return true;
  // The bare letter counts only in the post-process phase, so that a focused view can take it as
  // typing first, and pasted text never presses a button.
  return owner && owner->phase == TGroup::Phase::PostProcess && !event.keyDown.pasted &&
         term::AsciiUpper(static_cast<char>(event.keyDown.CharCode())) == c;
}

void TButton::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && (state & sfDisabled)) {
    ClearEvent(event);
    return;
  }
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (!FaceArea().Contains(MakeLocal(event.mouse.where))) {
        ClearEvent(event);
        break;
      }
      // Pushed in while the pointer stays on the face; a release there presses.
      bool down = true;
      DrawState(true);
      while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        const bool inside = FaceArea().Contains(MakeLocal(event.mouse.where));
        if (inside != down) {
          down = inside;
          DrawState(down);
        }
      }
      // Only a mouse release can press; if the loop ends on another event, nothing happens. The
      // position is taken from the release itself, not from the last move.
      const bool released = event.what == evMouseUp;
      const bool pressed = released && FaceArea().Contains(MakeLocal(event.mouse.where));
      if (down) DrawState(false);
      if (pressed) Press();
      ClearEvent(event);
      break;
    }
    case evKeyDown:
      if (MatchesShortcut(event) || ((state & sfFocused) && event.keyDown.CharCode() == ' ')) {
        Press();
        ClearEvent(event);
      }
      break;
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault && !(state & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          // Only the dialog's own default button yields its role to a focused one.
          if ((flags & bfDefault) && event.message.infoPtr != this) {
            // A grab clears the role and a release restores it. The event is not cleared, so other
            // views can see it too.
            amDefault = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

void TButton::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // Gaining the focus takes the default role, losing it gives the role back.
  if (aState & sfFocused) MakeDefault(enable);
  if (aState & (sfSelected | sfActive | sfFocused | sfDisabled)) DrawView();
}

void TButton::MakeDefault(bool enable) {
  if (flags & bfDefault) return;
  // Without a change there is no broadcast, so each grab is matched by one release.
  if (enable == amDefault) return;
  Message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault = enable;
  DrawView();
}

void TButton::Press() {
  // Sent first, so that histories are recorded before the command can take effect.
  Message(owner, evBroadcast, cmRecordHistory, nullptr);
  if (flags & bfBroadcast) {
    Message(owner, evBroadcast, command, this);
    return;
  }
  PutCommand(command, this);
}
