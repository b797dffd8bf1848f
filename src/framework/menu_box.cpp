#include "framework/menu_box.h"

#include <algorithm>

#include "framework/group.h"

namespace {
// Code page 437 single-line box characters.
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3, kTeeLeft = 0xC3, kTeeRight = 0xB4;
constexpr uint8_t kSubMenuMark = 0x10;  // right-pointing triangle
}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) : TMenuView(bounds, aMenu, aParentMenu) {}

TPoint TMenuBox::SizeFor(const TMenu& menu) {
  // Frame and one blank on each side, then the name, then two blanks and
  // the right-hand text or the submenu mark.
  int inner = 2;
  for (const TMenuItem& item : menu.items) {
    int w = CStrLen(item.name);
    if (item.IsSubMenu())
      w += 2;
    else if (!item.param.empty())
      w += 2 + CStrLen(item.param);
    inner = std::max(inner, w);
  }
  return {inner + 4, static_cast<int>(menu.items.size()) + 2};
}

TRect TMenuBox::GetItemRect(int index) const { return TRect(1, index + 1, size.x - 1, index + 2); }

TRect TMenuBox::SubMenuBounds(int index, TPoint boxSize) const {
  const TGroup* group = const_cast<TMenuBox*>(this)->TopMenu()->owner;
  const TRect item = GetItemRect(index);
  TPoint a = group->MakeLocal(MakeGlobal({item.b.x, item.a.y - 1}));
  // Kept inside the group: moved left or up where it would stick out.
  a.x = std::max(0, std::min(a.x, group->size.x - boxSize.x));
  a.y = std::max(0, std::min(a.y, group->size.y - boxSize.y));
  return TRect(a, a + boxSize);
}

void TMenuBox::Draw() {
  const uint8_t frame = MapColor(kMenuNormal);
  TDrawBuffer b;
  b.MoveChar(0, kHorizontal, frame, size.x);
  b.PutChar(0, kTopLeft);
  b.PutChar(size.x - 1, kTopRight);
  WriteLine(0, 0, size.x, 1, b);

  for (int i = 0; i < static_cast<int>(menu->items.size()) && i + 2 < size.y; ++i) {
    const TMenuItem& item = menu->items[i];
    if (item.IsSeparator()) {
      b.MoveChar(0, kHorizontal, frame, size.x);
      b.PutChar(0, kTeeLeft);
      b.PutChar(size.x - 1, kTeeRight);
    } else {
      const uint16_t colors = ItemColors(i, i == current);
      b.MoveChar(0, ' ', static_cast<uint8_t>(colors), size.x);
      b.MoveCStr(2, item.name, colors);
      if (item.IsSubMenu())
        b.PutChar(size.x - 3, kSubMenuMark);
      else if (!item.param.empty())
        b.MoveStr(size.x - 2 - CStrLen(item.param), item.param, static_cast<uint8_t>(colors));
      b.MoveChar(0, kVertical, frame, 1);
      b.MoveChar(size.x - 1, kVertical, frame, 1);
    }
    WriteLine(0, i + 1, size.x, 1, b);
  }

  b.MoveChar(0, kHorizontal, frame, size.x);
  b.PutChar(0, kBottomLeft);
  b.PutChar(size.x - 1, kBottomRight);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

uint16_t TMenuBox::Execute() {
  exitReason = Exit::CloseAll;
  current = Selectable(menu->deflt) ? menu->deflt : NextSelectable(-1, 1);
  uint16_t result = 0;
  bool openChild = false;
  bool readFirst = false;  // a child put an event back: read it before reopening
  bool done = false;
  while (!done && !IsInputClosed()) {
    DrawView();
    if (openChild && !readFirst) {
      Exit how;
      result = RunSubMenu(how);
      switch (how) {
        case Exit::Chosen:
        case Exit::CloseAll:
          exitReason = how;
          done = true;
          break;
        case Exit::Escape: openChild = false; break;
        case Exit::Forwarded: readFirst = true; break;
      }
      continue;
    }
    readFirst = false;
    TEvent event;
    GetEvent(event);
    if (IsInputClosed()) break;
    switch (event.what) {
      case evKeyDown: done = HandleKey(event, result, openChild); break;
      case evMouseDown:
      case evMouseMove:
      case evMouseAuto:
      case evMouseUp: done = HandleMouse(event, result, openChild); break;
      case evCommand:
        // A command from elsewhere (the status line) closes the menus and
        // is delivered after them.
        PutEvent(event);
        exitReason = Exit::CloseAll;
        done = true;
        break;
      default: break;
    }
  }
  if (IsInputClosed() && !done) exitReason = Exit::CloseAll;
  return exitReason == Exit::Chosen ? result : 0;
}

bool TMenuBox::Forward(const TEvent& event) {
  PutEvent(event);
  exitReason = Exit::Forwarded;
  return true;
}

bool TMenuBox::HandleKey(const TEvent& event, uint16_t& result, bool& openChild) {
  const uint16_t key = CtrlToArrow(event.keyDown.keyCode);
  const bool underBar = parentMenu && parentMenu->Horizontal();
  if (MoveByKey(key)) return false;
  switch (key) {
    case kbEnter: return ChooseItem(current, result, openChild);
    case kbEsc: exitReason = Exit::Escape; return true;
    case kbLeft:
      if (underBar) return Forward(event);
      exitReason = parentMenu ? Exit::Escape : Exit::CloseAll;
      return true;
    case kbRight:
      if (Selectable(current) && menu->items[current].IsSubMenu()) {
        openChild = true;
        return false;
      }
      return underBar ? Forward(event) : false;
    default: break;
  }
  if (const char alt = GetAltChar(event.keyDown.keyCode)) {
    // Alt+letter: a title of the bar first, then hot keys, then this box.
    TMenuView* top = TopMenu();
    if (top != this && top->Horizontal() && top->FindItem(alt) >= 0) return Forward(event);
    if (ChooseHotKey(event.keyDown.keyCode, result)) return true;
    return ChooseItem(FindItem(alt), result, openChild);
  }
  if (const uint8_t ch = event.keyDown.CharCode(); ch > ' ' && !event.keyDown.pasted)
    return ChooseItem(FindItem(static_cast<char>(ch)), result, openChild);
  return ChooseHotKey(event.keyDown.keyCode, result);
}

bool TMenuBox::HandleMouse(const TEvent& event, uint16_t& result, bool& openChild) {
  const TPoint where = event.mouse.where;
  const bool held = event.what != evMouseUp;
  if (held && event.what != evMouseDown && event.mouse.buttons == 0) return false;  // plain move

  if (MouseInView(where)) {
    const int i = ItemAt(where);
    if (held) {
      current = Selectable(i) ? i : -1;
      openChild = current >= 0 && menu->items[current].IsSubMenu();
      return false;
    }
    // Released on the frame or a separator: the box stays.
    return ChooseItem(i, result, openChild);
  }
  if (OverOpeningItem(where)) {
    // Holding or releasing over the title that opened the box keeps it open;
    // a new press there closes it.
    return event.what == evMouseDown ? Forward(event) : false;
  }
  if (AncestorUnder(where)) return Forward(event);
  if (event.what == evMouseDown || event.what == evMouseUp) {
    exitReason = Exit::CloseAll;
    return true;
  }
  current = -1;  // dragged off every menu: nothing is highlighted
  return false;
}
