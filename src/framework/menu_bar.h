// The menu bar: the top row with the titles of the submenus. It is a
// pre-process view of the application, so its keys come before the
// desktop's: F10 and the cmMenu command open it, Alt+letter opens a title's
// submenu, and an item's hot key gives the item's command with no menu open.
// A chosen command is put into the event queue, to arrive as a new event.
#pragma once
#include <memory>

#include "framework/menu_view.h"

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu menu);  // owns the menu tree
  ~TMenuBar() override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  uint16_t Execute() override;
  TRect GetItemRect(int index) const override;
  bool Horizontal() const override { return true; }

 protected:
  TRect SubMenuBounds(int index, TPoint boxSize) const override;

 private:
  // Opens the bar with item `index` current, its submenu open or not, and
  // puts the chosen command into the event queue.
  void Open(int index, bool openSubMenu);
  // Handle one event of the open bar; true when the loop ends. `boxWasOpen`
  // says the event was put back by the submenu's box.
  bool HandleKey(const TEvent& event, uint16_t& result, bool& openSubMenu);
  bool HandleMouse(const TEvent& event, uint16_t& result, bool& openSubMenu, bool boxWasOpen);
  // The title a key opens (Alt+letter or the title's own key), or -1.
  int TitleForKey(uint16_t keyCode, bool plainLetters) const;

  std::unique_ptr<TMenu> ownedMenu_;
  bool openOnStart_ = false;
};
