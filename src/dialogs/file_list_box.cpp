#include "dialogs/file_list_box.h"

#include <vector>

#include "dialogs/file_name_dialog.h"
#include "dialogs/path_helpers.h"
#include "dos/dos.h"
#include "dos/dos_wildcard.h"
#include "framework/guarded_alloc.h"
#include "framework/message_box.h"
#include "terminal/ascii_case.h"

namespace {

constexpr uint8_t kAnyEntryMask = 0x3F;  // read-only, hidden, system, label, directory, archive
constexpr uint8_t kDirectoryMask = 0x10;
// 1 January 1980, 00:00:00: what a parent entry without a date of its own shows.
constexpr uint32_t kEarliestDosTime = 0x0021u << 16;

void CopyFound(const dos::SearchRec& found, TFileEntry& entry) {
  entry.Attributes = found.attr;
  entry.Timestamp = found.time;
  entry.Size = static_cast<int32_t>(found.size);
  entry.Name = found.name.substr(0, kMaxEntryName);
}

}  // namespace

TFileListBox::TFileListBox(dos::Dos& aDos, const TRect& bounds, TScrollBar* aScrollBar)
    : TTypeAheadListBox(bounds, 2, aScrollBar), Dos(aDos) {}

TFileListBox::~TFileListBox() = default;

uint16_t TFileListBox::DataSize() { return 0; }

void TFileListBox::GetData(void*) {}

void TFileListBox::SetData(const void*) {
  const auto* dialog = dynamic_cast<const TFileNameDialog*>(owner);
  if (dialog) ScanDirectory(dialog->Folder + dialog->Pattern);
}

TFileEntryList* TFileListBox::FileList() const { return static_cast<TFileEntryList*>(List()); }

TFileEntry* TFileListBox::Entry(int item) const {
  const TFileEntryList* list = FileList();
  return list ? list->At(item) : nullptr;
}

std::string TFileListBox::EntryText(int item) const {
  const TFileEntry* entry = Entry(item);
  if (!entry) return std::string();
  return IsDirectory(*entry) ? entry->Name + "\\" : entry->Name;
}

std::string TFileListBox::GetText(int item, int maxLen) {
  std::string text = EntryText(item);
  if (maxLen < 0) maxLen = 0;
  if (static_cast<int>(text.size()) > maxLen) text.resize(maxLen);
  return text;
}

void TFileListBox::FocusItem(int item) {
  TTypeAheadListBox::FocusItem(item);
  if (item < 0 || item >= range) return;
  if (TFileEntry* entry = Entry(item)) Message(owner, evBroadcast, cmEntryFocused, entry);
}

const void* TFileListBox::MakeSearchKey(const std::string& text) {
  const bool shifted = (ShiftAtStart & kbShift) != 0;
  FileSearchKey.Attributes = shifted || (!text.empty() && text[0] == '.') ? kDirectoryAttr : 0;
  FileSearchKey.Name.clear();
  for (char c : text.substr(0, kMaxEntryName)) FileSearchKey.Name += term::AsciiUpper(c);
  return &FileSearchKey;
}

void TFileListBox::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && event.mouse.doubleClick) {
    PutCommand(cmOK);
    ClearEvent(event);
    return;
  }
  TTypeAheadListBox::HandleEvent(event);
}

