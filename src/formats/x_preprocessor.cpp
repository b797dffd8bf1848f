#include "formats/x_preprocessor.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/text_lines.h"

namespace formats {

namespace {

bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Comments /* */ become a blank, their line breaks kept so that every line
// keeps its number. False for a comment left open.
bool WithoutBlockComments(std::string_view content, std::string& out, ReadError& error) {
  out.reserve(content.size());
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '/' || i + 1 >= content.size() || content[i + 1] != '*') {
      out += content[i];
      continue;
    }
    const std::size_t end = content.find("*/", i + 2);
    if (end == std::string_view::npos) return Fail(error, LineAt(content, i), "a /* comment is not closed");
    out += ' ';
    for (std::size_t k = i; k < end; ++k)
      if (content[k] == '\n') out += '\n';
    i = end + 1;
  }
  return true;
}

// Lines ending in a backslash joined with the next, as cpp joins them.
std::vector<PreprocessedLine> LogicalLines(std::string_view content) {
  std::vector<PreprocessedLine> lines;
  bool continued = false;
  for (const TextLine& line : SplitLines(content)) {
    std::string_view text = line.text;
    const bool continues = !text.empty() && text.back() == '\\';
    if (continues) text.remove_suffix(1);
    if (continued)
      lines.back().text += text;
    else
      lines.push_back({line.number, std::string(text)});
    continued = continues;
  }
  return lines;
}

class Macros {
 public:
  Macros() { bodies_.emplace("COLOR", "1"); }
  bool Defined(std::string_view name) const { return bodies_.find(name) != bodies_.end(); }
  void Define(std::string_view name, std::string_view body) {
    bodies_.insert_or_assign(std::string(name), std::string(body));
  }
  void Undefine(std::string_view name) {
    if (const auto found = bodies_.find(name); found != bodies_.end()) bodies_.erase(found);
  }

  // The text with each defined word replaced by its body, itself expanded;
  // a macro is not expanded inside its own expansion. Empty, or why the
  // line cannot be expanded: grown past kMaxExpandedLine, macros nested
  // past kMaxMacroNesting, or the file's expansions past kMaxExpansionWork.
  std::string Expand(std::string_view text, std::string& out) {
    problem_.clear();
    open_.clear();
    ExpandInto(text, out);
    return problem_;
  }

 private:
  bool Stop(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  bool ExpandInto(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      std::size_t end = i + 1;
      const std::size_t before = out.size();
      bool expanded = false;
      if (IsIdentifierStart(c)) {
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        const auto found = bodies_.find(word);
        if (found != bodies_.end() && std::find(open_.begin(), open_.end(), word) == open_.end()) {
          if (open_.size() == kMaxMacroNesting)
            return Stop("macros nest more than " + std::to_string(kMaxMacroNesting) + " deep");
          expanded = true;
          open_.push_back(word);
          const bool grown = ExpandInto(found->second, out);
          open_.pop_back();
          if (!grown) return false;
        } else {
          out += word;
        }
      } else if (IsDigit(c) || (c == '.' && end < text.size() && IsDigit(text[end]))) {
        // A number with letters in it ("1f2f3f") is one token, never a name.
        while (end < text.size() &&
               (IsIdentifierChar(text[end]) || text[end] == '.' ||
                ((text[end] == '+' || text[end] == '-') &&
                 (text[end - 1] == 'e' || text[end - 1] == 'E' || text[end - 1] == 'p' || text[end - 1] == 'P'))))
          ++end;
        out += text.substr(i, end - i);
      } else if (c == '"') {
        // Nothing inside a string is replaced.
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        end = std::min(end + 1, text.size());
        out += text.substr(i, end - i);
      } else {
        out += c;
      }
      if (out.size() > kMaxExpandedLine)
        return Stop("macros make the line longer than " + std::to_string(kMaxExpandedLine));
      // An expansion, and inside one each token and what it added itself
      // (a nested expansion's were counted inside it). The lines' own text
      // is not counted: the file's size bounds it.
      if (expanded || !open_.empty()) work_ += 1 + (expanded ? 0 : out.size() - before);
      if (work_ > kMaxExpansionWork)
        return Stop("macros expand to more than " + std::to_string(kMaxExpansionWork) +
                    " words and characters in the file");
      i = end;
    }
    return true;
  }

  std::map<std::string, std::string, std::less<>> bodies_;
  std::vector<std::string_view> open_;  // the macros being expanded, outermost first
  std::size_t work_ = 0;                // made by expansions, in the whole file
  std::string problem_;
};

// One #if ... #endif around the lines being read.
struct Conditional {
  int line;
  bool outerActive;  // the lines around it are read
  bool taken;        // a branch of it has been read
  bool active;       // the lines of this branch are read
};

// The word at the front of text, which moves past it.
std::string_view Word(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && IsIdentifierChar(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

}  // namespace

bool PreprocessXResources(std::string_view content, std::vector<PreprocessedLine>& lines, ReadError& error) {
  std::string text;
  if (!WithoutBlockComments(content, text, error)) return false;
  Macros macros;
  std::vector<Conditional> conditionals;
  const auto active = [&] { return conditionals.empty() || conditionals.back().active; };
  for (PreprocessedLine& line : LogicalLines(text)) {
    std::string_view rest = Trim(line.text);
    if (rest.empty() || rest[0] != '#') {
      if (!active()) continue;
      PreprocessedLine expanded{line.number, {}};
      if (std::string why = macros.Expand(line.text, expanded.text); !why.empty())
        return Fail(error, line.number, std::move(why));
      lines.push_back(std::move(expanded));
      continue;
    }
    rest = Trim(rest.substr(1));
    const std::string_view directive = Word(rest);
    rest = Trim(rest);
    if (directive == "ifdef" || directive == "ifndef") {
      const bool defined = macros.Defined(Word(rest));
      const bool holds = active() && defined == (directive == "ifdef");
      conditionals.push_back({line.number, active(), holds, holds});
    } else if (directive == "if") {
      if (active())
        return Fail(error, line.number,
                    "#if needs the C preprocessor (only #ifdef, #ifndef, #else and #endif are read here)");
      conditionals.push_back({line.number, false, false, false});
    } else if (directive == "elif" || directive == "else" || directive == "endif") {
      if (conditionals.empty()) return Fail(error, line.number, "#" + std::string(directive) + " without #if");
      Conditional& c = conditionals.back();
      if (directive == "endif") {
        conditionals.pop_back();
      } else if (directive == "elif") {
        if (c.outerActive)
          return Fail(error, line.number,
                      "#elif needs the C preprocessor (only #ifdef, #ifndef, #else and #endif are read here)");
      } else {
        c.active = c.outerActive && !c.taken;
        c.taken = true;
      }
    } else if (!active()) {
      continue;
    } else if (directive == "define") {
      const std::string_view name = Word(rest);
      if (name.empty() || IsDigit(name[0])) return Fail(error, line.number, "#define needs a name");
      // A "(" right after the name makes it a function-like macro.
      if (!rest.empty() && rest[0] == '(')
        return Fail(error, line.number,
                    "the function-like macro " + Quote(name) +
                        " needs the C preprocessor; only #define NAME value is read here");
      macros.Define(name, Trim(rest));
    } else if (directive == "undef") {
      macros.Undefine(Word(rest));
    } else if (directive == "include") {
      return Fail(error, line.number,
                  "#include " + std::string(rest) + " is not followed: give the file through cpp -P (as xrdb does)");
    }
    // #pragma, #line, #error and the like change no resource.
  }
  if (!conditionals.empty()) return Fail(error, conditionals.back().line, "#if... without #endif");
  return true;
}

}  // namespace formats
