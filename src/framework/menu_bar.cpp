/*
 * Lays out the menu titles in one row and runs the loop that handles input while the bar is in
 * use. HandleEvent decides whether a press, key or command starts the bar, and Open then sets the
 * starting title and calls Execute. Execute alternates between running the current title's box and
 * passing events to HandleKey or HandleMouse, which return true to finish. A chosen command is put
 * in the queue only after the loop has ended.
 */
#include "framework/menu_bar.h"

#include <algorithm>

#include "framework/group.h"

TMenuBar::TMenuBar(const TRect& bounds, TMenu aMenu)
    : TMenuView(bounds, nullptr, nullptr), ownedMenu_(std::make_unique<TMenu>(std::move(aMenu))) {
  // The base class is constructed before ownedMenu_ exists, so it gets null first and the real
  // pointer here.
  menu = ownedMenu_.get();
  growMode = gfGrowHiX;
  options |= ofPreProcess;
}

TMenuBar::~TMenuBar() = default;

TRect TMenuBar::GetItemRect(int index) const {
  // One blank margin, then each title with a blank on either side.
  int x = 1;
  // With two four-letter titles, the first takes columns 1 to 6 and the second 7 to 12; the
  // rectangles touch, leaving no gap between titles.
  for (int i = 0; i < index; ++i) x += CStrLen(menu->items[i].name) + 2;
  return TRect(x, 0, x + CStrLen(menu->items[index].name) + 2, 1);
}

TRect TMenuBar::SubMenuBounds(int index, TPoint boxSize) const {
  const TRect title = GetItemRect(index);
  TPoint a = owner->MakeLocal(MakeGlobal({title.a.x, size.y}));
  // Moves the box left to fit: in an owner 80 wide, a box of 20 under a title at 70 starts at 60.
  // The outer max keeps a box wider than its owner at column 0.
  a.x = std::max(0, std::min(a.x, owner->size.x - boxSize.x));
  a.y = std::max(0, std::min(a.y, owner->size.y - boxSize.y));
  return TRect(a, a + boxSize);
}

void TMenuBar::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', MapColor(kMenuNormal), size.x);
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
    const TRect r = GetItemRect(i);
    if (r.b.x > size.x) break;  // titles that do not fit are left out
    const uint16_t colors = ItemColors(i, i == current);
    b.MoveChar(r.a.x, ' ', static_cast<uint8_t>(colors), r.b.x - r.a.x);
    b.MoveCStr(r.a.x + 1, menu->items[i].name, colors);
  }
  WriteLine(0, 0, size.x, 1, b);
}

int TMenuBar::TitleForKey(uint16_t keyCode, bool plainLetters) const {
  // Titles without a key code hold kbNoKey and would otherwise match here.
  if (keyCode == kbNoKey) return -1;
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i)
    if (Selectable(i) && menu->items[i].keyCode == keyCode) return i;
  if (const char alt = GetAltChar(keyCode)) return FindItem(alt);
  const uint8_t ch = keyCode & 0xFF;
  // Plain letters count only while the bar is running; HandleEvent passes false, so ordinary
  // typing does not open a menu.
  if (plainLetters && ch > ' ') return FindItem(static_cast<char>(ch));
  return -1;
}

