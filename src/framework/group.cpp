/*
 * Keeps a list of owned views, back to front, and passes drawing, events, state and data through
 * it. Events arrive from Execute's loop or from the owner, and HandleEvent picks the receivers by
 * the kind of event. Loops that let views act mostly walk a copy of the list, because a view may
 * change it meanwhile. SetCurrent keeps current in step with the selected and focused flags, so
 * the other methods, apart from the destructor, change it through there. A modal run started by
 * ExecView lasts until endState is nonzero and Valid accepts it, or the input closes.
 */
#include "framework/group.h"

#include <algorithm>

#include "framework/program.h"

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable;
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  // Front to back, as a group takes its views apart.
  while (!subviews_.empty()) {
    // Unlinked before it is deleted, so a destructor that runs here finds neither an owner nor
    // itself in the list.
    TView* p = subviews_.back();
    subviews_.pop_back();
    p->owner = nullptr;
    delete p;
  }
  current = nullptr;
}

void TGroup::Draw() {
  for (TView* p : std::vector<TView*>(subviews_))
    if (p->state & sfVisible) p->Draw();
}

int TGroup::IndexOf(const TView* p) const {
  const auto it = std::find(subviews_.begin(), subviews_.end(), p);
  return it == subviews_.end() ? -1 : static_cast<int>(it - subviews_.begin());
}

// Walks the live list, not a copy, so test must not insert or remove views.
TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (test(*it)) return *it;
  return nullptr;
}

void TGroup::Insert(TView* p) { InsertBefore(p, nullptr); }

void TGroup::InsertBefore(TView* p, TView* target) {
  if (!p || p->owner || (target && target->owner != this)) return;
  // A centred view larger than the group starts at its top-left corner, so
  // the title and the first controls stay in sight.
  if (p->options & ofCenterX) p->origin.x = std::max(0, (size.x - p->size.x) / 2);
  if (p->options & ofCenterY) p->origin.y = std::max(0, (size.y - p->size.y) / 2);
  const uint16_t saved = p->state;
  // Hidden while it is linked in, so that sfVisible is turned on again through SetState with the
  // owner already set.
  p->state &= ~sfVisible;
  // The slot after target is the one just in front of it, as the list runs back to front: with
  // target at index 1, p lands at 2.
  const auto where = target ? subviews_.begin() + IndexOf(target) + 1 : subviews_.end();
  subviews_.insert(where, p);
  p->owner = this;
  if (saved & sfVisible) p->SetState(sfVisible, true);
  if (state & sfActive) p->SetState(sfActive, true);
}

void TGroup::Remove(TView* p) {
  const int i = IndexOf(p);
  if (i < 0) return;
  const bool wasCurrent = current == p;
  // Done while p is still linked, so that it gives up focus and selection with its owner in place.
  if (wasCurrent) SetCurrent(nullptr, SelectMode::Normal);
  subviews_.erase(subviews_.begin() + i);
  p->owner = nullptr;
  if (p->state & sfVisible) DrawView();
  if (wasCurrent) ResetCurrent();
}

void TGroup::Destroy(TView* p) {
  Remove(p);
  delete p;
}

void TGroup::ResetCurrent() {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    TView* p = *it;
    if ((p->state & sfVisible) && (p->options & ofSelectable)) {
      SetCurrent(p, SelectMode::Normal);
      return;
    }
  }
  SetCurrent(nullptr, SelectMode::Normal);
}

void TGroup::BringToFront(TView* p) {
  const int i = IndexOf(p);
  if (i < 0 || i + 1 == static_cast<int>(subviews_.size())) return;
  subviews_.erase(subviews_.begin() + i);
  subviews_.push_back(p);
  p->DrawView();
}

// Enter leaves the old view marked as selected beneath a modal one; Leave does not select that
// view again, because it kept its mark. During the SetState calls current still names the old
// view.
void TGroup::SetCurrent(TView* p, SelectMode mode) {
  if (current == p) return;
  TView* old = current;
  if (old && (state & sfFocused)) old->SetState(sfFocused, false);
  if (mode != SelectMode::Enter && old) old->SetState(sfSelected, false);
  if (mode != SelectMode::Leave && p) p->SetState(sfSelected, true);
  if (p && (state & sfFocused)) p->SetState(sfFocused, true);
  current = p;
}

TView* TGroup::FindNext(bool forwards) const {
  if (!current || subviews_.empty()) return nullptr;
  const int n = static_cast<int>(subviews_.size());
  int i = IndexOf(current);
  for (int step = 0; step < n; ++step) {
    // Adding n - 1 steps back without going negative: with n 3, index 0 goes to 2. Coming round to
    // current again means there is no other candidate.
    i = (i + (forwards ? 1 : n - 1)) % n;
    TView* p = subviews_[i];
    if (p == current) return nullptr;
    if ((p->state & sfVisible) && !(p->state & sfDisabled) && (p->options & ofSelectable)) return p;
  }
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* p = FindNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
  TView* p = FindNext(forwards);
  // Having no other view to move to counts as success, not as a refusal.
  return p ? p->Focus() : true;
}

void TGroup::Redraw() { DrawView(); }

