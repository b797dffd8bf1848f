/*
 * Compares a screen buffer with a model of what the terminal shows and returns the bytes that
 * close the gap. Render resolves the 16 colours once, then appends dynamic colours, palette
 * changes, the cells that need sending and last the cursor. The helpers update the model (shown
 * cells, pen, cursor, palette) while they append, so the caller has to send every returned string,
 * whole and in order. When the terminal changes by other means, Invalidate or
 * ForgetTerminalPalette drops the part of the model that no longer holds.
 */
#include "terminal/screen_renderer.h"

#include <cstring>
#include <stdexcept>

#include "terminal/cp437.h"

namespace term {
namespace {

struct Utf8Glyph {
  char bytes[4];
  uint8_t length;
};

// Every CP437 byte as the UTF-8 of its glyph, so no control byte goes out raw.
const std::array<Utf8Glyph, 256>& Glyphs() {
  // Built on the first call and shared from then on, so drawing a cell costs a copy of a few bytes
  // and no conversion.
  static const std::array<Utf8Glyph, 256> glyphs = [] {
    std::array<Utf8Glyph, 256> table{};
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(b)));
      // UTF-8 takes at most four bytes for a code point, so the glyph fits in bytes.
      std::memcpy(table[b].bytes, utf8.data(), utf8.size());
      table[b].length = static_cast<uint8_t>(utf8.size());
    }
    return table;
  }();
  return glyphs;
}

void AppendDecimal(std::string& out, unsigned value) {
  // Ten digits hold the largest 32-bit value, 4294967295. They are produced lowest first and
  // pushed out backwards; the do loop makes 0 come out as "0".
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

// The top byte stays 0, so a packed colour can never equal kUnknown.
uint32_t Pack(const color::Rgb& c) {
  return (uint32_t{color::ToEight(c.red)} << 16) | (uint32_t{color::ToEight(c.green)} << 8) | color::ToEight(c.blue);
}

color::Rgb Unpack(uint32_t packed) { return color::FromChannels(packed >> 16, (packed >> 8) & 0xFF, packed & 0xFF, 8); }

uint16_t ColorBit(int vgaColor) { return static_cast<uint16_t>(1u << vgaColor); }

// The first x from `x` on where the rows differ (or `count`), four cells at a
// time while they are equal.
int NextDifference(const Cell* a, const Cell* b, int x, int count) {
  // Four cells are eight bytes, compared as one integer; memcpy avoids alignment trouble. With the
  // first difference at cell 6, the block at 0 is equal, the block at 4 stops the loop, and the
  // single steps below end at 6.
  for (; x + 4 <= count; x += 4) {
    uint64_t wa, wb;
    std::memcpy(&wa, a + x, sizeof wa);
    std::memcpy(&wb, b + x, sizeof wb);
    if (wa != wb) break;
  }
  while (x < count && a[x] == b[x]) ++x;
  return x;
}

// The first x from `x` on (or `count`) whose cell changed or shows a
// recoloured colour: one table lookup a cell, all in registers.
int NextToResend(const Cell* row, const Cell* shown, int x, int count, const bool* recoloredAttr) {
  while (x < count && !recoloredAttr[row[x].attr] && row[x] == shown[x]) ++x;
  return x;
}

}  // namespace

ScreenRenderer::ScreenRenderer(ColorMode mode, PaletteProtocol protocol, const ColorResolver& colors)
    : mode_(mode), protocol_(protocol), colors_(colors) {
  for (color::Special s : color::kAllSpecials)
    specialRestoreParts_[static_cast<size_t>(s)] = EncodeDynamicColorReset(protocol, s);
}

// The default Pen is unknown in both planes, so the next cell starts with an SGR reset. The
// palette and dynamic colours last told are kept; ForgetTerminalPalette is what drops those.
void ScreenRenderer::Invalidate() {
  repaintAll_ = true;
  pen_ = Pen{};
  cursorKnown_ = false;
  cursorShown_ = CursorShown::Unknown;
}

// A colour map write sets all 16 entries, so after one they are all forgotten. Otherwise only
// entries sent by escape are, and one known just from AssumeTerminalShows stays.
void ScreenRenderer::ForgetTerminalPalette() {
  for (int k = 0; k < 16; ++k)
    if (colorMapWritten_ || (paletteWritten_ & ColorBit(k))) palette_[static_cast<size_t>(k)].reset();
  specialsShown_.fill(std::nullopt);
}

void ScreenRenderer::SetSpecialRestoreParts(const std::array<std::string, color::kSpecialCount>& parts) {
  specialRestoreParts_ = parts;
}

