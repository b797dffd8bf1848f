// A horizontal or vertical scroll bar: arrows at the ends, a track and an
// indicator showing value within minVal..maxVal. Every change of the value
// is told to the owner at once, before the changing call returns, by the
// broadcast cmScrollBarChanged with the bar as info pointer.
#pragma once
#include "framework/view.h"

class TScrollBar : public TView {
 public:
  // Horizontal when wider than high.
  explicit TScrollBar(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Colours 1..3: page (track), arrows, indicator.
  const TPalette& GetPalette() const override;

  // Clamps the value into the range; redraws when value or range changed and
  // notifies the owner when the value changed.
  void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
  void SetValue(int aValue);
  void SetRange(int aMin, int aMax);
  void SetStep(int aPgStep, int aArStep);

  // The cell of the indicator along the bar, 1..length-2.
  int GetPos() const;
  // The length along the bar: width if horizontal, height if vertical.
  int GetSize() const;
  // sbLeftArrow.. / sbUpArrow.., sbIndicator, or -1 for a point outside the bar.
  int GetPartCode(TPoint local) const;
  // The signed change a click on a part makes.
  virtual int ScrollStep(int part) const;
  // Tells the owner the value changed.
  virtual void ScrollDraw();

  int value = 0, minVal = 0, maxVal = 0, pgStep = 1, arStep = 1;
  bool horizontal;

  static constexpr int kWheelLines = 3;

 private:
  void DrawPos(int pos);
  int ValueAtPos(int pos) const;
  void TrackSteps(TEvent& event, int part);
  void TrackIndicator(TEvent& event);
  bool HandleKey(uint16_t keyCode);
};
