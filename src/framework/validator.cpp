/*
 * Checks text against a picture by compiling the picture once and running the result over each
 * text. Parser builds a tree of Nodes, Program::Compile flattens it into instructions, and
 * Program::Run moves a list of threads forward one character at a time. Each thread carries the
 * text as it should be shown, so a match also supplies the corrected case. A picture that cannot
 * be parsed or grows too large leaves the validator in vsSyntax.
 */
#include "framework/validator.h"

#include "framework/constants.h"
#include "framework/message_box.h"
#include "terminal/ascii_case.h"

// The base class accepts every text and reports nothing; derived classes override these three, and
// Validate ties the test to the message.
void TValidator::Error(TDeskTop*) {}
bool TValidator::IsValidInput(std::string&, bool) { return true; }
bool TValidator::IsValid(const std::string&) { return true; }

bool TValidator::Validate(const std::string& s, TDeskTop* deskTop) {
  if (IsValid(s)) return true;
  Error(deskTop);
  return false;
}

// The picture is compiled into a small program of character tests, forks
// and jumps, and run over the text with all its possible paths at once, so
// alternatives and repetitions cost no backtracking.
namespace {

// Only Char consumes a character of the text. Split and Jump are followed at once, and Match marks
// the end of the picture.
enum class Op : uint8_t { Char, Split, Jump, Match };
enum class Kind : uint8_t { Digit, Letter, LetterUpper, Any, AnyUpper, Literal };

struct Instr {
  Op op = Op::Match;
  Kind kind = Kind::Any;
  uint8_t literal = 0;
  int x = 0, y = 0;  // Split: preferred, other; Jump: x
};

constexpr int kMaxCount = 255;  // of one "*n" repetition
constexpr int kMaxText = 255;   // longest text a fill may grow to
// Nested counts multiply: "*200*200#" would need 40000 instructions, so it is refused although
// each count is allowed.
constexpr int kMaxProgram = 20000;

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
uint8_t Upper(uint8_t c) { return static_cast<uint8_t>(term::AsciiUpper(static_cast<char>(c))); }

// Seq and Alt hold any number of kids, Opt and Rep exactly one in a valid tree, and Item none.
struct Node {
  enum Type { Seq, Alt, Opt, Rep, Item } type = Seq;
  std::vector<Node> kids;
  int count = -1;  // Rep: -1 for any number
  Kind kind = Kind::Any;
  uint8_t literal = 0;
};

class Parser {
 public:
  // Keeps a reference, so the string must outlive the parser.
  explicit Parser(const std::string& p) : pic_(p) {}
  bool Parse(Node& root) {
    root = Alternatives();
    // A stray closing bracket ends the outer sequence without being consumed, so it shows up here
    // as unread picture.
    return ok_ && pos_ == pic_.size();
  }

 private:
  bool AtEnd() const { return pos_ >= pic_.size(); }
  char Peek() const { return pic_[pos_]; }
  static bool EndsSequence(char c) { return c == ',' || c == '}' || c == ']'; }

  Node Alternatives() {
    Node alt;
    alt.type = Node::Alt;
    // A sequence may be empty, so "a," accepts either an a or nothing.
    alt.kids.push_back(Sequence());
    while (ok_ && !AtEnd() && Peek() == ',') {
      ++pos_;
      alt.kids.push_back(Sequence());
    }
    return alt;
  }

  Node Sequence() {
    Node seq;
    seq.type = Node::Seq;
    while (ok_ && !AtEnd() && !EndsSequence(Peek())) seq.kids.push_back(Term());
    return seq;
  }

  // Expects pos_ on the opening bracket and leaves it after the closing one. A plain group needs
  // no node of its own, so its contents are returned directly.
  Node Closed(Node::Type type, char close) {
    ++pos_;
    Node inner = Alternatives();
    if (AtEnd() || Peek() != close) {
      ok_ = false;
      return inner;
    }
    ++pos_;
    if (type == Node::Seq) return inner;
    Node wrapped;
    wrapped.type = type;
    wrapped.kids.push_back(std::move(inner));
    return wrapped;
  }

