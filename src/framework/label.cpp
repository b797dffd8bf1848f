/*
 * Draws a caption and hands the focus to the linked view. Clicks and shortcut keys go through
 * FocusLink, which leaves the highlight alone. The highlight follows the focus broadcasts about
 * the link, so it also changes when the focus moves by other means.
 */
#include "framework/label.h"

#include "framework/group.h"
#include "framework/shortcut_letter.h"
#include "terminal/ascii_case.h"

// The highlight starts from the link's present state, as a link focused before this label existed
// sends it no broadcast.
TLabel::TLabel(const TRect& bounds, const std::string& aText, TView* aLink)
    : TView(bounds), text(aText), link(aLink), light(aLink && (aLink->state & sfFocused)) {
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette& TLabel::GetPalette() const {
  static const TPalette palette = {7, 8, 9};
  return palette;
}

char TLabel::Shortcut() const { return ShortcutLetter(text); }

void TLabel::Draw() {
  const uint8_t body = MapColor(light ? 2 : 1);
  const uint8_t mark = MapColor(3);
  TDrawBuffer line;
  line.MoveChar(0, ' ', body, size.x);
  line.MoveCStr(1, text, static_cast<uint16_t>(body | (mark << 8)));
  WriteLine(0, 0, size.x, size.y, line);
}

void TLabel::FocusLink(TEvent& event) {
  // A caption of something that cannot take the focus does nothing.
  if (!link || !(link->options & ofSelectable) || (link->state & sfDisabled)) return;
  link->Focus();
  ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: FocusLink(event); break;
    case evKeyDown: {
      const char c = Shortcut();
      // Without this, a key whose character byte is 0, such as Alt+A (0x1E00), would match the
      // missing shortcut in plainHit.
      if (c == 0) break;
      const uint16_t alt = GetAltCode(c);
      const bool altHit = alt != 0 && event.keyDown.keyCode == alt;
      // A plain letter counts only in the post-process phase, so a focused input line can take it
      // as text first.
      const bool plainHit = owner && owner->phase == TGroup::Phase::PostProcess && !event.keyDown.pasted &&
                            term::AsciiUpper(static_cast<char>(event.keyDown.CharCode())) == c;
      if (altHit || plainHit) FocusLink(event);
      break;
    }
    case evBroadcast:
      if (link && event.message.infoPtr == link &&
          (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        light = event.message.command == cmReceivedFocus;
        DrawView();
      }
      break;
    default: break;
  }
}