void TGroup::HandleBySubview(TView* p, TEvent& event) {
  if (!p || event.what == evNothing) return;
  // A disabled view misses positional and focused events, but other kinds can still reach it.
  if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
  if (phase == Phase::PreProcess && !(p->options & ofPreProcess)) return;
  if (phase == Phase::PostProcess && !(p->options & ofPostProcess)) return;
  if (event.what & p->eventMask) p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing) return;
  // A handler may insert or remove views; walk a copy, skipping the gone.
  const std::vector<TView*> frontToBack(subviews_.rbegin(), subviews_.rend());
  auto stillHere = [this](TView* p) { return IndexOf(p) >= 0; };
  // Views with ofPreProcess see the event before the current view, those with ofPostProcess after
  // it. Once a handler clears the event, the remaining calls do nothing, since HandleBySubview
  // ignores evNothing.
  if (event.what & focusedEvents) {
    phase = Phase::PreProcess;
    for (TView* p : frontToBack)
      if (stillHere(p)) HandleBySubview(p, event);
    phase = Phase::Focused;
    HandleBySubview(current, event);
    phase = Phase::PostProcess;
    for (TView* p : frontToBack)
      if (stillHere(p)) HandleBySubview(p, event);
    phase = Phase::Focused;
  } else if (event.what & positionalEvents) {
    phase = Phase::Focused;
    for (TView* p : frontToBack)
      if (p->ContainsMouse(event)) {
        HandleBySubview(p, event);
        // Only the frontmost view under the pointer is offered the event; even if it ignores it,
        // nothing behind it is tried.
        break;
      }
  } else {
    phase = Phase::Focused;
    for (TView* p : frontToBack)
      if (stillHere(p)) HandleBySubview(p, event);
  }
}

void TGroup::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfDragging))
    for (TView* p : std::vector<TView*>(subviews_)) p->SetState(aState & (sfActive | sfDragging), enable);
  if ((aState & sfFocused) && current) current->SetState(sfFocused, enable);
}

bool TGroup::Valid(uint16_t command) {
  // Giving up the focus concerns the current view alone, and only if it asks for validation; any
  // other command needs the consent of all subviews.
  if (command == cmReleasedFocus) {
    if (current && (current->options & ofValidate)) return current->Valid(command);
    return true;
  }
  for (TView* p : std::vector<TView*>(subviews_))
    if (!p->Valid(command)) return false;
  return true;
}

uint16_t TGroup::DataSize() {
  uint16_t total = 0;
  for (TView* p : subviews_) total += p->DataSize();
  return total;
}

// The record is the subviews' data packed back to front without gaps: sizes 2, 4 and 1 start at
// offsets 0, 2 and 6. rec must hold DataSize() bytes, and BringToFront changes the layout.
void TGroup::GetData(void* rec) {
  auto* bytes = static_cast<uint8_t*>(rec);
  for (TView* p : subviews_) {
    p->GetData(bytes);
    bytes += p->DataSize();
  }
}

void TGroup::SetData(const void* rec) {
  const auto* bytes = static_cast<const uint8_t*>(rec);
  for (TView* p : std::vector<TView*>(subviews_)) {
    p->SetData(bytes);
    bytes += p->DataSize();
  }
}

uint16_t TGroup::Execute() {
  for (;;) {
    // Zero means still running, so a run cannot end with command 0. After Valid refuses an ending,
    // this reset lets the loop go on.
    endState = 0;
    do {
      TEvent event;
      GetEvent(event);
      HandleEvent(event);
      if (event.what != evNothing) EventError(event);
      if (IsInputClosed() && endState == 0) return cmCancel;
    } while (endState == 0);
    if (Valid(endState)) return endState;
    // The terminal is gone: a refused ending is no ending the caller may act on.
    if (IsInputClosed()) return cmCancel;
  }
}

void TGroup::EventError(TEvent& event) {
  if (owner) owner->EventError(event);
}

void TGroup::EndModal(uint16_t command) {
  if (state & sfModal)
    endState = command;
  else
    TView::EndModal(command);
}

// The caller keeps ownership of p: a view without an owner is inserted for the run and removed
// afterwards, but not deleted.
uint16_t TGroup::ExecView(TView* p) {
  if (!p) return cmCancel;
  const uint16_t saveOptions = p->options;
  TGroup* saveOwner = p->owner;
  // The program, if any, names p as the modal view while it runs.
  TProgram* program = Program();
  TView* saveTopView = program ? program->TheTopView : nullptr;
  TView* saveCurrent = current;
  if (program) program->TheTopView = p;
  // Not selectable while it runs, so inserting it leaves the view behind
  // selected: that view is the current one again afterwards and must not
  // need a click just to be selected anew.
  p->options &= ~ofSelectable;
  if (!saveOwner) Insert(p);
  SetCurrent(p, SelectMode::Enter);
  p->SetState(sfModal, true);
  const uint16_t result = p->Execute();
  p->SetState(sfModal, false);
  // The view that was current may have gone while the modal view ran.
  if (IndexOf(saveCurrent) >= 0)
    SetCurrent(saveCurrent, SelectMode::Leave);
  else
    ResetCurrent();
  if (!saveOwner) Remove(p);
  // Restored only after the removal: until then p must stay unselectable, or ResetCurrent could
  // choose it.
  p->options = saveOptions;
  if (program) program->TheTopView = saveTopView;
  return result;
}

void TGroup::ChangeBounds(const TRect& bounds) {
  // Taken before Locate changes size: growing from 40x10 to 50x12 gives each subview a delta of
  // 10, 2.
  const TPoint delta{(bounds.b.x - bounds.a.x) - size.x, (bounds.b.y - bounds.a.y) - size.y};
  Locate(bounds);
  for (TView* p : std::vector<TView*>(subviews_)) {
    TRect r;
    p->CalcBounds(r, delta);
    p->ChangeBounds(r);
  }
  DrawView();
}

uint16_t TGroup::GetHelpCtx() {
  uint16_t h = current ? current->GetHelpCtx() : hcNoContext;
  return h == hcNoContext ? TView::GetHelpCtx() : h;
}
