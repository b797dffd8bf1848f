#include "formats/toml_nesting.h"

#include <algorithm>
#include <cstddef>

namespace formats {

namespace {

bool IsBareKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool StartsKey(char c) { return c == '"' || c == '\'' || IsBareKeyChar(c); }

// A descent over TOML's structure alone: headers, keys, strings, comments,
// arrays and inline tables; numbers, dates and booleans are skipped whole.
// Where the text is TOML it takes strings and comments exactly where
// toml++ does. Past the first place where it is not, toml++ stops with a
// syntax error and builds nothing deeper, and the scan goes on counting
// every key part and bracket it meets, never skipping one. It recurses
// once a level and stops at the limit.
class NestingScan {
 public:
  NestingScan(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

  bool Document();
  int DeepLine() const { return deepLine_; }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  void Advance() {
    if (text_[at_] == '\n') ++line_;
    ++at_;
  }
  // False, noting the line, for a depth past the limit.
  bool Within(int depth) {
    if (depth <= maxDepth_) return true;
    deepLine_ = line_;
    return false;
  }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance();
  }
  void SkipToLineEnd() {
    while (!AtEnd() && Peek() != '\n') Advance();
  }
  // Blanks, line ends and comments, as an array allows between its values.
  void SkipFiller();
  void SkipString();
  int KeyParts();
  bool Header();
  bool KeyValue(int tableDepth);
  bool Value(int depth);
  bool Array(int depth);
  bool InlineTable(int depth);

  std::string_view text_;
  int maxDepth_;
  std::size_t at_ = 0;
  int line_ = 1;
  int deepLine_ = 0;
  int tableDepth_ = 0;    // of the table the last header opened
  int arrayHeaders_ = 0;  // [[...]] headers so far
};

bool NestingScan::Document() {
  bool lineStart = true;
  while (!AtEnd()) {
    SkipBlanks();
    if (AtEnd()) break;
    const char c = Peek();
    if (c == '\n') {
      Advance();
      lineStart = true;
      continue;
    }
    if (c == '#') {
      SkipToLineEnd();
      continue;
    }
    const bool header = c == '[' && lineStart;
    lineStart = false;
    if (header) {
      if (!Header()) return false;
    } else if (StartsKey(c)) {
      if (!KeyValue(tableDepth_)) return false;
    } else if (c == '[' || c == '{') {
      // Not TOML here; counted as a value all the same.
      if (!Within(tableDepth_ + 1) || !Value(tableDepth_ + 1)) return false;
    } else {
      Advance();
    }
  }
  return true;
}

bool NestingScan::Header() {
  Advance();
  const bool arrayOfTables = Peek() == '[' && !AtEnd();
  if (arrayOfTables) Advance();
  const int parts = KeyParts();
  // A part may name an array of tables, whose last table is a level further
  // down; each such array was opened by an earlier [[...]] header.
  tableDepth_ = parts + std::min(std::max(parts - 1, 0), arrayHeaders_) + (arrayOfTables ? 1 : 0);
  if (arrayOfTables) ++arrayHeaders_;
  return Within(tableDepth_);
}

bool NestingScan::KeyValue(int tableDepth) {
  const int depth = tableDepth + KeyParts();
  if (!Within(depth)) return false;
  SkipBlanks();
  if (AtEnd() || Peek() != '=') return true;
  Advance();
  SkipBlanks();
  return Value(depth);
}

int NestingScan::KeyParts() {
  int parts = 0;
  for (;;) {
    SkipBlanks();
    if (AtEnd()) break;
    const char c = Peek();
    if (c == '"' || c == '\'') {
      SkipString();
    } else if (IsBareKeyChar(c)) {
      while (!AtEnd() && IsBareKeyChar(Peek())) Advance();
    } else {
      break;
    }
    ++parts;
    SkipBlanks();
    if (AtEnd() || Peek() != '.') break;
    Advance();
  }
  return parts;
}

void NestingScan::SkipString() {
  const char quote = Peek();
  const bool escapes = quote == '"';
  if (Peek(1) == quote && Peek(2) == quote && at_ + 2 < text_.size()) {
    Advance(), Advance(), Advance();
    while (!AtEnd()) {
      const char c = Peek();
      if (escapes && c == '\\') {
        Advance();
        if (!AtEnd()) Advance();
        continue;
      }
      if (c != quote) {
        Advance();
        continue;
      }
      // One or two quotes are text; three to five end it, the first ones
      // being text; toml++ looks at no more than five.
      int run = 0;
      while (!AtEnd() && Peek() == quote && run < 5) Advance(), ++run;
      if (run >= 3) return;
    }
    return;
  }
  Advance();
  while (!AtEnd()) {
    const char c = Peek();
    if (c == '\n') return;  // a one-line string cannot go on: toml++ stops
    Advance();
    if (c == quote) return;
    if (escapes && c == '\\' && !AtEnd() && Peek() != '\n') Advance();
  }
}

void NestingScan::SkipFiller() {
  while (!AtEnd()) {
    const char c = Peek();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
      Advance();
    else if (c == '#')
      SkipToLineEnd();
    else
      break;
  }
}

bool NestingScan::Value(int depth) {
  if (AtEnd()) return true;
  const char c = Peek();
  if (c == '"' || c == '\'') {
    SkipString();
    return true;
  }
  if (c == '[') {
    Advance();
    return Array(depth);
  }
  if (c == '{') {
    Advance();
    return InlineTable(depth);
  }
  while (!AtEnd()) {
    const char d = Peek();
    if (d == ',' || d == ']' || d == '}' || d == '#' || d == '\n' || d == '\r' || d == '[' || d == '{' || d == '"' ||
        d == '\'')
      break;
    Advance();
  }
  return true;
}

bool NestingScan::Array(int depth) {
  for (;;) {
    SkipFiller();
    if (AtEnd()) return true;
    const char c = Peek();
    if (c == ']') {
      Advance();
      return true;
    }
    if (c == ',' || c == '}' || c == '=') {
      Advance();
      continue;
    }
    if (!Within(depth + 1)) return false;
    const std::size_t before = at_;
    if (!Value(depth + 1)) return false;
    if (at_ == before) Advance();
  }
}

bool NestingScan::InlineTable(int depth) {
  for (;;) {
    // TOML 1.0 allows no line end inside; toml++ stops at one, the scan not.
    SkipFiller();
    if (AtEnd()) return true;
    const char c = Peek();
    if (c == '}') {
      Advance();
      return true;
    }
    if (StartsKey(c)) {
      if (!KeyValue(depth)) return false;
    } else if (c == '[' || c == '{') {
      if (!Within(depth + 1) || !Value(depth + 1)) return false;
    } else {
      Advance();
    }
  }
}

}  // namespace

bool TomlNestsWithin(std::string_view content, int maxDepth, int& line) {
  NestingScan scan(content, maxDepth);
  if (scan.Document()) return true;
  line = scan.DeepLine();
  return false;
}

}  // namespace formats
