/*
 * Builds lists of status items, shows those that suit the current help context and turns their
 * keys and clicks into commands. A key event is rewritten in place, while a click posts its
 * command once the button is released. Draw and ItemAt both place items through ForEachPlaced, so
 * what is seen and what is hit agree. A hint hides the items but leaves their keys working.
 */
#include "framework/status_line.h"

#include "framework/menu_view.h"
#include "framework/program.h"

TStatusItem::TStatusItem(std::string aText, uint16_t aKeyCode, uint16_t aCommand)
    : text(std::move(aText)), keyCode(aKeyCode), command(aCommand) {}

TStatusDef::TStatusDef(uint16_t aMin, uint16_t aMax, std::vector<TStatusItem> someItems)
    : min(aMin), max(aMax), items(std::move(someItems)) {}

TStatusDefList::TStatusDefList(TStatusDef def) { defs.push_back(std::move(def)); }
TStatusDefList::TStatusDefList(std::vector<TStatusDef> someDefs) : defs(std::move(someDefs)) {}

TStatusDef operator+(TStatusDef def, TStatusItem item) {
  def.items.push_back(std::move(item));
  return def;
}

TStatusDefList operator+(TStatusDef first, TStatusDef second) {
  TStatusDefList list(std::move(first));
  list.defs.push_back(std::move(second));
  return list;
}

TStatusDefList operator+(TStatusDefList list, TStatusDef def) {
  list.defs.push_back(std::move(def));
  return list;
}

TStatusDefList operator+(TStatusDefList list, TStatusItem item) {
  list.defs.back().items.push_back(std::move(item));  // a list always holds a definition
  return list;
}

namespace {

// Each item takes its text with a blank on either side, from the left edge on.
template <typename Visit>
void ForEachPlaced(const TStatusDef& def, int width, Visit visit) {
  int x = 0;
  for (const TStatusItem& item : def.items) {
    if (item.text.empty()) continue;
    // CStrLen leaves out the tildes, so "~Alt+X~ Exit" counts 10 and takes 12 cells; the next item
    // then starts at x 12.
    const int w = CStrLen(item.text) + 2;
    // The first item that does not fit ends the row, and shorter ones behind it are not tried.
    // Their keys still work, since HandleEvent goes through the whole definition.
    if (x + w > width) break;
    visit(item, x, w);
    x += w;
  }
}

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, TStatusDefList list) : TView(bounds), defs(std::move(list.defs)) {
  options |= ofPreProcess;
  // Without this bit cmCommandSetChanged would not get to HandleEvent.
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

const TPalette& TStatusLine::GetPalette() const {
  static const TPalette palette = {2, 3, 4, 5, 6, 7};
  return palette;
}

const TStatusDef* TStatusLine::CurrentDef() const {
  // The modal view running now names the context; without one, the program.
  TProgram* program = Program();
  TView* top = program && program->TheTopView ? program->TheTopView : program;
  const uint16_t ctx = top ? top->GetHelpCtx() : hcNoContext;
  // The first match wins, so a definition for a narrow range must stand before one that covers
  // everything.
  for (const TStatusDef& def : defs)
    if (def.Covers(ctx)) return &def;
  return nullptr;
}

// The result points into defs, as do selected_ and drawnDef_, so it holds only while the
// definitions are left unchanged.
const TStatusItem* TStatusLine::ItemAt(TPoint global) const {
  const TStatusDef* def = CurrentDef();
  if (!def || !hint_.empty() || !MouseInView(global)) return nullptr;
  const TPoint local = MakeLocal(global);
  const TStatusItem* found = nullptr;
  ForEachPlaced(*def, size.x, [&](const TStatusItem& item, int x, int w) {
    if (local.x >= x && local.x < x + w) found = &item;
  });
  return found;
}

void TStatusLine::ShowHint(std::string text) {
  hint_ = std::move(text);
  DrawView();
}

void TStatusLine::Draw() {
  // Remembered so that HandleEvent can tell when the context has moved to another definition and
  // the line needs redrawing.
  drawnDef_ = CurrentDef();
  TDrawBuffer b;
  b.MoveChar(0, ' ', MapColor(kMenuNormal), size.x);
  if (!hint_.empty()) {
    b.MoveStr(1, hint_, MapColor(kMenuNormal));
  } else if (drawnDef_) {
    ForEachPlaced(*drawnDef_, size.x, [&](const TStatusItem& item, int x, int w) {
      // The low byte colours the plain text and the high byte the part between tildes. Items are
      // compared by address, so two with equal contents are still highlighted separately.
      const uint16_t colors = &item == selected_ ? GetColor(kMenuSelected | kMenuSelectedShortcut << 8)
                                                 : GetColor(kMenuNormal | kMenuShortcut << 8);
      b.MoveChar(x, ' ', static_cast<uint8_t>(colors), w);
      b.MoveCStr(x + 1, item.text, colors);
    });
  }
  WriteLine(0, 0, size.x, 1, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // The help context may have moved on since the line was drawn.
  if (CurrentDef() != drawnDef_) DrawView();
  if (!hint_.empty() && (event.what == evKeyDown || event.what == evMouseDown)) {
    hint_.clear();
    DrawView();
    // A click on the hint is not a click on the item that was hidden there.
    if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
      ClearEvent(event);
      return;
    }
  }
  switch (event.what) {
    case evMouseDown:
      if (MouseInView(event.mouse.where)) TrackMouse(event);
      break;
    case evKeyDown:
      // The kbNoKey test keeps an event without a key code from choosing an item that has no key.
      if (const TStatusDef* def = CurrentDef(); def && event.keyDown.keyCode != kbNoKey) {
        for (const TStatusItem& item : def->items) {
          if (item.keyCode == event.keyDown.keyCode) {
            // The event is not cleared, because it has to travel on as the command. The break
            // below is needed too: after this change it is no longer a key event to compare with.
            event.what = evCommand;
            event.message.command = item.command;
            event.message.infoPtr = nullptr;
            break;
          }
        }
      }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

// Highlights the item under the pointer as it moves. Nothing is highlighted while the pointer is
// off the items, and a release there chooses nothing.
void TStatusLine::TrackMouse(TEvent& event) {
  selected_ = ItemAt(event.mouse.where);
  DrawView();
  while (MouseEvent(event, evMouseMove | evMouseAuto)) {
    const TStatusItem* under = ItemAt(event.mouse.where);
    if (under != selected_) {
      selected_ = under;
      DrawView();
    }
  }
  // Looked up again from the release itself, since the pointer may have moved after the last event
  // handled in the loop.
  const TStatusItem* chosen = event.what == evMouseUp ? ItemAt(event.mouse.where) : nullptr;
  selected_ = nullptr;
  DrawView();
  ClearEvent(event);
  // Posted after the highlight is gone and the mouse event is cleared. An item with command 0
  // posts nothing.
  if (chosen && chosen->command) PutCommand(chosen->command);
}