void ScreenRenderer::AppendSpecials(std::string& out) {
  for (color::Special s : kDynamicColors) {
    const auto k = static_cast<size_t>(s);
    std::optional<uint32_t>& shown = specialsShown_[k];
    const std::optional<color::Rgb> want = colors_.ResolveSpecial(s);
    if (want) {
      const uint32_t rgb = Pack(*want);
      // The comparison uses the packed 8-bit form, the same precision that is sent, so a finer
      // difference in the resolved colour sends nothing.
      if (shown && *shown == rgb) continue;
      const std::string set = EncodeDynamicColorSet(protocol_, s, Unpack(rgb));
      if (set.empty()) continue;  // the console has none
      out += set;
      shown = rgb;
      specialsWritten_ = static_cast<SpecialMask>(specialsWritten_ | SpecialBit(s));
    } else if (shown) {
      // Reached only if a colour of ours is showing. Clearing shown afterwards makes the restore
      // go out once, not on each Render.
      out += specialRestoreParts_[k];
      shown.reset();
    }
  }
}

void ScreenRenderer::WriteColorMapThrough(std::function<bool(const ConsoleColorMap&)> write) {
  writeColorMap_ = std::move(write);
}

bool ScreenRenderer::WriteColorMap(const Colors& now) {
  bool changed = false;
  for (int k = 0; k < 16; ++k) {
    const auto& told = palette_[static_cast<size_t>(k)];
    changed |= !told || *told != now[static_cast<size_t>(k)];
  }
  // True tells AppendPalette that the palette is up to date, so it sends no escapes either.
  if (!changed) return true;
  ConsoleColorMap map;
  for (int n = 0; n < 16; ++n) {
    // The map is in ANSI order but now is in VGA order. Blue is ANSI 4 and VGA 1, so bytes 12 to
    // 14 of the map come from now[1].
    const uint32_t rgb = now[static_cast<size_t>(color::AnsiToVga(n))];
    map[static_cast<size_t>(3 * n)] = static_cast<uint8_t>(rgb >> 16);
    map[static_cast<size_t>(3 * n + 1)] = static_cast<uint8_t>(rgb >> 8);
    map[static_cast<size_t>(3 * n + 2)] = static_cast<uint8_t>(rgb);
  }
  if (!writeColorMap_(map)) {
    // Dropping the writer keeps later Renders on the escape. palette_ is still unchanged here, so
    // AppendPalette goes on to send the same changes by escape in this very Render.
    writeColorMap_ = nullptr;
    return false;
  }
  for (int k = 0; k < 16; ++k) palette_[static_cast<size_t>(k)] = now[static_cast<size_t>(k)];
  colorMapWritten_ = true;
  return true;
}

void ScreenRenderer::SetCursor(int x, int y, bool visible) {
  wantX_ = x;
  wantY_ = y;
  wantVisible_ = visible;
}

void ScreenRenderer::AssumeTerminalShows(int vgaColor, const color::Rgb& rgb) {
  if (vgaColor < 0 || vgaColor > 15) {
    throw std::out_of_range("VGA colour " + std::to_string(vgaColor) + " outside 0..15");
  }
  // The entry is not added to paletteWritten_, since this renderer did not set it.
  palette_[static_cast<size_t>(vgaColor)] = Pack(rgb);
}

// The pen holds packed RGB in truecolor mode and SGR numbers in palette mode. Attribute 4Fh, white
// on red, gives 97 and 41 in palette mode; on the console the foreground is 37 with kConsoleBold
// added.
ScreenRenderer::Pen ScreenRenderer::PenFor(uint8_t attr, const Colors& now) const {
  const int fg = ForegroundOf(attr);
  const int bg = BackgroundOf(attr);
  if (mode_ == ColorMode::TrueColor) {
    return {now[static_cast<size_t>(fg)], now[static_cast<size_t>(bg)]};
  }
  const int fgAnsi = color::VgaToAnsi(fg);
  const int bgAnsi = color::VgaToAnsi(bg);
  Pen pen;
  if (protocol_ == PaletteProtocol::LinuxConsole) {
    // The console takes 90..97 as bold + 30..37 and keeps the bold for the
    // colours after it, so there the intensity is always said outright.
    pen.fg = static_cast<uint32_t>(30 + (fgAnsi & 7)) | (fgAnsi >= 8 ? kConsoleBold : 0);
  } else {
    pen.fg = static_cast<uint32_t>(fgAnsi < 8 ? 30 + fgAnsi : 90 + fgAnsi - 8);
  }
  if (protocol_ == PaletteProtocol::LinuxConsole || bgAnsi < 8) {
    pen.bg = static_cast<uint32_t>(40 + (bgAnsi & 7));
  } else {
    pen.bg = static_cast<uint32_t>(100 + bgAnsi - 8);
  }
  return pen;
}

