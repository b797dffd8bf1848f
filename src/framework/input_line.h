// A one-line text field: typing (insert or overwrite), the cursor keys,
// deleting, a selection made with Shift or the mouse, horizontal scrolling
// with arrows at the edges, a maximum length and an optional validator that
// sees every edit. It selects all of its text when it takes the focus, so
// typing replaces it. Text is code page 437 bytes.
#pragma once
#include <memory>
#include <string>

#include "framework/view.h"

class TValidator;

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValidator = nullptr);
  ~TInputLine() override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Taking the selection selects all text; losing it clears the selection.
  void SetState(uint16_t aState, bool enable) override;
  // cmValid: the validator is usable; cmCancel: always; any other command:
  // the validator accepts the text (if not, it says why and the line takes the focus).
  bool Valid(uint16_t command) override;
  // The data record: maxLen + 1 bytes, the text ending in a 0 byte.
  uint16_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  // Colours 1..4: passive, active, selected text, arrows.
  const TPalette& GetPalette() const override;

  const std::string& Data() const { return data; }
  // Replaces the text without consulting the validator, cut to maxLen; all of
  // it is selected when the line is selected, else the cursor goes to the start.
  // Does not redraw.
  void SetText(const std::string& text);
  // Selects all (cursor at the end) or nothing (cursor at the start); redraws.
  void SelectAll(bool enable);
  // The line owns its validator; a new one replaces (and destroys) the old.
  void SetValidator(TValidator* aValidator);
  TValidator* Validator() const { return validator_.get(); }
  bool HasSelection() const { return selStart < selEnd; }

  std::string data;
  int maxLen;
  int curPos = 0;    // insertion point, 0..data.size()
  int firstPos = 0;  // index of the first character shown
  int selStart = 0, selEnd = 0;

 private:
  int TextWidth() const { return size.x - 2; }  // columns between the arrows
  bool Overwriting() const { return (state & sfCursorIns) != 0; }
  void ScrollToCursor();
  void MoveCursor(int to, bool extend);
  void DeleteSelection();
  bool TypeChar(uint8_t c);
  bool HandleKey(const TEvent& event);
  // Asks the validator about the edited text; an edit it refuses is undone.
  void CheckValid(bool noAutoFill, const std::string& oldData, int oldCurPos);
  int PositionAt(const TEvent& event) const;
  void TrackMouse(TEvent& event);

  std::unique_ptr<TValidator> validator_;
  int anchor_ = 0;  // the fixed end of a selection being extended
};
