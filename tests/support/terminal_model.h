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
inline const char* NameOf(Taken kind) {
  switch (kind) {
    case Taken::CursorPosition: return "cursor position";
    case Taken::Sgr: return "SGR";
    case Taken::CursorShown: return "cursor shown or hidden";
    case Taken::OtherMode: return "mode";
    case Taken::Erase: return "erase";
    case Taken::DeviceQuery: return "device query";
    case Taken::PaletteSet: return "OSC 4 set";
    case Taken::PaletteQuery: return "OSC 4 query";
    case Taken::PaletteReset: return "OSC 104";
    case Taken::DynamicSet: return "OSC 10..19 set";
    case Taken::DynamicQuery: return "OSC 10..19 query";
    case Taken::DynamicReset: return "OSC 110..119";
    case Taken::ConsolePaletteSet: return "ESC ] P";
    case Taken::Passthrough: return "DCS";
    case Taken::ControlByte: return "control byte";
    case Taken::MalformedText: return "malformed UTF-8";
    case Taken::kCount: break;
  }
  return "?";
}

class TerminalModel {
 public:
  TerminalModel(int columns, int rows) { Resize(columns, rows); }

  void Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), ShownCell{});
  }

  void Feed(std::string_view bytes) {
    unfinished_.append(bytes);
    const std::string_view in(unfinished_);
    size_t i = 0;
    while (i < in.size()) {
      const size_t used = Step(in.substr(i));
      if (used == 0) break;
      i += used;
    }
    unfinished_.erase(0, i);
  }

  // The bytes of a sequence or glyph still waiting for its end.
  const std::string& Unfinished() const { return unfinished_; }

  // Every cell shows '?' in default colours, as after the terminal lost track.
  void Scramble() {
    for (auto& c : cells_) c = ShownCell{U'?', {}, {}, 0};
  }

  void ClearCounts() {
    for (auto& c : cells_) c.writes = 0;
    counts_.fill(0);
  }
  int Count(Taken what) const { return counts_[static_cast<size_t>(what)]; }

  const ShownCell& At(int x, int y) const { return cells_[Index(x, y)]; }

  // The RGB a colour shows, through the palette for an indexed one.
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
      for (int x = 0; x < columns_; ++x)
        if (At(x, y).writes > 0) written.emplace_back(x, y);
    return written;
  }

  // The cell's glyph as UTF-8.
  std::string Glyph(int x, int y) const {
    std::string text;
    AppendUtf8(At(x, y).ch, &text);
    return text;
  }
  // The row's text, one glyph per column, as UTF-8.
  std::string Row(int y) const {
    std::string text;
    for (int x = 0; x < columns_; ++x) AppendUtf8(At(x, y).ch, &text);
    return text;
  }
  // The column where `text` starts in row y, or -1.
  int ColumnOf(int y, std::string_view text) const {
    std::string row;
    std::vector<size_t> starts;  // each column's first byte in `row`
    for (int x = 0; x < columns_; ++x) {
      starts.push_back(row.size());
      AppendUtf8(At(x, y).ch, &row);
    }
    for (int x = 0; x < columns_; ++x)
      if (row.compare(starts[static_cast<size_t>(x)], text.size(), text) == 0) return x;
    return -1;
  }
  // Where `text` first shows, row by row: {column, row}, or {-1, -1}.
  std::pair<int, int> Find(std::string_view text) const {
    for (int y = 0; y < rows_; ++y)
      if (const int x = ColumnOf(y, text); x >= 0) return {x, y};
    return {-1, -1};
  }
  // The whole screen, one line per row, for failure messages.
  std::string Text() const {
    std::string text;
    for (int y = 0; y < rows_; ++y) text += Row(y) + "\n";
    return text;
  }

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
  void Error(std::string what) {
    if (errors.size() < kMaxErrors)
      errors.push_back(std::move(what));
    else
      ++uncountedErrors;
  }

  static void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += static_cast<char>(0xC0 | (c >> 6));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out += static_cast<char>(0xE0 | (c >> 12));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (c >> 18));
      *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Takes one unit (a sequence, a control byte, a glyph) from the front of
  // `in`; 0 while it is not complete.
  size_t Step(std::string_view in) {
    const auto b = static_cast<unsigned char>(in[0]);
    if (b == 0x1B) return Escape(in);
    if (b < 0x20 || b == 0x7F) {
      Took(Taken::ControlByte);
      if (b == '\r') cursorX = 0;
      if (b == '\n') cursorY = std::min(cursorY + 1, rows_ - 1);
      if (b == '\b') cursorX = std::max(cursorX - 1, 0);
      if (b == '\t') cursorX = std::min((cursorX / 8 + 1) * 8, columns_ - 1);
      return 1;
    }
    return Text(in);
  }

  size_t Escape(std::string_view in) {
    if (in.size() < 2) return 0;
    switch (in[1]) {
      case '[': return Csi(in);
      case ']': return Osc(in);
      case 'P': return Dcs(in);
      default: break;
    }
    Error("unexpected ESC " + term::VisibleText(in.substr(1, 1)));
    return 2;
  }

  size_t Csi(std::string_view in) {
    size_t j = 2;
    while (j < in.size() && static_cast<unsigned char>(in[j]) >= 0x20 && static_cast<unsigned char>(in[j]) < 0x40) ++j;
    if (j == in.size()) return 0;
    const std::string_view params = in.substr(2, j - 2);
    const auto final = static_cast<unsigned char>(in[j]);
    if (final < 0x40 || final > 0x7E) {
      Error("CSI " + term::VisibleText(params) + " cut short");
      return j;
    }
    if (!params.empty() && params[0] == '?') {
      PrivateMode(params.substr(1), static_cast<char>(final));
      return j + 1;
    }
    const std::optional<std::vector<int>> numbers = Numbers(params);
    if (!numbers) {
      Error("unexpected CSI " + term::VisibleText(in.substr(2, j - 1)));
      return j + 1;
    }
    switch (final) {
      case 'H':
      case 'f': CursorPosition(*numbers, params); break;
      case 'm': Sgr(*numbers, params); break;
      case 'J':
      case 'K': Erase(numbers->front(), static_cast<char>(final)); break;
      case 'c':
        if (numbers->size() > 1 || numbers->front() != 0)
          Error("unexpected CSI " + term::VisibleText(in.substr(2, j - 1)));
        else
          Query({TerminalQuery::Kind::DeviceAttributes, 0, {}});
        break;
      case 'n': Query({TerminalQuery::Kind::DeviceStatus, numbers->front(), {}}); break;
      default: Error("unexpected CSI " + term::VisibleText(in.substr(2, j - 1)));
    }
    return j + 1;
  }

  // The numbers of a parameter string: an empty one is 0; nothing for
  // anything but digits and ';'.
  static std::optional<std::vector<int>> Numbers(std::string_view params) {
    std::vector<int> numbers{0};
    for (char c : params) {
      if (c == ';') {
        numbers.push_back(0);
      } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
        numbers.back() = numbers.back() * 10 + (c - '0');
      } else {
        return std::nullopt;
      }
    }
    return numbers;
  }

  void Query(TerminalQuery query) {
    Took(Taken::DeviceQuery);
    queries.push_back(std::move(query));
  }

  void PrivateMode(std::string_view params, char final) {
    if (final == 'p' && !params.empty() && params.back() == '$') {
      const std::optional<std::vector<int>> mode = Numbers(params.substr(0, params.size() - 1));
      if (mode && mode->size() == 1)
        Query({TerminalQuery::Kind::Mode, mode->front(), {}});
      else
        Error("unexpected CSI ?" + term::VisibleText(params) + final);
      return;
    }
    const std::optional<std::vector<int>> numbers = Numbers(params);
    if (!numbers || (final != 'h' && final != 'l')) {
      Error("unexpected CSI ?" + term::VisibleText(params) + final);
      return;
    }
    for (int mode : *numbers) {
      if (mode == 25) {
        Took(Taken::CursorShown);
        cursorVisible = final == 'h';
      } else {
        Took(Taken::OtherMode);
      }
    }
  }

  // Out of the screen the cursor stops at its edge, as a terminal's does.
  void CursorPosition(const std::vector<int>& n, std::string_view params) {
    Took(Taken::CursorPosition);
    const int row = std::max(n[0], 1), column = std::max(n.size() > 1 ? n[1] : 1, 1);
    if (n.size() > 2 || row > rows_ || column > columns_) Error("CUP " + std::string(params) + " outside the screen");
    cursorY = std::min(row, rows_) - 1;
    cursorX = std::min(column, columns_) - 1;
  }

  void Erase(int how, char final) {
    Took(Taken::Erase);
    const ShownCell blank{U' ', {}, pen_bg_, 0};
    if (final == 'J' && how == 2) {
      std::fill(cells_.begin(), cells_.end(), blank);
    } else if (final == 'K' && how == 0 && cursorY < rows_) {
      for (int x = cursorX; x < columns_; ++x) cells_[Index(x, cursorY)] = blank;
    } else {
      Error("unexpected erase " + std::to_string(how) + final);
    }
  }

  void Sgr(const std::vector<int>& n, std::string_view params) {
    Took(Taken::Sgr);
    for (size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      sgrParams.insert(p);
      if (p == 0) {
        pen_fg_ = pen_bg_ = HeldColor{};
        bold_ = false;
        fgBase_ = -1;
      } else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
        const HeldColor c{
            HeldColor::Kind::Direct,
            Rgb8{static_cast<uint8_t>(n[k + 2]), static_cast<uint8_t>(n[k + 3]), static_cast<uint8_t>(n[k + 4])}, 0};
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
        Error("unexpected SGR " + std::string(params));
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

  // ESC ] P n rrggbb: seven hex digits, no terminator.
  size_t ConsolePalette(std::string_view in) {
    if (in.size() < 10) return 0;
    int digits[7];
    for (size_t k = 0; k < 7; ++k) {
      digits[k] = Hex(in[3 + k]);
      if (digits[k] < 0) {
        Error("bad hex in ESC ] P " + term::VisibleText(in.substr(3, 7)));
        return 3 + k;
      }
    }
    palette[static_cast<size_t>(digits[0])] =
        Rgb8{static_cast<uint8_t>(digits[1] * 16 + digits[2]), static_cast<uint8_t>(digits[3] * 16 + digits[4]),
             static_cast<uint8_t>(digits[5] * 16 + digits[6])};
    Took(Taken::ConsolePaletteSet);
    return 10;
  }

  // The end of a string sequence whose body starts at `from`: the index of
  // its BEL (when `bel` ends it) or of the ESC of its ESC \; npos while
  // incomplete. *length gets the terminator's length, 0 where another
  // sequence cuts it short.
  static size_t StringEnd(std::string_view in, size_t from, bool bel, size_t* length) {
    for (size_t j = from; j < in.size(); ++j) {
      if (bel && in[j] == '\x07') {
        *length = 1;
        return j;
      }
      if (in[j] == '\x1b') {
        if (j + 1 >= in.size()) return std::string_view::npos;
        *length = in[j + 1] == '\\' ? 2 : 0;
        return j;
      }
    }
    return std::string_view::npos;
  }

  static std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
      const size_t at = text.find(separator);
      parts.push_back(text.substr(0, at));
      if (at == std::string_view::npos) return parts;
      text.remove_prefix(at + 1);
    }
  }

  static std::optional<int> EntryIndex(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  }

  size_t Osc(std::string_view in) {
    if (in.size() > 2 && in[2] == 'P') return ConsolePalette(in);
    size_t terminator = 0;
    const size_t end = StringEnd(in, 2, true, &terminator);
    if (end == std::string_view::npos) return 0;
    const std::string_view body = in.substr(2, end - 2);
    if (terminator == 0) {
      Error("OSC " + term::VisibleText(body) + " cut short");
      return end;  // the sequence that cut it comes next
    }
    const std::vector<std::string_view> parts = SplitOn(body, ';');
    if (parts[0] == "4") {
      for (size_t k = 1; k + 1 < parts.size(); k += 2) SetEntry(parts[k], parts[k + 1], in.substr(end, terminator));
      if (parts.size() % 2 == 0) Error("OSC 4 entry " + term::VisibleText(parts.back()) + " without a colour");
    } else if (parts[0] == "104") {
      ResetEntries(parts);
    } else if (const std::optional<int> n = DynamicNumber(parts[0])) {
      // As xterm: each further colour is for the next number.
      for (size_t k = 1; k < parts.size(); ++k)
        SetDynamic(*n + static_cast<int>(k) - 1, parts[k], in.substr(end, terminator));
    } else if (const std::optional<int> r = EntryIndex(parts[0]); r && *r >= 110 && *r <= 119 && parts.size() == 1) {
      Took(Taken::DynamicReset);
      dynamicChanges.push_back({DynamicChange::Kind::Reset, *r - 100, {}});
    } else {
      Error("unexpected OSC " + term::VisibleText(body));
    }
    return end + terminator;
  }

  void SetEntry(std::string_view indexText, std::string_view colour, std::string_view terminator) {
    const std::optional<int> index = EntryIndex(indexText);
    if (!index) {
      Error("OSC 4 entry " + term::VisibleText(indexText));
      return;
    }
    if (colour == "?") {
      Took(Taken::PaletteQuery);
      queries.push_back({TerminalQuery::Kind::PaletteEntry, *index, std::string(terminator)});
      return;
    }
    Took(Taken::PaletteSet);
    paletteChanges.push_back({PaletteChange::Kind::Set, *index, std::string(colour)});
    const std::optional<Rgb8> rgb = ParseRgbText(colour);
    if (*index > 15 || !rgb) {
      Error("OSC 4 entry " + std::to_string(*index) + " set to " + term::VisibleText(colour));
      return;
    }
    palette[static_cast<size_t>(*index)] = *rgb;
  }

  // 10 .. 19, the numbers of xterm's dynamic colours.
  static std::optional<int> DynamicNumber(std::string_view text) {
    const std::optional<int> n = EntryIndex(text);
    if (!n || *n < 10 || *n > 19) return std::nullopt;
    return n;
  }

  void SetDynamic(int number, std::string_view colour, std::string_view terminator) {
    if (colour == "?") {
      Took(Taken::DynamicQuery);
      queries.push_back({TerminalQuery::Kind::DynamicColor, number, std::string(terminator)});
      return;
    }
    Took(Taken::DynamicSet);
    dynamicChanges.push_back({DynamicChange::Kind::Set, number, std::string(colour)});
    if (number > 19 || !ParseRgbText(colour))
      Error("OSC " + std::to_string(number) + " set to " + term::VisibleText(colour));
  }

  void ResetEntries(const std::vector<std::string_view>& parts) {
    Took(Taken::PaletteReset);
    if (parts.size() == 1) {
      paletteChanges.push_back({PaletteChange::Kind::ResetAll, -1, {}});
      palette.fill(kDefaultColorMarker);
      return;
    }
    for (size_t k = 1; k < parts.size(); ++k) {
      const std::optional<int> index = EntryIndex(parts[k]);
      if (!index) {
        Error("OSC 104 entry " + term::VisibleText(parts[k]));
        continue;
      }
      paletteChanges.push_back({PaletteChange::Kind::Reset, *index, {}});
      if (*index <= 15) palette[static_cast<size_t>(*index)] = kDefaultColorMarker;
    }
  }

  // GNU screen hands a DCS's body to the terminal it runs in, which takes
  // it as it would from the program.
  size_t Dcs(std::string_view in) {
    size_t end = 2, terminator = 0;
    for (;;) {
      end = StringEnd(in, end, false, &terminator);
      if (end == std::string_view::npos) return 0;
      if (terminator == 2) break;
      end += 1;  // an ESC of the passed sequence
    }
    std::string_view body = in.substr(2, end - 2);
    if (body.empty() || body[0] != '\x1b') {
      Error("unexpected DCS " + term::VisibleText(body));
      return end + terminator;
    }
    Took(Taken::Passthrough);
    while (!body.empty()) {
      const size_t used = Step(body);
      if (used == 0) {
        Error("unfinished " + term::VisibleText(body) + " in a DCS");
        break;
      }
      body.remove_prefix(used);
    }
    return end + terminator;
  }

  // One UTF-8 glyph; a malformed one shows as U+FFFD and takes one byte.
  size_t Text(std::string_view in) {
    const auto lead = static_cast<unsigned char>(in[0]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF8 ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length > in.size()) return 0;
    std::optional<char32_t> decoded;
    if (length == 1) {
      decoded = lead;
    } else if (length > 1) {
      decoded = lead & (0x3F >> (length - 1));
      for (size_t k = 1; k < length && decoded; ++k) {
        const auto cont = static_cast<unsigned char>(in[k]);
        if ((cont & 0xC0) == 0x80)
          decoded = (*decoded << 6) | (cont & 0x3F);
        else
          decoded.reset();
      }
    }
    if (!decoded) Took(Taken::MalformedText);
    const char32_t c = decoded.value_or(U'\uFFFD');
    const size_t used = decoded ? length : 1;
    if (c >= 0x80 && c <= 0x9F) Took(Taken::ControlByte);
    if (cursorX >= columns_ || cursorY >= rows_) {
      Error("text outside the screen");
    } else {
      ShownCell& cell = cells_[Index(cursorX, cursorY)];
      cell.ch = c;
      cell.fg = pen_fg_;
      cell.bg = pen_bg_;
      ++cell.writes;
      if (cursorX < columns_ - 1) ++cursorX;
    }
    return used;
  }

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
inline std::vector<PaletteChange> ParsePaletteChanges(std::string_view bytes) {
  TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  return terminal.paletteChanges;
}

// Every dynamic colour set and reset in what a program wrote, in order;
// queries left out.
inline std::vector<DynamicChange> ParseDynamicChanges(std::string_view bytes) {
  TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  return terminal.dynamicChanges;
}

// A terminal's dynamic colours by OSC number (10 foreground, 11
// background, 12 cursor, 17 selection background, 19 selection foreground):
// the colour text it reports; none for a colour it does not report.
using DynamicColours = std::map<int, std::string>;

// The dynamic colours of a terminal that started with `start`, its
// defaults, after the changes in `bytes`: a reset goes back to the default.
inline DynamicColours DynamicAfter(const DynamicColours& start, std::string_view bytes) {
  DynamicColours now = start;
  for (const DynamicChange& c : ParseDynamicChanges(bytes)) {
    if (c.kind == DynamicChange::Kind::Set) {
      now[c.number] = c.text;
    } else if (const auto at = start.find(c.number); at != start.end()) {
      now[c.number] = at->second;
    } else {
      now.erase(c.number);
    }
  }
  return now;
}

}  // namespace testing_support
