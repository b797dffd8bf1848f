/*
 * Supplies a view's default behaviour: geometry relative to its owner, state bits, clipped
 * drawing, colour lookup and access to events. Much of it works by walking the owner chain upward:
 * coordinates add up origins, colour indices pass through each palette, and events are fetched
 * from and put back to the owner. Drawing runs from DrawView through Exposed to the virtual Draw,
 * whose Write calls end in WriteCells, which works out the clip from the current tree and stores
 * cells in the program's screen buffer. A view whose chain does not end in a program can still be
 * moved and changed, but it draws nothing.
 */
#include "framework/view.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/group.h"
#include "framework/program.h"

TView::TView(const TRect& bounds) { Locate(bounds); }

TView::~TView() {
  // Program() is found through the owner chain, so this is asked while the view is still attached
  // to its owner.
  if (TProgram* program = Program(); program && program->TheTopView == this) program->TheTopView = nullptr;
  if (owner) owner->Remove(this);
}

void TView::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
    // The press is used up by the selection unless ofFirstClick lets it through to act on the view
    // as well. A refused focus uses it up in either case.
    if (!Focus() || !(options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::SetState(uint16_t aState, bool enable) {
  const uint16_t before = state;
  if (enable)
    state |= aState;
  else
    state &= ~aState;
  // The bits change even without an owner, but redrawing, choosing a current view and broadcasting
  // need a group.
  if (!owner) return;
  if ((aState & sfVisible) && before != state) {
    // What was under a hidden view shows again; a shown view draws itself.
    if (enable)
      DrawView();
    else
      owner->DrawView();
    // A view shown becomes current as the frontmost selectable one; hiding
    // moves the focus only when it was this view's.
    if ((options & ofSelectable) && (enable || owner->current == this)) owner->ResetCurrent();
  }
  if (aState & sfFocused) {
    Message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
}

bool TView::Valid(uint16_t) { return true; }
uint16_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

// An empty palette makes MapColor pass this view's indices unchanged to the owner. The object is
// static because a reference to it is returned.
const TPalette& TView::GetPalette() const {
  static const TPalette none;
  return none;
}

void TView::GetEvent(TEvent& event) {
  if (owner)
    owner->GetEvent(event);
  else
    event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (owner) owner->PutEvent(event);
}

void TView::PutCommand(uint16_t command, void* infoPtr) {
  TEvent event;
  event.what = evCommand;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  PutEvent(event);
}

uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(uint16_t command) {
  TView* top = TopView();
  // The test against this stops endless recursion when the view is itself the top one.
  if (top && top != this) top->EndModal(command);
}

void TView::ChangeBounds(const TRect& bounds) {
  Locate(bounds);
  DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  // A view that follows none of its owner's edges keeps its size, so a
  // dialog on a screen grown too small for it is clipped, not squeezed,
  // and is whole again when the screen grows back.
  if (!(growMode & gfGrowAll)) return;
  // With delta.x = 5, a view spanning 10 to 30 becomes 10 to 35 under gfGrowHiX alone, and moves
  // to 15 to 35 when gfGrowLoX is set too.
  if (growMode & gfGrowLoX) bounds.a.x += delta.x;
  if (growMode & gfGrowHiX) bounds.b.x += delta.x;
  if (growMode & gfGrowLoY) bounds.a.y += delta.y;
  if (growMode & gfGrowHiY) bounds.b.y += delta.y;
  TPoint min, max;
  // The near edge stays and the far edge gives way. std::clamp needs its upper limit to be no less
  // than its lower one, hence the std::max: a minimum of 16 in an owner 10 wide makes both limits
  // 16.
  SizeLimits(min, max);
  // An owner smaller than the view's minimum leaves it at its minimum.
  bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  // Half of INT_MAX leaves room to add a coordinate to the limit without overflow.
  max = owner ? owner->size : TPoint{INT_MAX / 2, INT_MAX / 2};
}

uint16_t TView::GetHelpCtx() { return helpCtx; }

TRect TView::GetBounds() const { return TRect(origin, origin + size); }
TRect TView::GetExtent() const { return TRect(TPoint{0, 0}, size); }

void TView::Locate(const TRect& bounds) {
  origin = bounds.a;
  // Reversed bounds give an empty view, not a negative size: edges 10 and 7 yield a width of 0.
  size = {std::max(0, bounds.b.x - bounds.a.x), std::max(0, bounds.b.y - bounds.a.y)};
}

void TView::MoveTo(int x, int y) {
  Locate(TRect(x, y, x + size.x, y + size.y));
  // The owner is redrawn, not just this view, because the cells at the old place must be repainted
  // as well.
  if (owner) owner->DrawView();
}

TPoint TView::MakeGlobal(TPoint local) const {
  // The topmost view's origin counts too. For a view at (2, 1) in a group at (10, 5) under a
  // program at (0, 0), local (3, 0) becomes (15, 6).
  for (const TView* v = this; v; v = v->owner) local += v->origin;
  return local;
}

TPoint TView::MakeLocal(TPoint global) const {
  for (const TView* v = this; v; v = v->owner) global -= v->origin;
  return global;
}

// Tests the view's own rectangle only; clipping by owners and covering views is left to
// IsCellVisible.
bool TView::MouseInView(TPoint global) const { return GetExtent().Contains(MakeLocal(global)); }

bool TView::ContainsMouse(const TEvent& event) const { return (state & sfVisible) && MouseInView(event.mouse.where); }

void TView::Select() {
  if (!(options & ofSelectable) || !owner) return;
  if (options & ofTopSelect) owner->BringToFront(this);
  owner->SetCurrent(this, TGroup::SelectMode::Normal);
}

bool TView::Focus() {
  if (state & (sfSelected | sfModal)) return true;
  if (!owner) return true;
  // The owners are focused first, outermost inward, so a refusal at any level stops the levels
  // below it.
  if (!owner->Focus()) return false;
  TView* cur = owner->current;
  // The view about to lose the focus may refuse here, before anything in this group changes; outer
  // groups may already have moved their focus.
  if (cur && (cur->options & ofValidate) && !cur->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

void TView::Show() {
  if (!(state & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (state & sfVisible) SetState(sfVisible, false);
}

void TView::SetCursor(int x, int y) { cursor = {x, y}; }
void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }

// Covering views are not considered here: a fully covered view still counts as exposed, and its
// cells are dropped one by one when written.
bool TView::Exposed() const {
  const TView* v = this;
  for (; v->owner; v = v->owner)
    if (!(v->state & sfVisible)) return false;
  // The program's coordinates are the screen's.
  return dynamic_cast<const TProgram*>(v) && (v->state & sfVisible) && size.x > 0 && size.y > 0;
}

void TView::DrawView() {
  if (Exposed()) Draw();
}

namespace {

// Where a view may write: inside every owner and not under a view in front.
struct Clip {
  TRect area;                 // screen coordinates
  std::vector<TRect> covers;  // screen coordinates
  term::ScreenBuffer* screen = nullptr;
  // Stays false when the view is hidden, outside a program or clipped to nothing; screen may be
  // null then, so test this first.
  bool ok = false;
};

Clip ComputeClip(const TView* view) {
  Clip clip;
  // Walk up, keeping everything in the coordinates of the group reached so far.
  std::vector<TRect> covers;
  const TView* v = view;
  TRect area = view->GetBounds();  // in owner coordinates
  while (v->owner) {
    const TGroup* g = v->owner;
    if (!(v->state & sfVisible)) return clip;
    const auto& subs = g->Subviews();
    const int index = g->IndexOf(v);
    // Later subviews lie in front, so only those after v can cover it.
    for (std::size_t i = index + 1; i < subs.size(); ++i)
      if (subs[i]->state & sfVisible) covers.push_back(subs[i]->GetBounds());
    // Area is in g's own coordinates at this point, so it must be cut before it moves. In a group
    // at x 10 and 12 wide, a span of 5 to 15 is cut to 5 to 12 and then becomes 15 to 22.
    area.Intersect(g->GetExtent());
    // Into the owner's owner coordinates.
    area.Move(g->origin.x, g->origin.y);
    // Covers gathered at inner levels move along with the new ones, so all of them share one
    // coordinate system.
    for (TRect& r : covers) r.Move(g->origin.x, g->origin.y);
    v = g;
  }
  const auto* program = dynamic_cast<const TProgram*>(v);
  if (!program || !(v->state & sfVisible)) return clip;
  term::ScreenBuffer& screen = program->terminal.Screen();
  // Keeps later writes inside the screen buffer even where the program's extent is larger.
  area.Intersect(TRect(0, 0, screen.Columns(), screen.Rows()));
  clip.area = area;
  clip.covers = std::move(covers);
  clip.screen = &screen;
  clip.ok = !area.Empty();
  return clip;
}

bool Visible(const Clip& clip, TPoint p) {
  if (!clip.area.Contains(p)) return false;
  for (const TRect& r : clip.covers)
    if (r.Contains(p)) return false;
  return true;
}

}  // namespace

bool TView::IsCellVisible(TPoint local) const {
  if (!GetExtent().Contains(local)) return false;
  const Clip clip = ComputeClip(this);
  return clip.ok && Visible(clip, MakeGlobal(local));
}

namespace {

// Writes h lines of w cells; line `row` takes its cells from buf at
// row * stride, so a stride of 0 repeats one line.
void WriteCells(TView& view, int x, int y, int w, int h, const TDrawBuffer& buf, int stride) {
  const Clip clip = ComputeClip(&view);
  if (!clip.ok) return;
  term::ScreenBuffer& screen = *clip.screen;
  const TPoint base = view.MakeGlobal({0, 0});
  for (int row = 0; row < h; ++row) {
    const int ly = y + row;
    // Rows outside the view are skipped, not taken as the end, because a negative y can be
    // followed by rows that do show.
    if (ly < 0 || ly >= view.size.y) continue;
    for (int col = 0; col < w && col < TDrawBuffer::kMaxWidth; ++col) {
      const int lx = x + col;
      if (lx < 0 || lx >= view.size.x) continue;
      const TPoint g{base.x + lx, base.y + ly};
      const int at = row * stride + col;
      // The position never falls from one cell to the next, so nothing after this could be in the
      // buffer either. A block given to WriteBuf must fit whole in one TDrawBuffer: with w = 10,
      // row 2 and column 3 read cell 23.
      if (at >= TDrawBuffer::kMaxWidth) return;
      if (Visible(clip, g)) screen.At(g.x, g.y) = buf[at];
    }
  }
}

}  // namespace

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) { WriteCells(*this, x, y, w, h, buf, w); }

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) { WriteCells(*this, x, y, w, h, buf, 0); }

void TView::WriteChar(int x, int y, uint8_t c, uint8_t color, int count) {
  TDrawBuffer b;
  b.MoveChar(0, c, MapColor(color), count);
  WriteLine(x, y, count, 1, b);
}

void TView::WriteStr(int x, int y, const std::string& s, uint8_t color) {
  TDrawBuffer b;
  const int n = b.MoveStr(0, s, MapColor(color));
  WriteLine(x, y, n, 1, b);
}

// Index 3 in a view with no palette, directly inside a window whose palette is 1, becomes 18, and
// the next non-empty palette above then looks up 18. Index 0, an index past a palette's end and a
// zero entry all give kErrorAttr.
uint8_t TView::MapColor(uint8_t index) const {
  if (index == 0) return kErrorAttr;
  int color = index;
  for (const TView* v = this; v; v = v->owner) {
    const TPalette& p = v->GetPalette();
    if (p.Empty()) continue;
    if (color > p.Size()) return kErrorAttr;
    color = p[color];
    if (color == 0) return kErrorAttr;
  }
  return static_cast<uint8_t>(color);
}

uint16_t TView::GetColor(uint16_t indices) const {
  uint16_t result = MapColor(indices & 0xFF);
  // A zero high byte means that there is no second colour and stays zero instead of becoming
  // kErrorAttr. 0x0301 maps index 1 into the low byte and 3 into the high one.
  if (indices >> 8) result |= static_cast<uint16_t>(MapColor(indices >> 8)) << 8;
  return result;
}

void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  // Message returns this pointer, which is how a sender learns which view took the event.
  event.message.infoPtr = this;
}

bool TView::MouseEvent(TEvent& event, uint16_t mask) {
  do {
    GetEvent(event);
    // Closed input also gives false, so a drag loop ends even if no release ever comes.
    if (IsInputClosed()) return false;
  } while (!(event.what & (mask | evMouseUp)));
  return event.what != evMouseUp;
}

// When the input closes this returns without a key press, so the caller must check event.what or
// IsInputClosed.
void TView::KeyEvent(TEvent& event) {
  do {
    GetEvent(event);
  } while (event.what != evKeyDown && !IsInputClosed());
}

TView* TView::TopView() {
  // TheTopView, when set, takes precedence; otherwise the nearest modal view on the chain is used,
  // starting with this one.
  if (TProgram* program = Program(); program && program->TheTopView) return program->TheTopView;
  TView* p = this;
  while (p && !(p->state & sfModal)) p = p->owner;
  return p;
}

TProgram* TView::Program() const {
  const TView* v = this;
  while (v->owner) v = v->owner;
  return dynamic_cast<TProgram*>(const_cast<TView*>(v));
}

TDeskTop* TView::DeskTop() const {
  const TProgram* program = Program();
  return program ? program->deskTop : nullptr;
}

bool TView::IsInputClosed() const {
  const TProgram* program = Program();
  return program && program->InputClosed;
}

TView* TView::NextView() const {
  if (!owner) return nullptr;
  const auto& subs = owner->Subviews();
  const int i = owner->IndexOf(this);
  // A higher index is nearer the front, so this is the view just in front.
  return i + 1 < static_cast<int>(subs.size()) ? subs[i + 1] : nullptr;
}

TView* TView::PrevView() const {
  if (!owner) return nullptr;
  const int i = owner->IndexOf(this);
  return i > 0 ? owner->Subviews()[i - 1] : nullptr;
}

void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
  if (!receiver) return nullptr;
  TEvent event;
  event.what = what;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  receiver->HandleEvent(event);
  // A handler that sets evNothing without ClearEvent leaves the sender's own infoPtr to be
  // returned.
  return event.what == evNothing ? event.message.infoPtr : nullptr;
}