void TMenuBar::HandleEvent(TEvent& event) {
  switch (event.what) {
    case evMouseDown:
      if (MouseInView(event.mouse.where)) {
        const int i = ItemAt(event.mouse.where);
        ClearEvent(event);
        // A press between titles still starts the bar with nothing selected, so the pointer can be
        // dragged onto a title.
        Open(Selectable(i) ? i : -1, true);
      }
      break;
    case evKeyDown: {
      const uint16_t key = event.keyDown.keyCode;
      if (key == kbF10) {
        ClearEvent(event);
        Open(Selectable(menu->deflt) ? menu->deflt : NextSelectable(-1, 1), false);
      } else if (const int i = TitleForKey(key, false); i >= 0) {
        ClearEvent(event);
        Open(i, true);
      } else if (const uint16_t command = HotKeyCommand(key)) {
        ClearEvent(event);
        PutCommand(command);
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) {
        ClearEvent(event);
        Open(Selectable(menu->deflt) ? menu->deflt : NextSelectable(-1, 1), false);
      }
      break;
    default: break;
  }
}

void TMenuBar::Open(int index, bool openSubMenu) {
  current = index;
  // Execute takes no arguments, so the wish to open the box at once travels in this member, which
  // Execute clears again.
  openOnStart_ = openSubMenu;
  if (const uint16_t command = Execute()) PutCommand(command);
}

uint16_t TMenuBar::Execute() {
  exitReason = Exit::CloseAll;
  bool open = openOnStart_;
  openOnStart_ = false;
  uint16_t result = 0;
  bool readFirst = false;  // the box put an event back: read it before reopening
  bool done = !owner;
  while (!done && !IsInputClosed()) {
    DrawView();
    if (open && !readFirst && Selectable(current) && menu->items[current].IsSubMenu()) {
      Exit how;
      result = RunSubMenu(how);
      switch (how) {
        case Exit::Chosen:
        case Exit::CloseAll:
          exitReason = how;
          done = true;
          break;
        case Exit::Escape: open = false; break;  // the title stays selected
        // The box put back an event it did not use. Reading it before reopening lets the bar act
        // on it; open stays true, so the box of the title then current opens next.
        case Exit::Forwarded: readFirst = true; break;
      }
      continue;
    }
    const bool boxWasOpen = readFirst;
    readFirst = false;
    TEvent event;
    GetEvent(event);
    if (IsInputClosed()) break;
    switch (event.what) {
      case evKeyDown: done = HandleKey(event, result, open); break;
      case evMouseDown:
      case evMouseMove:
      case evMouseAuto:
      case evMouseUp: done = HandleMouse(event, result, open, boxWasOpen); break;
      case evCommand:
        // A command from elsewhere (the status line) closes the bar and is
        // delivered after it.
        PutEvent(event);
        done = true;
        break;
      default: break;
    }
  }
  // Any end other than a choice yields 0, which Open takes as no command.
  if (exitReason != Exit::Chosen) result = 0;
  current = -1;
  DrawView();
  return result;
}

bool TMenuBar::HandleKey(const TEvent& event, uint16_t& result, bool& openSubMenu) {
  // The translated key serves movement, while titles and hot keys are looked up with the
  // untranslated code.
  const uint16_t key = CtrlToArrow(event.keyDown.keyCode);
  if (MoveByKey(key)) return false;
  switch (key) {
    case kbDown:
      // On a title without a submenu Down does nothing, and the bar goes on running.
      if (Selectable(current) && menu->items[current].IsSubMenu()) openSubMenu = true;
      return false;
    case kbEnter: return ChooseItem(current, result, openSubMenu);
    case kbEsc: return true;
    default: break;
  }
  if (const int i = TitleForKey(event.keyDown.keyCode, true); i >= 0) return ChooseItem(i, result, openSubMenu);
  return ChooseHotKey(event.keyDown.keyCode, result);
}

bool TMenuBar::HandleMouse(const TEvent& event, uint16_t& result, bool& openSubMenu, bool boxWasOpen) {
  const bool held = event.what != evMouseUp;
  if (held && event.what != evMouseDown && event.mouse.buttons == 0) return false;  // plain move
  // Off the bar, a press or release ends the menu, while dragging leaves it as it is.
  if (!MouseInView(event.mouse.where)) return event.what == evMouseDown || event.what == evMouseUp;
  const int i = ItemAt(event.mouse.where);
  if (event.what == evMouseDown && boxWasOpen && i >= 0 && i == current)
    return true;  // a press on the open title closes the menu
  if (held) {
    // Dragging across the bar with a button held opens each selectable title it reaches.
    if (Selectable(i)) {
      current = i;
      openSubMenu = true;
    }
    return false;
  }
  if (!Selectable(i)) return true;  // released on the bar between titles
  return ChooseItem(i, result, openSubMenu);
}
