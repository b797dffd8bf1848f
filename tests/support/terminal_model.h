// What a terminal makes of a program's output bytes, for tests: the grid of
// cells (glyph, foreground and background as held), the cursor and whether
// it shows, the questions asked of the terminal, the palette as set by OSC 4 / OSC 104 and the Linux console's ESC
// ] P, with every palette change logged in order, and the dynamic colours (OSC 10, 11, 12, 17, 19 and their resets
// 110 ... 119), logged likewise. Autowrap is off, as the program sets it: writing the last column
// leaves the cursor there.
//
// By default SGR follows xterm. With `linuxConsole` set it follows the
// console: 1 and 22 set and clear the intensity, 90..97 mean 1 + 30..37 and
// leave the intensity on, 100..107 are the dark backgrounds 40..47.
//
// A sequence the model does not know, or finds malformed, is listed in
// `errors` and skipped as a terminal would, and so is a cursor move or text
// outside the screen; what it took is counted by kind (control bytes and
// malformed text too), so a test can hold a program to a smaller
// vocabulary. An unfinished tail waits for the next Feed (see Unfinished).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/rgb_text.h"
#include "terminal/visible_text.h"

namespace testing_support {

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
  int writes = 0;  // since the last ClearCounts
};

// One palette change: OSC 4 ; n ; text, OSC 104 ; n, or OSC 104 alone for
// the whole table.
struct PaletteChange {
  enum class Kind { Set, Reset, ResetAll };
  Kind kind;
  int index = -1;
  std::string text;
};

// One change of a dynamic colour: OSC n ; text, or OSC 100+n to reset it.
struct DynamicChange {
  enum class Kind { Set, Reset };
  Kind kind;
  int number = 0;  // 10, 11, 12, 17 or 19
  std::string text;
};

// A question the program asked the terminal, with what an answer needs.
struct TerminalQuery {
  enum class Kind {
    PaletteEntry,      // OSC 4 ; n ; ?
    DynamicColor,      // OSC n ; ? for n of 10 .. 19
    DeviceAttributes,  // CSI c, CSI 0 c
    DeviceStatus,      // CSI n n
    Mode,              // CSI ? n $ p
  } kind;
  int number = 0;          // the entry, the colour, the report or the mode asked about
  std::string terminator;  // an OSC query's: BEL or ESC \ (an answer ends the same)
};

// The kinds of thing the model takes, as counted.
enum class Taken {
  CursorPosition,     // CSI row ; column H
  Sgr,                // CSI ... m
  CursorShown,        // CSI ? 25 h / l
  OtherMode,          // any other CSI ? n h / l
  Erase,              // CSI 2 J, CSI K
  DeviceQuery,        // CSI c, CSI n, CSI ? n $ p
  PaletteSet,         // one entry of an OSC 4
  PaletteQuery,       // one "?" entry of an OSC 4
  PaletteReset,       // OSC 104, whole or in part
  DynamicSet,         // OSC 10 .. 19 with a colour
  DynamicQuery,       // OSC 10 .. 19 with "?"
  DynamicReset,       // OSC 110 .. 119
  ConsolePaletteSet,  // ESC ] P n rrggbb
  Passthrough,        // DCS ... ST, as GNU screen passes it on
  ControlByte,        // C0 or C1 control outside a sequence (CR, LF, BS and TAB act too)
  MalformedText,      // a byte of no UTF-8 glyph, shown as U+FFFD
  kCount
};

// For failure messages.
const char* NameOf(Taken kind);

class TerminalModel {
 public:
  TerminalModel(int columns, int rows) { Resize(columns, rows); }

  void Resize(int columns, int rows);

  void Feed(std::string_view bytes);

  // The bytes of a sequence or glyph still waiting for its end.
  const std::string& Unfinished() const { return unfinished_; }

  // Every cell shows '?' in default colours, as after the terminal lost track.
  void Scramble();

  void ClearCounts();
  int Count(Taken what) const { return counts_[static_cast<size_t>(what)]; }

  const ShownCell& At(int x, int y) const { return cells_[Index(x, y)]; }

  // The RGB a colour shows, through the palette for an indexed one.
  Rgb8 ShownRgb(const HeldColor& c) const;
  Rgb8 ShownFg(int x, int y) const { return ShownRgb(At(x, y).fg); }
  Rgb8 ShownBg(int x, int y) const { return ShownRgb(At(x, y).bg); }

  std::vector<std::pair<int, int>> WrittenCells() const;

