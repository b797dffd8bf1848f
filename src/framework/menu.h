// The data of a menu: items, submenus and separator lines, and the helpers
// that build a menu tree in one expression:
//
//   TSubMenu("~F~ile", hcNoContext) +
//       TMenuItem("~R~estore RGB", 102, kbAltR, hcNoContext, "Alt+R") +
//       newLine() +
//       TMenuItem("~A~bout...", 249, kbNoKey) +
//   TSubMenu("~Q~uit", hcNoContext) +
//       TMenuItem("~D~iscard changes", 105, kbNoKey)
//
// Everything is held by value: a menu owns its items and an item owns its
// submenu, so the menu bar that takes the finished TMenu owns the whole tree.
//
// Commands are not checked against a command set: an item is enabled unless
// its own `disabled` flag is set.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/constants.h"

struct TMenu;

struct TMenuItem {
  // A command item; param is the text shown at the right ("Alt+R").
  TMenuItem(std::string name, uint16_t command, uint16_t keyCode, uint16_t helpCtx = hcNoContext,
            std::string param = {});
  TMenuItem(TMenuItem&&) noexcept;
  TMenuItem& operator=(TMenuItem&&) noexcept;
  ~TMenuItem();

  bool IsSeparator() const { return name.empty() && !subMenu; }
  bool IsSubMenu() const { return subMenu != nullptr; }
  // The letter between the tildes, upper-cased; 0 when there is none.
  char ShortcutLetter() const;

  std::string name;  // CP437, with the ~shortcut~ mark; empty for a separator
  uint16_t command = 0;
  bool disabled = false;
  uint16_t keyCode = kbNoKey;
  uint16_t helpCtx = hcNoContext;
  std::string param;
  std::unique_ptr<TMenu> subMenu;
};

// An item that opens a menu of its own.
struct TSubMenu : TMenuItem {
  TSubMenu(std::string name, uint16_t helpCtx, uint16_t keyCode = kbNoKey);
};

struct TMenu {
  TMenu() = default;
  TMenu(TSubMenu sub);  // a menu holding just this submenu
  explicit TMenu(std::vector<TMenuItem> items, int deflt = 0);

  std::vector<TMenuItem> items;
  int deflt = 0;  // the index of the item selected when the menu opens
};

// The separator line of a menu box.
TMenuItem newLine();

// Appends an item to the submenu's menu.
TSubMenu operator+(TSubMenu sub, TMenuItem item);
// Two submenus side by side: the start of a menu bar's menu.
TMenu operator+(TSubMenu first, TSubMenu second);
// Appends a submenu to the menu.
TMenu operator+(TMenu menu, TSubMenu sub);
// Appends an item to the menu's last submenu, so a chain can go on after a
// submenu without parentheses; to the menu itself when its last item is a
// plain item.
TMenu operator+(TMenu menu, TMenuItem item);

// Searches the tree for an enabled command item with this key code.
const TMenuItem* FindHotKey(const TMenu& menu, uint16_t keyCode);