  Node Term() {
    Node item;
    item.type = Node::Item;
    const char c = Peek();
    switch (c) {
      case '{': return Closed(Node::Seq, '}');
      case '[': return Closed(Node::Opt, ']');
      case '*': {
        ++pos_;
        Node rep;
        rep.type = Node::Rep;
        if (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
          int n = 0;
          while (!AtEnd() && Peek() >= '0' && Peek() <= '9' && n <= kMaxCount) n = n * 10 + (pic_[pos_++] - '0');
          if (n > kMaxCount) ok_ = false;
          rep.count = n;
        }
        if (AtEnd() || EndsSequence(Peek())) {
          ok_ = false;
          return rep;
        }
        // Repeats just the next term: "*3#a" is three digits and then one a. Longer repeated parts
        // need a group.
        rep.kids.push_back(Term());
        return rep;
      }
      case ';':
        ++pos_;
        if (AtEnd()) {
          ok_ = false;
          return item;
        }
        item.kind = Kind::Literal;
        item.literal = static_cast<uint8_t>(pic_[pos_++]);
        return item;
      case '#': item.kind = Kind::Digit; break;
      case '?': item.kind = Kind::Letter; break;
      case '&': item.kind = Kind::LetterUpper; break;
      case '@': item.kind = Kind::Any; break;
      case '!': item.kind = Kind::AnyUpper; break;
      default:
        item.kind = Kind::Literal;
        item.literal = static_cast<uint8_t>(c);
        break;
    }
    ++pos_;
    return item;
  }

  const std::string& pic_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

struct TPXPictureValidator::Program {
  std::vector<Instr> code;
  bool ok = true;

  int Emit(const Instr& i) {
    code.push_back(i);
    // Clearing ok makes the Compile calls still under way stop, which keeps nested repetitions
    // from growing the code much further.
    if (static_cast<int>(code.size()) > kMaxProgram) ok = false;
    return static_cast<int>(code.size()) - 1;
  }

  void Compile(const Node& n) {
    if (!ok) return;
    switch (n.type) {
      case Node::Item: {
        Instr i;
        i.op = Op::Char;
        i.kind = n.kind;
        i.literal = n.literal;
        Emit(i);
        break;
      }
      case Node::Seq:
        for (const Node& k : n.kids) Compile(k);
        break;
      case Node::Alt: {
        std::vector<int> jumps;
        for (std::size_t k = 0; k + 1 < n.kids.size(); ++k) {
          // Kept as an index, not a reference, because code may reallocate while the branch is
          // compiled. For "a,b" the result is 0: split to 1 or 3, 1: a, 2: jump to 4, 3: b.
          const int split = Emit({Op::Split});
          code[split].x = split + 1;
          Compile(n.kids[k]);
          jumps.push_back(Emit({Op::Jump}));
          code[split].y = static_cast<int>(code.size());
        }
        Compile(n.kids.back());
        for (int j : jumps) code[j].x = static_cast<int>(code.size());
        break;
      }
      case Node::Opt: {
        const int split = Emit({Op::Split});
        code[split].x = split + 1;
        Compile(n.kids[0]);
        code[split].y = static_cast<int>(code.size());
        break;
      }
      case Node::Rep:
        if (n.count >= 0) {
          // A counted repetition is written out as copies, so a count of 0 produces no code at
          // all.
          for (int k = 0; k < n.count && ok; ++k) Compile(n.kids[0]);
        } else {
          // An open repetition is a loop: "*#" becomes 0: split to 1 or 3, 1: digit, 2: jump to 0.
          // Another round is preferred to leaving.
          const int split = Emit({Op::Split});
          code[split].x = split + 1;
          Compile(n.kids[0]);
          const int back = Emit({Op::Jump});
          code[back].x = split;
          code[split].y = static_cast<int>(code.size());
        }
        break;
    }
  }

  struct Thread {
    int pc;
    std::string out;
  };

  // Follows forks and jumps from pc; threads land on tests and the match, in priority order.
  void Add(std::vector<Thread>& list, std::vector<bool>& seen, int pc, const std::string& out) const {
    // Stops endless loops when a repeated part can be empty, as in "*[#]". The first thread to
    // arrive at an instruction keeps it, so the preferred path decides the shown text and the list
    // never outgrows the code.
    if (seen[pc]) return;
    seen[pc] = true;
    const Instr& i = code[pc];
    switch (i.op) {
      case Op::Jump: Add(list, seen, i.x, out); break;
      case Op::Split:
        Add(list, seen, i.x, out);
        Add(list, seen, i.y, out);
        break;
      default: list.push_back({pc, out}); break;
    }
  }

  static bool Accepts(const Instr& i, uint8_t c) {
    switch (i.kind) {
      case Kind::Digit: return c >= '0' && c <= '9';
      case Kind::Letter:
      case Kind::LetterUpper: return IsLetter(c);
      case Kind::Any:
      case Kind::AnyUpper: return true;
      case Kind::Literal: return c == i.literal || (IsLetter(c) && Upper(c) == Upper(i.literal));
    }
    return false;
  }