namespace {

// What one pass over the folder found, in the order the list takes it.
struct FolderScan {
  std::vector<TFileEntry> files;        // the pattern's files
  std::vector<TFileEntry> directories;  // every subdirectory
  bool parentReported = false;
  TFileEntry parent;  // DOS's ".." when it is the second entry
};

TFileEntry EntryOf(const dos::SearchRec& found) {
  TFileEntry entry;
  CopyFound(found, entry);
  return entry;
}

// Every subdirectory a directory search would give: not "." or "..", and
// neither hidden nor system, which mask 10h leaves out.
bool IsListedDirectory(const dos::SearchRec& found) {
  return (found.attr & kDirectoryAttr) && !(found.attr & (dos::faHidden | dos::faSystem)) && !found.name.empty() &&
         found.name[0] != '.';
}

// One search of every entry gives what the pattern's search, the folders'
// search and the parent's would give: the host folder is read and each
// entry asked about once.
FolderScan ScanOnce(dos::Dos& dos, const std::string& dir, const std::string& pattern) {
  FolderScan scan;
  const dos::FcbName fields = dos::PatternFields(pattern);
  dos::SearchRec found;
  int index = 0;
  for (dos::Error e = dos.FindFirst(dir + "*.*", kAnyEntryMask, found); e == dos::errNone;
       e = dos.FindNext(found), ++index) {
    if (index == 1 && found.name == "..") {
      scan.parentReported = true;
      CopyFound(found, scan.parent);
    }
    if (!(found.attr & kDirectoryAttr)) {
      if (dos::FieldsMatch(fields, dos::NameFields(found.name))) scan.files.push_back(EntryOf(found));
    } else if (IsListedDirectory(found)) {
      scan.directories.push_back(EntryOf(found));
    }
  }
  return scan;
}

// The same, search by search, for a pattern that is no wildcard in the
// folder itself (a name, or a folder too deep for the dialog's text).
FolderScan ScanBySearches(dos::Dos& dos, const std::string& path, const std::string& dir) {
  FolderScan scan;
  dos::SearchRec found;
  for (dos::Error e = dos.FindFirst(path, kAnyEntryMask, found); e == dos::errNone; e = dos.FindNext(found))
    if (!(found.attr & kDirectoryAttr)) scan.files.push_back(EntryOf(found));
  for (dos::Error e = dos.FindFirst(dir + "*.*", kDirectoryMask, found); e == dos::errNone; e = dos.FindNext(found))
    if ((found.attr & kDirectoryAttr) && !found.name.empty() && found.name[0] != '.')
      scan.directories.push_back(EntryOf(found));
  scan.parentReported = dos.FindFirst(dir + "*.*", kDirectoryMask, found) == dos::errNone &&
                        dos.FindNext(found) == dos::errNone && found.name == "..";
  if (scan.parentReported) CopyFound(found, scan.parent);
  return scan;
}

// Hands the entries to the list, files first, as long as memory lasts.
bool InsertAll(TFileEntryList& list, const std::vector<TFileEntry>& entries) {
  for (const TFileEntry& e : entries) {
    auto* entry = GuardedNew<TFileEntry>();
    if (!entry) return false;
    *entry = e;
    list.Insert(entry);
  }
  return true;
}

}  // namespace

void TFileListBox::ScanDirectory(const std::string& wildcardPath) { ScanDirectory(wildcardPath, DeskTop()); }

void TFileListBox::ScanDirectory(const std::string& wildcardPath, TDeskTop* deskTop) {
  const std::string path = ExpandPath(Dos, wildcardPath.substr(0, dos::kMaxPath));
  std::string dir, name, ext;
  SplitPath(path, dir, name, ext);

  const std::string pattern = path.compare(0, dir.size(), dir) == 0 ? path.substr(dir.size()) : std::string();
  const bool oneSearch = path.compare(0, dir.size(), dir) == 0 && dos::HasWildcards(pattern) &&
                         pattern.find_first_of("\\/:") == std::string::npos;
  const FolderScan scan = oneSearch ? ScanOnce(Dos, dir, pattern) : ScanBySearches(Dos, path, dir);

  auto* list = new TFileEntryList;
  bool allocationFailed = !InsertAll(*list, scan.files) || !InsertAll(*list, scan.directories);

  // The way up, outside a drive root: DOS's own ".." (the second entry of
  // the directory), or one made up when DOS has none.
  if (dir.size() > 4) {
    auto* parent = GuardedNew<TFileEntry>();
    if (!parent) allocationFailed = true;
    if (parent) {
      if (scan.parentReported) {
        *parent = scan.parent;
      } else {
        parent->Name = "..";
        parent->Size = 0;
        parent->Timestamp = kEarliestDosTime;
        parent->Attributes = kDirectoryAttr;
      }
      list->Insert(parent);
    }
  }

  if (allocationFailed) MessageBox(deskTop, "Too many files.", mfWarning | mfOKButton);

  NewList(list);
  if (list->Count() > 0 && owner) Message(owner, evBroadcast, cmEntryFocused, list->At(0));
}
