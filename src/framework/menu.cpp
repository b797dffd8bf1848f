/*
 * Builds menu trees by moving items into their parents, and searches them for key codes. The +
 * operators take their operands by value and hand the grown result on, so a chain evaluated from
 * left to right ends in one tree that owns everything.
 */
#include "framework/menu.h"

#include "framework/shortcut_letter.h"

TMenuItem::TMenuItem(std::string aName, uint16_t aCommand, uint16_t aKeyCode, uint16_t aHelpCtx, std::string aParam)
    : name(std::move(aName)), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), param(std::move(aParam)) {}

// Defined here, where TMenu is a complete type; the header only declares it, and destroying the
// unique_ptr needs the full definition.
TMenuItem::TMenuItem(TMenuItem&&) noexcept = default;
TMenuItem& TMenuItem::operator=(TMenuItem&&) noexcept = default;
TMenuItem::~TMenuItem() = default;

// The leading :: is needed because the member's name hides the free function.
char TMenuItem::ShortcutLetter() const { return ::ShortcutLetter(name); }

TSubMenu::TSubMenu(std::string aName, uint16_t aHelpCtx, uint16_t aKeyCode)
    : TMenuItem(std::move(aName), 0, aKeyCode, aHelpCtx) {
  // Created at once, so operator+ can append without a null test.
  subMenu = std::make_unique<TMenu>();
}

// Only the TMenuItem part is stored, which loses nothing because TSubMenu adds no fields.
TMenu::TMenu(TSubMenu sub) { items.push_back(std::move(sub)); }

TMenu::TMenu(std::vector<TMenuItem> someItems, int aDeflt) : items(std::move(someItems)), deflt(aDeflt) {}

TMenuItem newLine() { return TMenuItem({}, 0, kbNoKey); }

TSubMenu operator+(TSubMenu sub, TMenuItem item) {
  sub.subMenu->items.push_back(std::move(item));
  return sub;
}

TMenu operator+(TSubMenu first, TSubMenu second) {
  TMenu menu(std::move(first));
  menu.items.push_back(std::move(second));
  return menu;
}

TMenu operator+(TMenu menu, TSubMenu sub) {
  menu.items.push_back(std::move(sub));
  return menu;
}

TMenu operator+(TMenu menu, TMenuItem item) {
  if (!menu.items.empty() && menu.items.back().IsSubMenu())
    menu.items.back().subMenu->items.push_back(std::move(item));
  else
    menu.items.push_back(std::move(item));
  return menu;
}

const TMenuItem* FindHotKey(const TMenu& menu, uint16_t keyCode) {
  if (keyCode == kbNoKey) return nullptr;
  for (const TMenuItem& item : menu.items) {
    // Skipping comes before the descent, so a disabled submenu hides all the keys below it. The
    // first match in depth-first order wins.
    if (item.disabled) continue;
    if (item.IsSubMenu()) {
      if (const TMenuItem* found = FindHotKey(*item.subMenu, keyCode)) return found;
    } else if (!item.IsSeparator() && item.keyCode == keyCode) {
      return &item;
    }
  }
  return nullptr;
}