void ScreenRenderer::AppendColor(std::string& out, uint32_t value, bool foreground) const {
  if (mode_ == ColorMode::Palette) {
    if (protocol_ == PaletteProtocol::LinuxConsole && foreground) {
      // The flag is turned into its own SGR parameter and must be removed before the number is
      // written: 37 with the flag gives "1;37", without it "22;37".
      out += (value & kConsoleBold) ? "1;" : "22;";
      value &= ~kConsoleBold;
    }
    AppendDecimal(out, value);
    return;
  }
  out += foreground ? "38;2;" : "48;2;";
  AppendDecimal(out, (value >> 16) & 0xFF);
  out.push_back(';');
  AppendDecimal(out, (value >> 8) & 0xFF);
  out.push_back(';');
  AppendDecimal(out, value & 0xFF);
}

void ScreenRenderer::AppendPenChange(std::string& out, Pen pen) {
  // The reset below clears both planes, so if either is unknown both colours have to be sent
  // again. From 37 on 44 to 33 on 44 only "33" goes out; from unknown it is "0;33;44".
  const bool fromUnknown = pen_.fg == kUnknown || pen_.bg == kUnknown;
  const bool fgChanges = fromUnknown || pen.fg != pen_.fg;
  const bool bgChanges = fromUnknown || pen.bg != pen_.bg;
  if (!fgChanges && !bgChanges) return;
  // From an unknown state start with a reset, so nothing another writer left
  // (bold, underline, reverse) stays on.
  out += fromUnknown ? "\x1b[0;" : "\x1b[";
  if (fgChanges) AppendColor(out, pen.fg, true);
  if (fgChanges && bgChanges) out.push_back(';');
  if (bgChanges) AppendColor(out, pen.bg, false);
  out.push_back('m');
  pen_ = pen;
}

void ScreenRenderer::AppendCell(std::string& out, int x, int y, Cell cell, const Colors& now) {
  // A run of neighbouring cells needs one move only, as each glyph leaves the cursor on the next
  // cell. Terminal positions count from 1, hence the + 1.
  if (!cursorKnown_ || cursorX_ != x || cursorY_ != y) {
    out += "\x1b[";
    AppendDecimal(out, static_cast<unsigned>(y + 1));
    out.push_back(';');
    AppendDecimal(out, static_cast<unsigned>(x + 1));
    out.push_back('H');
  }
  AppendPenChange(out, PenFor(cell.attr, now));
  const Utf8Glyph& glyph = Glyphs()[cell.ch];
  out.append(glyph.bytes, glyph.length);
  // Writing the last column leaves the cursor there (autowrap is off); any
  // other write moves it one cell on.
  cursorX_ = x + 1;
  cursorY_ = y;
  // After the last column the tracked position would be outside the row, so it is marked unknown.
  // On 80 columns, writing x = 79 forces an explicit move before the next cell.
  cursorKnown_ = x + 1 < cols_;
}

void ScreenRenderer::AppendPalette(std::string& out, const Colors& now) {
  // A successful map write, or no change at all, ends it here; a refused one falls through to the
  // escapes.
  if (writeColorMap_ && protocol_ == PaletteProtocol::LinuxConsole && WriteColorMap(now)) return;
  for (int k = 0; k < 16; ++k) {
    auto& told = palette_[static_cast<size_t>(k)];
    const uint32_t rgb = now[static_cast<size_t>(k)];
    if (told && *told == rgb) continue;
    // palette_ and now are indexed by VGA colour, but the escape takes the ANSI number.
    out += EncodePaletteSet(protocol_, color::VgaToAnsi(k), Unpack(rgb));
    told = rgb;
    paletteWritten_ = static_cast<uint16_t>(paletteWritten_ | ColorBit(k));
  }
}

// Called before each cell but sends the escape only once a frame, and not at all when no cell is
// drawn, so an idle screen does not make the cursor flicker.
void ScreenRenderer::HideCursorForDrawing(std::string& out) {
  if (cursorShown_ == CursorShown::Hidden) return;
  out += "\x1b[?25l";
  cursorShown_ = CursorShown::Hidden;
}

