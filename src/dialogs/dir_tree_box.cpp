#include "dialogs/dir_tree_box.h"

#include "dialogs/path_helpers.h"
#include "dialogs/quick_dir_dialog.h"
#include "dos/dos.h"
#include "framework/button.h"
#include "framework/guarded_alloc.h"

namespace {

// Code page 437 box characters and the connectors made of them.
constexpr char kCorner = '\xC0';                             // └
constexpr char kHorizontal = '\xC4';                         // ─
constexpr std::string_view kPathConnector = "\xC0\xC4\xC2";  // └─┬ the root and each directory on the path
constexpr std::string_view kFirstChild = "\xC0\xC2\xC4";     // └┬─ the first subdirectory or drive
constexpr std::string_view kMiddleChild = " \xC3\xC4";       //  ├─ every further one
constexpr std::string_view kLastDrive = " \xC0\xC4";         //  └─ the last drive
constexpr std::string_view kIndentStep = "  ";
constexpr std::size_t kMaxIndent = 80;

enum class Connector { Path, FirstChild, MiddleChild, LastDrive };

std::string_view ConnectorText(Connector kind) {
  switch (kind) {
    case Connector::Path: return kPathConnector;
    case Connector::FirstChild: return kFirstChild;
    case Connector::MiddleChild: return kMiddleChild;
    case Connector::LastDrive: return kLastDrive;
  }
  return kMiddleChild;
}

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string DriveRoot(char letter) { return std::string{letter, ':', '\\'}; }

// Appends the lines of one list and remembers where the last line's
// connector stands, so the tree can mend it. Once an entry cannot be
// stored the list ends there: every index handed out stays true.
class LineAppender {
 public:
  explicit LineAppender(TDirEntryList& list) : list_(list) {}

  void Plain(std::string_view line, std::string_view path) {
    if (Append(line, path)) lastConnected_ = false;
  }
  void Connected(std::string_view indent, Connector kind, std::string_view name, std::string_view path) {
    std::string line;
    line.reserve(indent.size() + 3 + name.size());
    line.append(indent).append(ConnectorText(kind)).append(name);
    if (!Append(line, path)) return;
    lastConnected_ = true;
    lastConnectorAt_ = indent.size();
    lastKind_ = kind;
  }

  // The last line closes the picture: nothing hangs below it any more.
  void MendLast() {
    if (!lastConnected_ || list_.Count() == 0) return;
    std::string& line = list_.At(list_.Count() - 1)->DisplayLine;
    const std::size_t at = lastConnectorAt_;
    switch (lastKind_) {
      case Connector::Path:        // └─┬ becomes └──
      case Connector::FirstChild:  // └┬─ becomes └──
        line[at + 1] = kHorizontal;
        line[at + 2] = kHorizontal;
        break;
      case Connector::MiddleChild:  //  ├─ becomes  └─
        line[at + 1] = kCorner;
        break;
      case Connector::LastDrive: break;
    }
  }

  uint16_t Count() const { return static_cast<uint16_t>(list_.Count()); }
  bool Complete() const { return complete_; }

 private:
  bool Append(std::string_view line, std::string_view path) {
    if (!complete_) return false;
    TDirTreeEntry* entry = NewTreeEntry(line, path);
    // A refused insertion has freed the entry already.
    if (!entry || list_.Insert(entry) < 0) complete_ = false;
    return complete_;
  }

  TDirEntryList& list_;
  bool complete_ = true;
  bool lastConnected_ = false;
  std::size_t lastConnectorAt_ = 0;
  Connector lastKind_ = Connector::Path;
};

// "Drives" is in place. Each drive's line is written when the next drive
// is found, since only then is it known whether it is the last one.
void AppendDriveList(dos::Dos& dos, LineAppender& lines, uint16_t& marked) {
  const int defaultDrive = dos.GetDefaultDrive();
  bool first = true;
  char previous = 0;
  marked = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // A: and B: are listed untested: asking for a floppy could keep the user waiting.
    const bool present = letter == 'A' || letter == 'B' || DriveExists(dos, letter);
    if (!present) continue;
    if (previous != 0) {
      lines.Connected("", first ? Connector::FirstChild : Connector::MiddleChild, std::string_view(&previous, 1),
                      DriveRoot(previous));
      first = false;
    }
    if (letter - 'A' == defaultDrive) marked = lines.Count();
    previous = letter;
  }
  if (previous != 0) lines.Connected("", Connector::LastDrive, std::string_view(&previous, 1), DriveRoot(previous));
}

