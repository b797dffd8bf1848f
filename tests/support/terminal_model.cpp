/*
 * Turns a program's terminal output into a grid of coloured cells, a palette, lists of queries and
 * colour changes, and a list of errors. Feed hands the buffered bytes to Step, which passes each
 * unit to the escape parsers or to Text. Each parser returns the bytes it used, or 0, with nothing
 * changed, when its unit is incomplete and must wait for the next Feed. All of them share the
 * cursor, the pen and the palette, so the order of the bytes matters. Sequences the model does not
 * know are recorded as errors instead of being skipped.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/rgb_text.h"
#include "terminal/visible_text.h"

namespace testing_support {

// There is no default label, so compilers that warn about unhandled enumerators point here when a
// kind is added.
const char* NameOf(Taken kind) {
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

// Discards the old contents and leaves the cursor where it was. After a shrink it can lie outside
// the grid, which is why Text and Erase check it.
void TerminalModel::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), ShownCell{});
}

// A sequence may be split between calls: "ESC [ 3" stays in the buffer, and "1m" in the next call
// completes it. The tail is parsed again from its first byte, so a parser must change no state
// before it returns 0.
void TerminalModel::Feed(std::string_view bytes) {
  unfinished_.append(bytes);
  const std::string_view in(unfinished_);
  size_t i = 0;
  while (i < in.size()) {
    const size_t used = Step(in.substr(i));
    if (used == 0) break;
    i += used;
  }
  // `in` views this buffer, so the used bytes can go only after the loop.
  unfinished_.erase(0, i);
}

// Covers the screen with '?' but keeps cursor, pen and palette, so that whatever is not repainted
// afterwards stands out.
void TerminalModel::Scramble() {
  for (auto& c : cells_) c = ShownCell{U'?', {}, {}, 0};
}

void TerminalModel::ClearCounts() {
  for (auto& c : cells_) c.writes = 0;
  counts_.fill(0);
}

// An indexed colour is looked up at the time of the call, so a palette change also recolours cells
// written before it. The default colour has no known value and gives a marker.
Rgb8 TerminalModel::ShownRgb(const HeldColor& c) const {
  switch (c.kind) {
    case HeldColor::Kind::Direct: return c.rgb;
    case HeldColor::Kind::Indexed: return palette[static_cast<size_t>(c.index)];
    case HeldColor::Kind::Default: break;
  }
  return kDefaultColorMarker;
}

// Lists {column, row} pairs, top row first. Erasing a cell sets its count back to 0, so a cell
// written and then erased is not listed.
std::vector<std::pair<int, int>> TerminalModel::WrittenCells() const {
  std::vector<std::pair<int, int>> written;
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < columns_; ++x)
      if (At(x, y).writes > 0) written.emplace_back(x, y);
  return written;
}

std::string TerminalModel::Glyph(int x, int y) const {
  std::string text;
  AppendUtf8(At(x, y).ch, &text);
  return text;
}

std::string TerminalModel::Row(int y) const {
  std::string text;
  for (int x = 0; x < columns_; ++x) AppendUtf8(At(x, y).ch, &text);
  return text;
}

// Glyphs take one to four bytes, so byte offsets are not columns. With "é|x" in the row, the
// starts are 0, 2 and 3, and a search for "x" gives column 2. A match cannot run on into the next
// row.
int TerminalModel::ColumnOf(int y, std::string_view text) const {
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

std::pair<int, int> TerminalModel::Find(std::string_view text) const {
  for (int y = 0; y < rows_; ++y)
    if (const int x = ColumnOf(y, text); x >= 0) return {x, y};
  return {-1, -1};
}

std::string TerminalModel::Text() const {
  std::string text;
  for (int y = 0; y < rows_; ++y) text += Row(y) + "\n";
  return text;
}

// The list is capped so that a long bad stream cannot flood it; the total is errors.size() plus
// uncountedErrors.
void TerminalModel::Error(std::string what) {
  if (errors.size() < kMaxErrors)
    errors.push_back(std::move(what));
  else
    ++uncountedErrors;
}

// U+2500, for example, takes the three-byte branch and becomes E2 94 80.
void TerminalModel::AppendUtf8(char32_t c, std::string* out) {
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

// Takes one unit from the front of `in`, which must not be empty. Dcs calls it too, for the
// sequences it carries.
size_t TerminalModel::Step(std::string_view in) {
  const auto b = static_cast<unsigned char>(in[0]);
  if (b == 0x1B) return Escape(in);
  if (b < 0x20 || b == 0x7F) {
    Took(Taken::ControlByte);
    if (b == '\r') cursorX = 0;
    // The model does not scroll: a newline on the last row leaves cursor and text in place.
    if (b == '\n') cursorY = std::min(cursorY + 1, rows_ - 1);
    if (b == '\b') cursorX = std::max(cursorX - 1, 0);
    // Tab stops are 8 columns apart: column 3 goes to 8, and column 8 to 16. No cells are written
    // on the way.
    if (b == '\t') cursorX = std::min((cursorX / 8 + 1) * 8, columns_ - 1);
    return 1;
  }
  return Text(in);
}

size_t TerminalModel::Escape(std::string_view in) {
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

// For "ESC [ 12;40H" the scan stops at j = 7, the parameters are "12;40" and 8 bytes are used.
size_t TerminalModel::Csi(std::string_view in) {
  size_t j = 2;
  while (j < in.size() && static_cast<unsigned char>(in[j]) >= 0x20 && static_cast<unsigned char>(in[j]) < 0x40) ++j;
  if (j == in.size()) return 0;
  const std::string_view params = in.substr(2, j - 2);
  const auto final = static_cast<unsigned char>(in[j]);
  // The interrupting byte, perhaps the ESC of a new sequence, is not consumed, so Step sees it
  // next.
  if (final < 0x40 || final > 0x7E) {
    Error("CSI " + term::VisibleText(params) + " cut short");
    return j;
  }
  // This must come before Numbers, which refuses the '?'.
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

// A missing number reads as 0: "" gives {0} and "5;" gives {5, 0}, so callers can rely on a first
// element. The bound is tested before multiplying, which keeps values at 999999 or less and the
// int from overflowing.
std::optional<std::vector<int>> TerminalModel::Numbers(std::string_view params) {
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

void TerminalModel::Query(TerminalQuery query) {
  Took(Taken::DeviceQuery);
  queries.push_back(std::move(query));
}

void TerminalModel::PrivateMode(std::string_view params, char final) {
  // A mode request: "CSI ? 25 $ p" asks for the state of mode 25 and changes nothing.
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
  // One sequence can name several modes: "?25;7l" hides the cursor and also counts one OtherMode.
  for (int mode : *numbers) {
    if (mode == 25) {
      Took(Taken::CursorShown);
      cursorVisible = final == 'h';
    } else {
      Took(Taken::OtherMode);
    }
  }
}

// Positions count from 1, and 0 or a missing number means 1. On 25 rows, "30;5" is reported and
// still moves the cursor, clamped to y = 24, x = 4.
void TerminalModel::CursorPosition(const std::vector<int>& n, std::string_view params) {
  Took(Taken::CursorPosition);
  const int row = std::max(n[0], 1), column = std::max(n.size() > 1 ? n[1] : 1, 1);
  if (n.size() > 2 || row > rows_ || column > columns_) Error("CUP " + std::string(params) + " outside the screen");
  cursorY = std::min(row, rows_) - 1;
  cursorX = std::min(column, columns_) - 1;
}

void TerminalModel::Erase(int how, char final) {
  Took(Taken::Erase);
  // Erased cells take the pen's current background, not the default one.
  const ShownCell blank{U' ', {}, pen_bg_, 0};
  if (final == 'J' && how == 2) {
    std::fill(cells_.begin(), cells_.end(), blank);
  } else if (final == 'K' && how == 0 && cursorY < rows_) {
    for (int x = cursorX; x < columns_; ++x) cells_[Index(x, cursorY)] = blank;
  } else {
    Error("unexpected erase " + std::to_string(how) + final);
  }
}

// The pen keeps its state between calls, and parameters apply from left to right. An empty list
// arrives as a single 0 and resets the pen.
void TerminalModel::Sgr(const std::vector<int>& n, std::string_view params) {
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
      // A direct colour has no base index, so a later bold on the console must leave it alone.
      if (p == 38) fgBase_ = -1;
      // Skips the four parameters just used; the loop's own step passes the 38 or 48.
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
        // The console makes bright colours through bold, so it outlasts this colour: 91 and then
        // 32 gives index 10, until 22 or 0 clears it.
        bold_ = true;
        ConsoleForeground();
      }
    } else if (p >= 40 && p <= 47) {
      pen_bg_ = {HeldColor::Kind::Indexed, {}, p - 40};
    } else if (p >= 100 && p <= 107) {
      // The console has no bright backgrounds: 104 gives entry 4 there and entry 12 elsewhere.
      pen_bg_ = {HeldColor::Kind::Indexed, {}, p - 100 + (linuxConsole ? 0 : 8)};
    } else {
      Error("unexpected SGR " + std::string(params));
      // What came before the unknown parameter stays applied; the rest is dropped.
      return;
    }
  }
}

void TerminalModel::ConsoleForeground() {
  if (fgBase_ >= 0) pen_fg_ = {HeldColor::Kind::Indexed, {}, fgBase_ + (bold_ ? 8 : 0)};
}

int TerminalModel::Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// This form has a fixed length of ten bytes and no terminator: "ESC ] P1aa5500" sets entry 1 to
// aa5500.
size_t TerminalModel::ConsolePalette(std::string_view in) {
  if (in.size() < 10) return 0;
  int digits[7];
  for (size_t k = 0; k < 7; ++k) {
    digits[k] = Hex(in[3 + k]);
    if (digits[k] < 0) {
      Error("bad hex in ESC ] P " + term::VisibleText(in.substr(3, 7)));
      // Stops before the bad digit, which is then parsed as a unit of its own.
      return 3 + k;
    }
  }
  palette[static_cast<size_t>(digits[0])] =
      Rgb8{static_cast<uint8_t>(digits[1] * 16 + digits[2]), static_cast<uint8_t>(digits[3] * 16 + digits[4]),
           static_cast<uint8_t>(digits[5] * 16 + digits[6])};
  Took(Taken::ConsolePaletteSet);
  return 10;
}

// Returns where the string ends and sets *length to the terminator's size: 1 for BEL, 2 for ESC \,
// 0 when another escape cuts in. A final ESC gives npos, since the byte after it decides.
size_t TerminalModel::StringEnd(std::string_view in, size_t from, bool bel, size_t* length) {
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

// The parts are views into `text`, and there is at least one even when it is empty.
std::vector<std::string_view> TerminalModel::SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Three digits at most, so the result is 0 to 999; callers check the range they need.
std::optional<int> TerminalModel::EntryIndex(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

size_t TerminalModel::Osc(std::string_view in) {
  // Tested first because StringEnd would look for a terminator that this form lacks.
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
    // Entries come in pairs, so a complete list has an odd number of parts, counting the "4".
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
    // 110 to 119 reset 10 to 19, so 111 is recorded as 11.
    dynamicChanges.push_back({DynamicChange::Kind::Reset, *r - 100, {}});
  } else {
    Error("unexpected OSC " + term::VisibleText(body));
  }
  return end + terminator;
}

void TerminalModel::SetEntry(std::string_view indexText, std::string_view colour, std::string_view terminator) {
  const std::optional<int> index = EntryIndex(indexText);
  if (!index) {
    Error("OSC 4 entry " + term::VisibleText(indexText));
    return;
  }
  if (colour == "?") {
    Took(Taken::PaletteQuery);
    // The terminator is kept because xterm ends its reply with the one the query used.
    queries.push_back({TerminalQuery::Kind::PaletteEntry, *index, std::string(terminator)});
    return;
  }
  Took(Taken::PaletteSet);
  // Recorded before the checks, so the list also holds changes that are then reported as errors.
  // Only entries 0 to 15 with a readable colour reach the palette.
  paletteChanges.push_back({PaletteChange::Kind::Set, *index, std::string(colour)});
  const std::optional<Rgb8> rgb = ParseRgbText(colour);
  if (*index > 15 || !rgb) {
    Error("OSC 4 entry " + std::to_string(*index) + " set to " + term::VisibleText(colour));
    return;
  }
  palette[static_cast<size_t>(*index)] = *rgb;
}

std::optional<int> TerminalModel::DynamicNumber(std::string_view text) {
  const std::optional<int> n = EntryIndex(text);
  if (!n || *n < 10 || *n > 19) return std::nullopt;
  return n;
}

// The number can pass 19 when a list runs on: the second colour of an OSC 19 arrives as 20, and
// setting it is an error.
void TerminalModel::SetDynamic(int number, std::string_view colour, std::string_view terminator) {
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

void TerminalModel::ResetEntries(const std::vector<std::string_view>& parts) {
  Took(Taken::PaletteReset);
  if (parts.size() == 1) {
    paletteChanges.push_back({PaletteChange::Kind::ResetAll, -1, {}});
    // The terminal's own colours are unknown here, so reset entries get the marker.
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

size_t TerminalModel::Dcs(std::string_view in) {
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
    // The DCS is already closed, so no later Feed could complete this.
    if (used == 0) {
      Error("unfinished " + term::VisibleText(body) + " in a DCS");
      break;
    }
    body.remove_prefix(used);
  }
  return end + terminator;
}

// Decodes one UTF-8 glyph into one cell. A length of 0 marks a byte that cannot start a glyph.
size_t TerminalModel::Text(std::string_view in) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length > in.size()) return 0;
  std::optional<char32_t> decoded;
  if (length == 1) {
    decoded = lead;
  } else if (length > 1) {
    // Keeps the payload bits of the lead byte: for E2 the mask is 0x0F and leaves 2, and the bytes
    // 94 80 then make it U+2500.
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
  // Only one byte of a malformed glyph is used, so C3 41 shows U+FFFD and then 'A'.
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
    // Without autowrap the cursor stays in the last column, where further glyphs overwrite each
    // other.
    if (cursorX < columns_ - 1) ++cursorX;
  }
  return used;
}

// Runs a fresh model over the bytes. Its errors are dropped with it, and a sequence left
// unfinished at the end adds no change.
std::vector<PaletteChange> ParsePaletteChanges(std::string_view bytes) {
  TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  return terminal.paletteChanges;
}

std::vector<DynamicChange> ParseDynamicChanges(std::string_view bytes) {
  TerminalModel terminal(80, 25);
  terminal.Feed(bytes);
  return terminal.dynamicChanges;
}

// A reset goes back to the value in `start`, not to the one set before it; a number that `start`
// lacks is removed.
DynamicColours DynamicAfter(const DynamicColours& start, std::string_view bytes) {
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