// Has to run after the cells, since drawing them moves the cursor and hides it. A hidden cursor is
// not moved into place.
void ScreenRenderer::AppendCursor(std::string& out) {
  const bool show = wantVisible_ && wantX_ >= 0 && wantX_ < cols_ && wantY_ >= 0 && wantY_ < rows_;
  if (!show) {
    if (cursorShown_ != CursorShown::Hidden) out += "\x1b[?25l";
    cursorShown_ = CursorShown::Hidden;
    return;
  }
  if (!cursorKnown_ || cursorX_ != wantX_ || cursorY_ != wantY_) {
    out += "\x1b[";
    AppendDecimal(out, static_cast<unsigned>(wantY_ + 1));
    out.push_back(';');
    AppendDecimal(out, static_cast<unsigned>(wantX_ + 1));
    out.push_back('H');
    cursorX_ = wantX_;
    cursorY_ = wantY_;
    cursorKnown_ = true;
  }
  if (cursorShown_ != CursorShown::Shown) out += "\x1b[?25h";
  cursorShown_ = CursorShown::Shown;
}

std::string ScreenRenderer::Render(const ScreenBuffer& screen) {
  std::string out;
  Colors now;
  for (int k = 0; k < 16; ++k) now[static_cast<size_t>(k)] = Pack(colors_.Resolve(k));

  if (screen.Columns() != cols_ || screen.Rows() != rows_) {
    cols_ = screen.Columns();
    rows_ = screen.Rows();
    // These blanks are not what the terminal shows; Invalidate below sets repaintAll_, so every
    // cell is sent without being compared with them.
    shown_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), Cell{});
    seenRowVersions_.assign(static_cast<size_t>(rows_), 0);
    Invalidate();
  }

  // Truecolor cells carry their RGB, so a colour that now resolves to other
  // RGB means re-sending exactly the cells that use it. In palette mode the
  // terminal's palette entry changes instead and no cell is sent.
  AppendSpecials(out);
  uint16_t recolored = 0;
  if (mode_ == ColorMode::Palette) {
    AppendPalette(out, now);
  } else {
    for (int k = 0; k < 16; ++k) {
      // On the first Render shownRgb_ is still all zero, which does no harm because repaintAll_
      // sends every cell anyway.
      if (now[static_cast<size_t>(k)] != shownRgb_[static_cast<size_t>(k)]) recolored |= ColorBit(k);
    }
    shownRgb_ = now;
  }
  if (recolored != 0 && recolored != recoloredAttrFor_) {
    for (int a = 0; a < 256; ++a) {
      const auto attr = static_cast<uint8_t>(a);
      // An attribute counts if either of its colours changed: with only colour 4 recoloured, 47h
      // (background) and 14h (foreground) are both marked.
      recoloredAttr_[attr] = (recolored & (ColorBit(ForegroundOf(attr)) | ColorBit(BackgroundOf(attr)))) != 0;
    }
    recoloredAttrFor_ = recolored;
  }

  // Versions of different buffers cannot be compared, so another buffer has each row checked by
  // content; equal cells are still not sent.
  const bool sameBuffer = screen.Id() == seenBufferId_;
  const size_t rowBytes = static_cast<size_t>(cols_) * sizeof(Cell);
  for (int y = 0; y < rows_; ++y) {
    const uint64_t version = screen.RowVersion(y);
    uint64_t& seen = seenRowVersions_[static_cast<size_t>(y)];
    const bool rowTouched = repaintAll_ || !sameBuffer || version != seen;
    seen = version;
    if (!rowTouched && recolored == 0) continue;

    const Cell* row = screen.Row(y).data();
    Cell* shownRow = shown_.data() + static_cast<size_t>(y) * static_cast<size_t>(cols_);
    // A touched row may hold the same cells as before, for instance when it was redrawn alike.
    // With recoloured colours equal cells may need sending too, so this shortcut is off then.
    if (!repaintAll_ && recolored == 0 && std::memcmp(row, shownRow, rowBytes) == 0) continue;

    const bool onlyDifferences = !repaintAll_ && recolored == 0;
    for (int x = 0; x < cols_; ++x) {
      // Both searches jump straight to the next cell to send. In a full repaint neither runs and x
      // visits every column.
      if (onlyDifferences)
        x = NextDifference(row, shownRow, x, cols_);
      else if (!repaintAll_)
        x = NextToResend(row, shownRow, x, cols_, recoloredAttr_.data());
      if (x == cols_) break;
      const Cell cell = row[x];
      HideCursorForDrawing(out);
      AppendCell(out, x, y, cell, now);
      shownRow[x] = cell;
    }
  }
  seenBufferId_ = screen.Id();
  // Cleared only after the row loop, as every row of a full repaint has to see it set.
  repaintAll_ = false;

  AppendCursor(out);
  return out;
}

}  // namespace term
