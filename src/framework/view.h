// The plain view: a rectangle on the screen with options, state and an
// event mask, owned by a group.
#pragma once
#include <cstdint>
#include <string>

#include "framework/draw_buffer.h"
#include "framework/event.h"
#include "framework/point_rect.h"
#include "framework/view_palette.h"

class TGroup;
class TProgram;
class TDeskTop;

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // The overridable operations.
  virtual void Draw();
  virtual void HandleEvent(TEvent& event);
  virtual void SetState(uint16_t aState, bool enable);
  virtual bool Valid(uint16_t command);
  virtual uint16_t DataSize();
  virtual void GetData(void* rec);
  virtual void SetData(const void* rec);
  virtual const TPalette& GetPalette() const;
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  virtual uint16_t Execute();
  virtual void EndModal(uint16_t command);
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  virtual void SizeLimits(TPoint& min, TPoint& max);
  virtual uint16_t GetHelpCtx();

  // Geometry.
  TRect GetBounds() const;
  TRect GetExtent() const;
  void Locate(const TRect& bounds);
  void MoveTo(int x, int y);
  TPoint MakeGlobal(TPoint local) const;
  TPoint MakeLocal(TPoint global) const;
  bool MouseInView(TPoint global) const;
  bool ContainsMouse(const TEvent& event) const;

  // State.
  bool GetState(uint16_t aState) const { return (state & aState) == aState; }
  void Select();
  bool Focus();
  void Show();
  void Hide();
  void SetCursor(int x, int y);
  void ShowCursor();
  void HideCursor();
  void BlockCursor();
  void NormalCursor();

  // Drawing: only cells not covered by views in front and within every owner.
  void DrawView();
  bool Exposed() const;
  bool IsCellVisible(TPoint local) const;
  void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);   // h lines of w cells
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);  // one line h times
  void WriteChar(int x, int y, uint8_t c, uint8_t color, int count);
  void WriteStr(int x, int y, const std::string& s, uint8_t color);

  // Colours: an index of this view's palette to an attribute byte.
  uint8_t MapColor(uint8_t index) const;
  uint16_t GetColor(uint16_t indices) const;  // two indices, low and high byte

  // Events.
  void ClearEvent(TEvent& event);
  // Puts back a command event, to be read next as if the user had given it.
  void PutCommand(uint16_t command, void* infoPtr = nullptr);
  // Waits for the next event of the kinds in mask (or a release); false on the release.
  bool MouseEvent(TEvent& event, uint16_t mask);
  void KeyEvent(TEvent& event);
  TView* TopView();
  // The program at the top of the owner chain; nullptr for a view outside one.
  TProgram* Program() const;
  // The desktop of that program, if there is one.
  TDeskTop* DeskTop() const;
  // The program's terminal went away: every loop must end.
  bool IsInputClosed() const;

  // Neighbours in the owner's insertion order (nullptr at the ends).
  TView* NextView() const;
  TView* PrevView() const;

  TGroup* owner = nullptr;
  TPoint origin, size, cursor;
  uint8_t growMode = 0;
  uint16_t helpCtx = hcNoContext;
  uint16_t state = sfVisible;
  uint16_t options = 0;
  uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

  static constexpr uint8_t kErrorAttr = 0xCF;
};

// Sends an event straight to receiver's handler; the view that cleared it, or nullptr.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
