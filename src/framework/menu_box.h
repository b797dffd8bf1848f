// A framed box showing a submenu, one item a row, with separator lines and
// the right-hand texts right-aligned. It exists only while its menu is open.
#pragma once
#include "framework/menu_view.h"

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

  void Draw() override;
  uint16_t Execute() override;
  TRect GetItemRect(int index) const override;

  // The width and height a box needs for this menu, frame included.
  static TPoint SizeFor(const TMenu& menu);

 protected:
  TRect SubMenuBounds(int index, TPoint boxSize) const override;

 private:
  // Handles one key; true when the loop ends.
  bool HandleKey(const TEvent& event, uint16_t& result, bool& openChild);
  // Handles one mouse event; true when the loop ends.
  bool HandleMouse(const TEvent& event, uint16_t& result, bool& openChild);
  // Ends the loop with the event put back for a menu above.
  bool Forward(const TEvent& event);
};
