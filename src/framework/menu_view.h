// What the menu bar and the menu boxes share: the items of one menu laid out
// in a view, the current item, hot keys, and opening a submenu in a box of
// its own.
//
// While a menu is open its view runs its own loop (Execute), taking events
// with GetEvent like a modal view. A box that gets an event meant for a menu
// above it (Left/Right for the bar, a press on another title) puts it back
// with PutEvent and ends with Exit::Forwarded; the parent reads it next.
#pragma once
#include "framework/menu.h"
#include "framework/view.h"

// The colour numbers of a menu view's palette (application entries 2..7).
enum TMenuColor : uint8_t {
  kMenuNormal = 1,
  kMenuDisabled = 2,
  kMenuShortcut = 3,
  kMenuSelected = 4,
  kMenuSelectedDisabled = 5,
  kMenuSelectedShortcut = 6,
};

class TMenuView : public TView {
 public:
  // How a menu loop ended.
  enum class Exit {
    Chosen,     // an item was chosen; Execute returned its command
    Escape,     // Esc: back to the parent menu, which stays open
    CloseAll,   // every open menu closes
    Forwarded,  // the event just put back belongs to a menu above
  };

  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

  const TPalette& GetPalette() const override;
  uint16_t GetHelpCtx() override;

  // The cells of item index, in local coordinates.
  virtual TRect GetItemRect(int index) const = 0;
  // True for a bar, whose items lie side by side.
  virtual bool Horizontal() const { return false; }
  // The view that shows a submenu; the caller owns it.
  virtual TMenuView* NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

  // The item under a point in screen coordinates, or -1.
  int ItemAt(TPoint global) const;
  // The selectable item whose shortcut letter is ch (either case), or -1.
  int FindItem(char ch) const;
  TMenuView* TopMenu();

  TMenu* menu;
  TMenuView* parentMenu;
  int current = -1;
  Exit exitReason = Exit::CloseAll;

 protected:
  bool Selectable(int index) const;
  // The next selectable item after `from` going by step (+1 or -1), wrapping; -1 if none.
  int NextSelectable(int from, int step) const;
  // The command of an enabled item anywhere in the menu tree with this key code, or 0.
  uint16_t HotKeyCommand(uint16_t keyCode);
  // Home, End and the two arrows along the menu move the current item; false for other keys.
  bool MoveByKey(uint16_t key);
  // Makes a selectable item current: true with its command in result, or,
  // for a submenu, false with openSubMenu set. False for an unselectable item.
  bool ChooseItem(int index, uint16_t& result, bool& openSubMenu);
  // True with the command in result when a hot key of the menu tree has this key code.
  bool ChooseHotKey(uint16_t keyCode, uint16_t& result);
  // Opens the current item's submenu and runs it; its command, and how it ended in `how`.
  uint16_t RunSubMenu(Exit& how);
  // Where the submenu of item index opens, in the coordinates of the top menu's owner.
  virtual TRect SubMenuBounds(int index, TPoint boxSize) const = 0;
  // The normal (low byte) and shortcut (high byte) attributes of an item.
  uint16_t ItemColors(int index, bool selected) const;
  // True when a point is over the item of the parent menu that opened this one.
  bool OverOpeningItem(TPoint global) const;
  // The nearest menu above this one that contains the point, or nullptr.
  TMenuView* AncestorUnder(TPoint global) const;
};
