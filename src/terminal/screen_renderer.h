// Turns the screen buffer into the bytes that make the terminal show it,
// sending only what changed since the last Render.
//
// The terminal is expected to have autowrap off (CSI ?7l, set by the driver
// on entry), so writing the last column, bottom-right cell included, never
// wraps or scrolls.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/color_resolver.h"
#include "terminal/console_color_map.h"
#include "terminal/palette_escapes.h"
#include "terminal/screen_buffer.h"

namespace term {

enum class ColorMode {
  TrueColor,  // each cell carries the 24-bit RGB its colours resolve to now
  Palette,    // cells use the 16 indexed colours; colour changes go to the terminal's palette
};

class ScreenRenderer {
 public:
  // `colors` must outlive the renderer.
  ScreenRenderer(ColorMode mode, PaletteProtocol protocol, const ColorResolver& colors);

  // Bytes that bring the terminal from what it last showed to `screen`,
  // cursor included; empty when nothing changed.
  //
  // Palette mode on the Linux console: foregrounds are 30..37 with the
  // intensity set (1) or cleared (22), never 90..97; 100..107 are not bright
  // backgrounds there, so background colours 8..15 show as 0..7.
  std::string Render(const ScreenBuffer& screen);

  // The next Render repaints every cell and re-sends colours and cursor state
  // (after a resize, or when the terminal was given back and taken again).
  void Invalidate();
  // Palette mode: the colours this renderer set are no longer what it told
  // the terminal (they were put back on a suspend, say), so the next Render
  // sends them again. The colours it never set still show the terminal's own.
  // The same for the dynamic colours, in either mode.
  void ForgetTerminalPalette();
  // Palette mode: the VGA colours (bit k for colour k) whose palette entry
  // this renderer has set on the terminal so far.
  uint16_t PaletteWritten() const { return paletteWritten_; }

  // Either mode: the terminal's dynamic colours (default foreground,
  // background, cursor, selection) follow ColorResolver::ResolveSpecial,
  // each sent when it differs from what the terminal was last told (in
  // truecolor mode too: the background shows around the cells). None sent
  // on the Linux console, which has none.
  SpecialMask SpecialsWritten() const { return specialsWritten_; }
  // What gives each dynamic colour back to the terminal once the resolver
  // leaves it to the terminal again, by color::Special: the terminal's own
  // reply text, say. Until told, OSC 110, 111, 112, 117 and 119.
  void SetSpecialRestoreParts(const std::array<std::string, color::kSpecialCount>& parts);

  // Palette mode on the Linux console: colour changes go to the console's
  // colour map, all 16 at once through write, instead of its escape; once
  // write fails (the console does not permit it), the escape again.
  void WriteColorMapThrough(std::function<bool(const ConsoleColorMap&)> write);
  bool WritesColorMap() const { return static_cast<bool>(writeColorMap_); }
  // The colour map was written at least once.
  bool ColorMapWritten() const { return colorMapWritten_; }

  // Where the cursor shows after each Render; a position outside the screen
  // keeps it hidden.
  void SetCursor(int x, int y, bool visible);

  // Palette mode: the terminal already shows `rgb` for VGA colour
  // `vgaColor` (0..15), so no palette change is sent for it until its 8-bit
  // form differs.
  void AssumeTerminalShows(int vgaColor, const color::Rgb& rgb);

  ColorMode Mode() const { return mode_; }

 private:
  // What the terminal's SGR state is: per colour plane, either the 24-bit RGB
  // packed as 0x00RRGGBB or the SGR number of an indexed colour.
  static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
  // Added to a console foreground's 30..37: it is sent with intensity on (1)
  // rather than off (22).
  static constexpr uint32_t kConsoleBold = 0x100;
  struct Pen {
    uint32_t fg = kUnknown;
    uint32_t bg = kUnknown;
  };
  enum class CursorShown { Unknown, Hidden, Shown };
  // The 16 colours as the bytes go out, 8 bits a channel packed as
  // 0x00RRGGBB: worked out once a Render, so cells compare integers.
  using Colors = std::array<uint32_t, 16>;

  Pen PenFor(uint8_t attr, const Colors& now) const;
  void AppendPalette(std::string& out, const Colors& now);
  void AppendSpecials(std::string& out);
  // False (and the escape from then on) when the console refused.
  bool WriteColorMap(const Colors& now);
  void AppendPenChange(std::string& out, Pen pen);
  void AppendColor(std::string& out, uint32_t value, bool foreground) const;
  void AppendCell(std::string& out, int x, int y, Cell cell, const Colors& now);
  void AppendCursor(std::string& out);
  void HideCursorForDrawing(std::string& out);

  ColorMode mode_;
  PaletteProtocol protocol_;
  const ColorResolver& colors_;

  // What the terminal shows.
  int cols_ = 0;
  int rows_ = 0;
  std::vector<Cell> shown_;
  Colors shownRgb_{};                                  // truecolor: RGB the cells were sent with
  std::array<std::optional<uint32_t>, 16> palette_{};  // palette mode: by VGA colour, packed
  uint16_t paletteWritten_ = 0;
  // What the terminal was told of each dynamic colour, packed; none: its own.
  std::array<std::optional<uint32_t>, color::kSpecialCount> specialsShown_{};
  std::array<std::string, color::kSpecialCount> specialRestoreParts_{};
  SpecialMask specialsWritten_ = 0;
  std::function<bool(const ConsoleColorMap&)> writeColorMap_;
  bool colorMapWritten_ = false;
  // Truecolor: which attributes show one of the colours in
  // recoloredAttrFor_, so a cell is looked up, not worked out; built again
  // only when that set changes.
  std::array<bool, 256> recoloredAttr_{};
  uint16_t recoloredAttrFor_ = 0;
  Pen pen_;
  bool cursorKnown_ = false;
  int cursorX_ = 0;
  int cursorY_ = 0;
  CursorShown cursorShown_ = CursorShown::Unknown;
  bool repaintAll_ = true;

  // Which buffer rows were looked at, to skip rows that did not change.
  uint64_t seenBufferId_ = 0;
  std::vector<uint64_t> seenRowVersions_;

  // Where the cursor should be.
  int wantX_ = 0;
  int wantY_ = 0;
  bool wantVisible_ = false;
};

}  // namespace term