  // The cell's glyph as UTF-8.
  std::string Glyph(int x, int y) const;
  // The row's text, one glyph per column, as UTF-8.
  std::string Row(int y) const;
  // The column where `text` starts in row y, or -1.
  int ColumnOf(int y, std::string_view text) const;
  // Where `text` first shows, row by row: {column, row}, or {-1, -1}.
  std::pair<int, int> Find(std::string_view text) const;
  // The whole screen, one line per row, for failure messages.
  std::string Text() const;

  // Shown for a colour still at the terminal's default: no program colour.
  static constexpr Rgb8 kDefaultColorMarker{1, 254, 1};

  std::array<Rgb8, 16> palette{};             // ANSI order
  std::vector<PaletteChange> paletteChanges;  // every OSC 4 set and OSC 104, in order
  std::vector<DynamicChange> dynamicChanges;  // every OSC 10 .. 19 set and OSC 110 .. 119, in order
  int cursorX = 0, cursorY = 0;
  bool cursorVisible = true;
  bool linuxConsole = false;
  std::set<int> sgrParams;             // every SGR parameter ever taken
  std::vector<TerminalQuery> queries;  // in order
  // The first kMaxErrors of what the model did not know or found
  // malformed; the rest are only counted, so a long run stays small.
  static constexpr size_t kMaxErrors = 100;
  std::vector<std::string> errors;
  int uncountedErrors = 0;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
  }
  void Took(Taken what) { ++counts_[static_cast<size_t>(what)]; }
  void Error(std::string what);

  static void AppendUtf8(char32_t c, std::string* out);

  // Takes one unit (a sequence, a control byte, a glyph) from the front of
  // `in`; 0 while it is not complete.
  size_t Step(std::string_view in);

  size_t Escape(std::string_view in);

  size_t Csi(std::string_view in);

  // The numbers of a parameter string: an empty one is 0; nothing for
  // anything but digits and ';'.
  static std::optional<std::vector<int>> Numbers(std::string_view params);

  void Query(TerminalQuery query);

  void PrivateMode(std::string_view params, char final);

  // Out of the screen the cursor stops at its edge, as a terminal's does.
  void CursorPosition(const std::vector<int>& n, std::string_view params);

  void Erase(int how, char final);

  void Sgr(const std::vector<int>& n, std::string_view params);

  // The console draws an indexed foreground brighter while the intensity is on.
  void ConsoleForeground();

  static int Hex(char c);

  // ESC ] P n rrggbb: seven hex digits, no terminator.
  size_t ConsolePalette(std::string_view in);

  // The end of a string sequence whose body starts at `from`: the index of
  // its BEL (when `bel` ends it) or of the ESC of its ESC \; npos while
  // incomplete. *length gets the terminator's length, 0 where another
  // sequence cuts it short.
  static size_t StringEnd(std::string_view in, size_t from, bool bel, size_t* length);

  static std::vector<std::string_view> SplitOn(std::string_view text, char separator);

  static std::optional<int> EntryIndex(std::string_view text);

  size_t Osc(std::string_view in);

  void SetEntry(std::string_view indexText, std::string_view colour, std::string_view terminator);

  // 10 .. 19, the numbers of xterm's dynamic colours.
  static std::optional<int> DynamicNumber(std::string_view text);

  void SetDynamic(int number, std::string_view colour, std::string_view terminator);

  void ResetEntries(const std::vector<std::string_view>& parts);

  // GNU screen hands a DCS's body to the terminal it runs in, which takes
  // it as it would from the program.
  size_t Dcs(std::string_view in);

  // One UTF-8 glyph; a malformed one shows as U+FFFD and takes one byte.
  size_t Text(std::string_view in);

  int columns_ = 0, rows_ = 0;
  std::vector<ShownCell> cells_;
  std::array<int, static_cast<size_t>(Taken::kCount)> counts_{};
  HeldColor pen_fg_, pen_bg_;
  int fgBase_ = -1;  // the 30..37 colour the foreground was last set to, or -1
  bool bold_ = false;
  std::string unfinished_;
};

// Every palette set and reset in what a program wrote, in order. Queries
// (a "?" in place of the colour) are not changes and are left out.
std::vector<PaletteChange> ParsePaletteChanges(std::string_view bytes);

// Every dynamic colour set and reset in what a program wrote, in order;
// queries left out.
std::vector<DynamicChange> ParseDynamicChanges(std::string_view bytes);

// A terminal's dynamic colours by OSC number (10 foreground, 11
// background, 12 cursor, 17 selection background, 19 selection foreground):
// the colour text it reports; none for a colour it does not report.
using DynamicColours = std::map<int, std::string>;

// The dynamic colours of a terminal that started with `start`, its
// defaults, after the changes in `bytes`: a reset goes back to the default.
DynamicColours DynamicAfter(const DynamicColours& start, std::string_view bytes);

}  // namespace testing_support
