// A view that owns views: Z-order (later inserted is in front), a current
// view, and events passed in three phases.
#pragma once
#include <functional>
#include <vector>

#include "framework/view.h"

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;  // destroys the subviews

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  bool Valid(uint16_t command) override;
  uint16_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;
  void ChangeBounds(const TRect& bounds) override;
  uint16_t GetHelpCtx() override;

  void Insert(TView* p);  // in front of all others
  void InsertBefore(TView* p, TView* target);
  void Remove(TView* p);        // without destroying it
  void Destroy(TView* p);       // remove and delete
  uint16_t ExecView(TView* p);  // modal run of p inside this group
  // An event that nobody in a modal run handled; the owner is told in turn.
  virtual void EventError(TEvent& event);

  enum class SelectMode { Normal, Enter, Leave };
  void SetCurrent(TView* p, SelectMode mode);
  // Moves the focus to the next selectable view in insertion order (Tab), or the previous (Shift+Tab).
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);
  void Redraw();
  void ResetCurrent();  // the frontmost visible selectable view becomes current
  void BringToFront(TView* p);

  const std::vector<TView*>& Subviews() const { return subviews_; }  // back to front
  int IndexOf(const TView* p) const;
  // Front to back; stops at the first view for which test is true.
  TView* FirstThat(const std::function<bool(TView*)>& test);
  TView* First() const { return subviews_.empty() ? nullptr : subviews_.back(); }

  TView* current = nullptr;
  enum class Phase { Focused, PreProcess, PostProcess } phase = Phase::Focused;
  uint16_t endState = 0;

 protected:
  void HandleBySubview(TView* p, TEvent& event);

 private:
  TView* FindNext(bool forwards) const;
  std::vector<TView*> subviews_;
};