// "Drives" is in place: the root, each directory of the path one level
// deeper, then the subdirectories of the last one as DOS reports them.
void AppendDirectoryTree(dos::Dos& d, LineAppender& lines, const std::string& shownDir, uint16_t& marked) {
  std::string indent(kIndentStep);
  std::string prefix = shownDir.substr(0, 3);
  lines.Connected("", Connector::Path, prefix, prefix);

  std::string rest = shownDir.size() > 3 ? shownDir.substr(3) : std::string();
  while (!rest.empty()) {
    const std::size_t slash = rest.find('\\');
    std::string name;
    if (slash != std::string::npos) {
      name = rest.substr(0, slash);
      rest.erase(0, slash + 1);
    } else {
      name = std::move(rest);
      rest.clear();
    }
    prefix = Cut(prefix + name, kMaxDirPart);
    lines.Connected(indent, Connector::Path, name, prefix);
    indent = Cut(indent + std::string(kIndentStep), kMaxIndent);
    // The separator stays even on a directory of the full 67 characters:
    // without it the search below would list the parent's entries.
    prefix += '\\';
  }
  marked = static_cast<uint16_t>(lines.Count() - 1);

  // Mask 10h: plain files come too and are skipped; hidden and system
  // directories never come.
  dos::SearchRec rec;
  bool first = true;
  for (dos::Error e = d.FindFirst(prefix + "*.*", dos::faDirectory, rec); e == dos::errNone && lines.Complete();
       e = d.FindNext(rec)) {
    if (!(rec.attr & dos::faDirectory) || rec.name.empty() || rec.name[0] == '.') continue;
    lines.Connected(indent, first ? Connector::FirstChild : Connector::MiddleChild, rec.name, prefix + rec.name);
    first = false;
  }
  lines.MendLast();
}

}  // namespace

TDirTreeBox::TDirTreeBox(dos::Dos& aDos, const TRect& bounds, TScrollBar* aScrollBar)
    : TListBox(bounds, 1, aScrollBar), Dos(aDos) {}

bool TDirTreeBox::BuildTree(const std::string& dir) {
  ShownDir = Cut(dir, kMaxDirPart);
  TDirEntryList* list = GuardedNew<TDirEntryList>();
  if (!list) {
    MarkedIndex = 0;
    NewList(nullptr);
    return false;
  }
  LineAppender lines(*list);
  lines.Plain(DrivesText, DrivesText);
  if (ShownDir == DrivesText)
    AppendDriveList(Dos, lines, MarkedIndex);
  else
    AppendDirectoryTree(Dos, lines, ShownDir, MarkedIndex);
  NewList(list);
  FocusItem(MarkedIndex);
  return lines.Complete();
}

const TDirTreeEntry* TDirTreeBox::Entry(int index) const {
  const TCollection* list = List();
  return list ? static_cast<const TDirTreeEntry*>(list->At(index)) : nullptr;
}

int TDirTreeBox::EntryCount() const { return List() ? List()->Count() : 0; }

std::string TDirTreeBox::ItemText(const void* item) { return static_cast<const TDirTreeEntry*>(item)->DisplayLine; }

std::string TDirTreeBox::GetText(int item, int) {
  const TDirTreeEntry* entry = Entry(item);
  return entry ? entry->DisplayLine : std::string();
}

bool TDirTreeBox::IsSelected(int item) { return item == MarkedIndex; }

void TDirTreeBox::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && event.mouse.doubleClick) {
    // The first press of the pair has focused the entry; this one only
    // asks the dialog to go there.
    PutCommand(cmChdir, this);
    ClearEvent(event);
    return;
  }
  TListBox::HandleEvent(event);
}

void TDirTreeBox::SetState(uint16_t aState, bool enable) {
  TListBox::SetState(aState, enable);
  if (!(aState & sfFocused)) return;
  auto* dialog = dynamic_cast<TQuickDirDialog*>(owner);
  if (dialog && dialog->ChdirButton) dialog->ChdirButton->MakeDefault(enable);
}