  static char Shown(const Instr& i, uint8_t c) {
    switch (i.kind) {
      case Kind::LetterUpper:
      case Kind::AnyUpper: return static_cast<char>(Upper(c));
      // The picture's own character is shown, so typing "ab" against the picture "AB" gives "AB".
      case Kind::Literal: return static_cast<char>(i.literal);
      default: return static_cast<char>(c);
    }
  }

  std::vector<Thread> Step(const std::vector<Thread>& threads, uint8_t c) const {
    std::vector<Thread> next;
    std::vector<bool> seen(code.size(), false);
    for (const Thread& t : threads) {
      const Instr& i = code[t.pc];
      // pc + 1 always exists, since the program ends in a Match. Going through the threads in
      // order keeps their priority.
      if (i.op == Op::Char && Accepts(i, c)) Add(next, seen, t.pc + 1, t.out + Shown(i, c));
    }
    return next;
  }

  const Thread* Matched(const std::vector<Thread>& threads) const {
    for (const Thread& t : threads)
      if (code[t.pc].op == Op::Match) return &t;
    return nullptr;
  }

  // The literal every path needs next, or 0 when the paths disagree or want a class.
  int ForcedLiteral(const std::vector<Thread>& threads) const {
    int forced = -1;
    for (const Thread& t : threads) {
      const Instr& i = code[t.pc];
      // A thread that is already at the match also gives 0, since nothing more is needed there.
      if (i.op != Op::Char || i.kind != Kind::Literal) return 0;
      if (forced >= 0 && forced != i.literal) return 0;
      forced = i.literal;
    }
    return forced < 0 ? 0 : forced;
  }

  TPicResult Run(std::string& input, bool autoFill) const {
    // Tested before the empty text, so a picture with a syntax error rejects even that.
    if (!ok) return TPicResult::Syntax;
    if (input.empty()) return TPicResult::Empty;
    std::vector<Thread> threads;
    {
      std::vector<bool> seen(code.size(), false);
      Add(threads, seen, 0, std::string());
    }
    for (char ch : input) {
      threads = Step(threads, static_cast<uint8_t>(ch));
      // The input is left as it was; it is only rewritten when some path is still alive at the
      // end.
      if (threads.empty()) return TPicResult::Error;
    }
    // Filling stops at a match, at a choice or character class, or at the length limit. With
    // "###-##" and "123" it adds the dash, then stops at the digit. The list is never empty here,
    // because each thread accepts the forced literal.
    while (autoFill && !Matched(threads) && static_cast<int>(threads.front().out.size()) < kMaxText) {
      const int literal = ForcedLiteral(threads);
      if (literal == 0) break;
      threads = Step(threads, static_cast<uint8_t>(literal));
    }
    // A finished match counts as complete even if other paths could take more text.
    if (const Thread* done = Matched(threads)) {
      input = done->out;
      return TPicResult::Complete;
    }
    // Threads stand in priority order, so the first one holds the text of the preferred path.
    input = threads.front().out;
    return TPicResult::Incomplete;
  }
};

TPXPictureValidator::TPXPictureValidator(const std::string& aPicture, bool autoFill)
    : picture(aPicture), program_(std::make_unique<Program>()) {
  if (autoFill) options |= voFill;
  Node root;
  Parser parser(picture);
  if (parser.Parse(root)) {
    program_->Compile(root);
    // Branches that leave the last part of the picture point just past it, so the match has to be
    // emitted right after compiling.
    program_->Emit({Op::Match});
  } else {
    program_->ok = false;
  }
  if (!program_->ok) status = vsSyntax;
}

// Defined here because unique_ptr can only delete Program where the type is complete.
TPXPictureValidator::~TPXPictureValidator() = default;

void TPXPictureValidator::Error(TDeskTop* deskTop) {
  MessageBox(deskTop, "The text does not fit the picture\x0D" + picture, mfError | mfOKButton);
}

TPicResult TPXPictureValidator::Picture(std::string& input, bool autoFill) { return program_->Run(input, autoFill); }

bool TPXPictureValidator::IsValidInput(std::string& s, bool suppressFill) {
  const TPicResult r = Picture(s, (options & voFill) && !suppressFill);
  // Incomplete passes, or the user could not type towards a full match.
  return r != TPicResult::Error && r != TPicResult::Syntax;
}

bool TPXPictureValidator::IsValid(const std::string& s) {
  // Picture rewrites its argument, so the test runs on a copy. Text that differs from the picture
  // only in letter case is accepted and stays as it is.
  std::string copy = s;
  const TPicResult r = Picture(copy, false);
  return r == TPicResult::Complete || r == TPicResult::Empty;
}
