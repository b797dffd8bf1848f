// A small terminal for tests: it understands what the screen renderer may
// send (CUP, SGR colours, cursor show/hide, OSC 4 and the Linux console's
// ESC ] P palette escape, UTF-8 text) and keeps a grid of what it shows.
// Anything else, and any control byte outside a sequence, is recorded as an
// error, so tests can check the renderer never sends one.
//
// With `linuxConsole` set it follows the console's SGR rules: 1 and 22 set
// and clear the intensity, 90..97 mean 1 + 30..37 and leave the intensity
// on, 100..107 are the dark backgrounds 40..47.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/rgb_text.h"
#include "terminal/color_resolver.h"

namespace term::testing {

// A colour as the terminal holds it: an RGB given directly, an index into its
// palette, or its default (never set since the last reset).
struct HeldColor {
  enum class Kind { Default, Direct, Indexed } kind = Kind::Default;
  Rgb8 rgb;
  int index = 0;
};

struct ShownCell {
  char32_t ch = U' ';
  HeldColor fg, bg;
  int writes = 0;  // since the last ClearWrites
};

class EmulatedTerminal {
 public:
  EmulatedTerminal(int cols, int rows) { Resize(cols, rows); }

  void Resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<size_t>(cols * rows), ShownCell{});
  }

  // Every cell shows '?' in default colours, as after the terminal lost track.
  void Scramble() {
    for (auto& c : cells_) c = ShownCell{U'?', {}, {}, 0};
  }

  void ClearWrites() {
    for (auto& c : cells_) c.writes = 0;
    cups = sgrs = paletteSets = linuxPaletteSets = 0;
  }

  void Feed(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (b < 0x20 || b == 0x7F) {
        ++rawControls;
        Error("raw control byte " + std::to_string(b));
        ++i;
      } else {
        i = Text(bytes, i);
      }
    }
  }

  const ShownCell& At(int x, int y) const { return cells_[static_cast<size_t>(y * cols_ + x)]; }

  // The RGB the cell shows, through the palette for indexed colours.
  Rgb8 ShownRgb(const HeldColor& c) const {
    switch (c.kind) {
      case HeldColor::Kind::Direct: return c.rgb;
      case HeldColor::Kind::Indexed: return palette[static_cast<size_t>(c.index)];
      case HeldColor::Kind::Default: break;
    }
    return kDefaultColorMarker;
  }
  Rgb8 ShownFg(int x, int y) const { return ShownRgb(At(x, y).fg); }
  Rgb8 ShownBg(int x, int y) const { return ShownRgb(At(x, y).bg); }

  std::vector<std::pair<int, int>> WrittenCells() const {
    std::vector<std::pair<int, int>> written;
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < cols_; ++x)
        if (At(x, y).writes > 0) written.emplace_back(x, y);
    return written;
  }

  // Shown for a colour still at the terminal's default: no renderer colour.
  static constexpr Rgb8 kDefaultColorMarker{1, 254, 1};

  std::array<Rgb8, 16> palette{};  // ANSI order
  int cursorX = 0, cursorY = 0;
  bool cursorVisible = true;
  int cups = 0, sgrs = 0, paletteSets = 0, linuxPaletteSets = 0;
  int rawControls = 0;
  bool linuxConsole = false;
  std::set<int> sgrParams;  // every SGR parameter ever received
  std::vector<std::string> errors;

 private:
  void Error(std::string what) { errors.push_back(std::move(what)); }

  // After ESC; returns the index past the sequence.
  size_t Escape(std::string_view s, size_t i) {
    if (i >= s.size()) {
      Error("ESC at the end of the output");
      return i;
    }
    if (s[i] == '[') return Csi(s, i + 1);
    if (s[i] == ']') return Osc(s, i + 1);
    Error(std::string("unexpected ESC ") + s[i]);
    return i + 1;
  }

  size_t Csi(std::string_view s, size_t i) {
    const size_t start = i;
    while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) < 0x40) ++i;
    if (i >= s.size()) {
      Error("unterminated CSI");
      return i;
    }
    const std::string params(s.substr(start, i - start));
    const char final = s[i];
    if (final == 'H') {
      Cup(params);
    } else if (final == 'm') {
      Sgr(params);
    } else if (params == "?25" && (final == 'h' || final == 'l')) {
      cursorVisible = final == 'h';
    } else {
      Error("unexpected CSI " + params + final);
    }
    return i + 1;
  }

  static std::vector<int> Numbers(const std::string& params) {
    std::vector<int> numbers;
    std::string current;
    for (char c : params + ';') {
      if (c == ';') {
        numbers.push_back(current.empty() ? 0 : std::stoi(current));
        current.clear();
      } else {
        current += c;
      }
    }
    return numbers;
  }

  void Cup(const std::string& params) {
    ++cups;
    auto n = Numbers(params);
    if (n.size() != 2 || n[0] < 1 || n[0] > rows_ || n[1] < 1 || n[1] > cols_) {
      Error("CUP " + params + " outside the screen");
      return;
    }
    cursorY = n[0] - 1;
    cursorX = n[1] - 1;
  }

  void Sgr(const std::string& params) {
    ++sgrs;
    auto n = Numbers(params);
    for (size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      sgrParams.insert(p);
      if (p == 0) {
        pen_fg_ = pen_bg_ = HeldColor{};
        bold_ = false;
        fgBase_ = -1;
      } else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
        HeldColor c{HeldColor::Kind::Direct,
                    Rgb8{static_cast<uint8_t>(n[k + 2]), static_cast<uint8_t>(n[k + 3]),
                         static_cast<uint8_t>(n[k + 4])},
                    0};
        (p == 38 ? pen_fg_ : pen_bg_) = c;
        if (p == 38) fgBase_ = -1;
        k += 4;
      } else if (linuxConsole && (p == 1 || p == 22)) {
        bold_ = p == 1;
        ConsoleForeground();
      } else if (p >= 30 && p <= 37) {
        pen_fg_ = {HeldColor::Kind::Indexed, {}, p - 30};
        fgBase_ = p - 30;
        if (linuxConsole) ConsoleForeground();
      } else if (p >= 90 && p <= 97) {
        pen_fg_ = {HeldColor::Kind::Indexed, {}, p - 90 + 8};
        fgBase_ = p - 90;
        if (linuxConsole) {
          bold_ = true;
          ConsoleForeground();
        }
      } else if (p >= 40 && p <= 47) {
        pen_bg_ = {HeldColor::Kind::Indexed, {}, p - 40};
      } else if (p >= 100 && p <= 107) {
        pen_bg_ = {HeldColor::Kind::Indexed, {}, p - 100 + (linuxConsole ? 0 : 8)};
      } else {
        Error("unexpected SGR " + params);
        return;
      }
    }
  }

  // The console draws an indexed foreground brighter while the intensity is on.
  void ConsoleForeground() {
    if (fgBase_ >= 0) pen_fg_ = {HeldColor::Kind::Indexed, {}, fgBase_ + (bold_ ? 8 : 0)};
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  static int HexByte(std::string_view s) { return Hex(s[0]) * 16 + Hex(s[1]); }

  size_t Osc(std::string_view s, size_t i) {
    if (i < s.size() && s[i] == 'P') {  // Linux console: P n rrggbb, no terminator
      if (i + 8 > s.size()) {
        Error("short ESC ] P");
        return s.size();
      }
      const std::string_view body = s.substr(i + 1, 7);
      for (char c : body)
        if (Hex(c) < 0) Error("bad hex in ESC ] P");
      palette[static_cast<size_t>(Hex(body[0]))] =
          Rgb8{static_cast<uint8_t>(HexByte(body.substr(1))),
               static_cast<uint8_t>(HexByte(body.substr(3))),
               static_cast<uint8_t>(HexByte(body.substr(5)))};
      ++linuxPaletteSets;
      return i + 8;
    }
    const size_t end = s.find("\x1b\\", i);
    if (end == std::string_view::npos) {
      Error("unterminated OSC");
      return s.size();
    }
    const std::string body(s.substr(i, end - i));
    int index = -1;
    int colourAt = 0;
    // The program writes two hex digits a channel: "rgb:RR/GG/BB".
    const std::string_view text =
        std::sscanf(body.c_str(), "4;%d;%n", &index, &colourAt) == 1 && colourAt > 0
            ? std::string_view(body).substr(static_cast<size_t>(colourAt), 12)
            : std::string_view();
    const auto color = text.size() == 12 && text[6] == '/' && text[9] == '/'
                           ? testing_support::ParseRgbText(text)
                           : std::nullopt;
    if (color && index >= 0 && index < 16) {
      palette[static_cast<size_t>(index)] = *color;
      ++paletteSets;
    } else {
      Error("unexpected OSC " + body);
    }
    return end + 2;
  }

  size_t Text(std::string_view s, size_t i) {
    const auto lead = static_cast<uint8_t>(s[i]);
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
      Error("bad UTF-8 lead byte");
      return i + 1;
    }
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) {
      const auto cont = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
      if ((cont & 0xC0) != 0x80) {
        Error("bad UTF-8 continuation");
        return i + 1;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    if (c >= 0x80 && c <= 0x9F) {
      ++rawControls;
      Error("C1 control in text");
    }
    if (cursorX >= cols_ || cursorY >= rows_) {
      Error("text outside the screen");
    } else {
      ShownCell& cell = cells_[static_cast<size_t>(cursorY * cols_ + cursorX)];
      cell.ch = c;
      cell.fg = pen_fg_;
      cell.bg = pen_bg_;
      ++cell.writes;
      if (cursorX < cols_ - 1) ++cursorX;  // autowrap off: the last column keeps the cursor
    }
    return i + static_cast<size_t>(length);
  }

  int cols_ = 0, rows_ = 0;
  std::vector<ShownCell> cells_;
  HeldColor pen_fg_, pen_bg_;
  int fgBase_ = -1;  // the 30..37 colour the foreground was last set to, or -1
  bool bold_ = false;
};

// Sixteen colours a test sets at will; they start as the standard VGA ones.
class FakeColors : public ColorResolver {
 public:
  Rgb8 Resolve(int vgaColor) const override { return rgb[static_cast<size_t>(vgaColor)]; }
  std::array<Rgb8, 16> rgb = {{{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00},
                               {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
                               {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55},
                               {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                               {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
                               {0xFF, 0xFF, 0xFF}}};
};

}  // namespace term::testing
