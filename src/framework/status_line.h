// The status line: the bottom row with the hot keys of the current help
// context. The program gives it every key event first, also while a modal
// dialog runs; a key of one of its items becomes that item's command event,
// which then goes on to whoever handles the event next.
//
//   TStatusLine(r, TStatusDef(0, 0xFFFF) +
//                      TStatusItem("~Alt+X~ Exit", kbAltX, cmQuit) +
//                      TStatusItem("~F2~ Save", kbF2, 101))
//
// Several definitions chain the same way (TStatusDef + ... + TStatusDef + ...);
// the first whose range holds the current help context is shown.
#pragma once
#include <string>
#include <vector>

#include "framework/view.h"

struct TStatusItem {
  // An empty text makes a key without a place on the line.
  TStatusItem(std::string text, uint16_t keyCode, uint16_t command);
  std::string text;  // CP437, with the ~key~ mark
  uint16_t keyCode;
  uint16_t command;
};

struct TStatusDef {
  TStatusDef(uint16_t min, uint16_t max, std::vector<TStatusItem> items = {});
  bool Covers(uint16_t helpCtx) const { return helpCtx >= min && helpCtx <= max; }
  uint16_t min, max;  // help contexts, both included
  std::vector<TStatusItem> items;
};

struct TStatusDefList {
  TStatusDefList(TStatusDef def);  // NOLINT: a single definition is a list
  explicit TStatusDefList(std::vector<TStatusDef> defs);
  std::vector<TStatusDef> defs;
};

TStatusDef operator+(TStatusDef def, TStatusItem item);
TStatusDefList operator+(TStatusDef first, TStatusDef second);
TStatusDefList operator+(TStatusDefList list, TStatusDef def);
// Appends the item to the last definition.
TStatusDefList operator+(TStatusDefList list, TStatusItem item);

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, TStatusDefList defs);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  const TPalette& GetPalette() const override;

  // The definition for the current help context, or nullptr.
  const TStatusDef* CurrentDef() const;
  // The displayed item under a point in screen coordinates, or nullptr.
  const TStatusItem* ItemAt(TPoint global) const;
  // Shows `text` (CP437) in place of the items until the next key or click
  // the line sees; that click only takes the hint away.
  void ShowHint(std::string text);
  const std::string& Hint() const { return hint_; }

  std::vector<TStatusDef> defs;

 private:
  // Follows the mouse while the button is held; the command of the item it
  // is released on goes into the event queue.
  void TrackMouse(TEvent& event);

  const TStatusItem* selected_ = nullptr;  // highlighted while the button is held
  const TStatusDef* drawnDef_ = nullptr;
  std::string hint_;
};
