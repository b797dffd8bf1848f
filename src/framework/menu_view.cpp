/*
 * Moves through, hit-tests, colours and chooses from the items of one menu, and opens submenus as
 * nested boxes. The views form a chain through parentMenu, and current in each marks the item in
 * use, which for a parent is the one whose submenu is open. A key or click is turned into an
 * index, ChooseItem makes it current, and RunSubMenu then opens that current item and reports how
 * the nested loop ended. Item positions and submenu placement come from the derived view.
 */
#include "framework/menu_view.h"

#include <memory>

#include "framework/group.h"
#include "framework/menu_box.h"
#include "terminal/ascii_case.h"

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu)
    : TView(bounds), menu(aMenu), parentMenu(aParentMenu) {}

const TPalette& TMenuView::GetPalette() const {
  static const TPalette palette = {2, 3, 4, 5, 6, 7};
  return palette;
}

uint16_t TMenuView::GetHelpCtx() {
  // The innermost open menu's current item says what the user looks at.
  if (menu && current >= 0 && current < static_cast<int>(menu->items.size())) return menu->items[current].helpCtx;
  return helpCtx;
}

TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu) {
  return new TMenuBox(bounds, aMenu, aParentMenu);
}

int TMenuView::ItemAt(TPoint global) const {
  if (!menu || !MouseInView(global)) return -1;
  const TPoint local = MakeLocal(global);
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i)
    if (GetItemRect(i).Contains(local)) return i;
  return -1;
}

bool TMenuView::Selectable(int index) const {
  if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) return false;
  const TMenuItem& item = menu->items[index];
  return !item.IsSeparator() && !item.disabled;
}

int TMenuView::FindItem(char ch) const {
  // Zero is refused because it is also the answer for a text without a shortcut mark, so it could
  // match such an item.
  if (!menu || ch == 0) return -1;
  const char wanted = term::AsciiUpper(ch);
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i)
    if (Selectable(i) && menu->items[i].ShortcutLetter() == wanted) return i;
  return -1;
}

int TMenuView::NextSelectable(int from, int step) const {
  if (!menu) return -1;
  const int n = static_cast<int>(menu->items.size());
  if (n == 0) return -1;
  // With no current item the search starts just outside the list: for n = 4, step +1 starts at -1
  // and tries 0 first, step -1 starts at 4 and tries 3 first. Home and End rely on this.
  int i = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int tries = 0; tries < n; ++tries) {
    // The second modulo keeps the index positive, since -1 % 4 is -1 in C++ and (-1 + 4) % 4 gives
    // 3. After n steps the start itself is tried, so a lone selectable item finds itself.
    i = ((i + step) % n + n) % n;
    if (Selectable(i)) return i;
  }
  return -1;
}

TMenuView* TMenuView::TopMenu() {
  TMenuView* top = this;
  while (top->parentMenu) top = top->parentMenu;
  return top;
}

uint16_t TMenuView::HotKeyCommand(uint16_t keyCode) {
  const TMenuView* top = TopMenu();
  if (!top->menu) return 0;
  const TMenuItem* item = FindHotKey(*top->menu, keyCode);
  return item ? item->command : 0;
}

bool TMenuView::MoveByKey(uint16_t key) {
  const uint16_t back = Horizontal() ? kbLeft : kbUp;
  const uint16_t ahead = Horizontal() ? kbRight : kbDown;
  if (key == back)
    current = NextSelectable(current, -1);
  else if (key == ahead)
    current = NextSelectable(current, 1);
  else if (key == kbHome)
    current = NextSelectable(-1, 1);
  else if (key == kbEnd)
    current = NextSelectable(-1, -1);
  else
    return false;
  return true;
}

// The flag openSubMenu is only ever set here, so the caller must clear it beforehand to tell a
// submenu from an unselectable item.
bool TMenuView::ChooseItem(int index, uint16_t& result, bool& openSubMenu) {
  if (!Selectable(index)) return false;
  current = index;
  if (menu->items[index].IsSubMenu()) {
    openSubMenu = true;
    return false;
  }
  result = menu->items[index].command;
  exitReason = Exit::Chosen;
  return true;
}

bool TMenuView::ChooseHotKey(uint16_t keyCode, uint16_t& result) {
  const uint16_t command = HotKeyCommand(keyCode);
  if (!command) return false;
  result = command;
  exitReason = Exit::Chosen;
  return true;
}

uint16_t TMenuView::RunSubMenu(Exit& how) {
  how = Exit::CloseAll;
  TMenuView* top = TopMenu();
  TGroup* group = top->owner;
  if (!group || !Selectable(current) || !menu->items[current].IsSubMenu()) return 0;
  TMenu* sub = menu->items[current].subMenu.get();
  // The box goes into the top menu's owner, not into this view, while parentMenu still links it to
  // this one.
  std::unique_ptr<TMenuView> box(NewSubView(SubMenuBounds(current, TMenuBox::SizeFor(*sub)), sub, this));
  group->Insert(box.get());
  const uint16_t command = box->Execute();
  how = box->exitReason;
  // The box must leave the group before the unique_ptr deletes it on return.
  group->Remove(box.get());
  return command;
}

uint16_t TMenuView::ItemColors(int index, bool selected) const {
  const bool disabled = menu->items[index].disabled;
  // The shift binds tighter than the or, so a selected item asks for 4 | 6 << 8 = 0x0604. Disabled
  // items use one colour for both bytes, so their shortcut letter doesn't stand out.
  if (selected)
    return disabled ? GetColor(kMenuSelectedDisabled | kMenuSelectedDisabled << 8)
                    : GetColor(kMenuSelected | kMenuSelectedShortcut << 8);
  return disabled ? GetColor(kMenuDisabled | kMenuDisabled << 8) : GetColor(kMenuNormal | kMenuShortcut << 8);
}

bool TMenuView::OverOpeningItem(TPoint global) const {
  // Without the check for a negative current, a point over no item (-1) would equal a parent with
  // no current item (-1).
  if (!parentMenu || parentMenu->current < 0) return false;
  return parentMenu->ItemAt(global) == parentMenu->current;
}

TMenuView* TMenuView::AncestorUnder(TPoint global) const {
  for (TMenuView* p = parentMenu; p; p = p->parentMenu)
    if (p->MouseInView(global)) return p;
  return nullptr;
}
