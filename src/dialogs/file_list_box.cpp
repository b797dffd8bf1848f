#include "dialogs/file_list_box.h"

#include "dialogs/file_name_dialog.h"
#include "dialogs/path_helpers.h"
#include "framework/guarded_alloc.h"
#include "framework/message_box.h"
#include "platform/dos.h"
#include "platform/keyboard_flags.h"

TFileEntry FileSearchKey;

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

char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

TFileListBox::TFileListBox(const TRect& bounds, TScrollBar* aScrollBar)
    : TTypeAheadListBox(bounds, 2, aScrollBar) {}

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
  const bool shifted = (ShiftAtStart & (platform::kRightShiftDown | platform::kLeftShiftDown)) != 0;
  FileSearchKey.Attributes = shifted || (!text.empty() && text[0] == '.') ? kDirectoryAttr : 0;
  FileSearchKey.Name.clear();
  for (char c : text.substr(0, kMaxEntryName)) FileSearchKey.Name += UpCase(c);
  return &FileSearchKey;
}

void TFileListBox::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && event.mouse.doubleClick) {
    TEvent ok;
    ok.what = evCommand;
    ok.message.command = cmOK;
    ok.message.infoPtr = nullptr;
    PutEvent(ok);
    ClearEvent(event);
    return;
  }
  TTypeAheadListBox::HandleEvent(event);
}

void TFileListBox::ScanDirectory(const std::string& wildcardPath) {
  const std::string path = ExpandPath(wildcardPath.substr(0, kMaxFullPath));
  std::string dir, name, ext;
  SplitPath(path, dir, name, ext);

  auto* list = new TFileEntryList;
  bool allocationFailed = false;
  dos::Dos& dos = dos::TheDos();
  dos::SearchRec found;

  // The files the pattern matches, hidden and system ones included.
  for (dos::Error e = dos.FindFirst(path, kAnyEntryMask, found); e == dos::errNone && !allocationFailed;
       e = dos.FindNext(found)) {
    if (found.attr & kDirectoryAttr) continue;
    auto* entry = GuardedNew<TFileEntry>();
    allocationFailed = entry == nullptr;
    if (!entry) break;
    CopyFound(found, *entry);
    list->Insert(entry);
  }

  // Every subdirectory, whatever the pattern; "." and ".." are not among them.
  for (dos::Error e = dos.FindFirst(dir + "*.*", kDirectoryMask, found);
       e == dos::errNone && !allocationFailed; e = dos.FindNext(found)) {
    if (!(found.attr & kDirectoryAttr) || found.name.empty() || found.name[0] == '.') continue;
    auto* entry = GuardedNew<TFileEntry>();
    allocationFailed = entry == nullptr;
    if (!entry) break;
    CopyFound(found, *entry);
    list->Insert(entry);
  }

  // The way up, outside a drive root: DOS's own ".." (the second entry of
  // the directory), or one made up when DOS has none.
  if (dir.size() > 4) {
    auto* parent = GuardedNew<TFileEntry>();
    allocationFailed = parent == nullptr;
    if (parent) {
      const bool reported = dos.FindFirst(dir + "*.*", kDirectoryMask, found) == dos::errNone &&
                            dos.FindNext(found) == dos::errNone && found.name == "..";
      if (reported) {
        CopyFound(found, *parent);
      } else {
        parent->Name = "..";
        parent->Size = 0;
        parent->Timestamp = kEarliestDosTime;
        parent->Attributes = kDirectoryAttr;
      }
      list->Insert(parent);
    }
  }
  found.search.reset();  // let go of the directory before anything else runs

  if (allocationFailed) MessageBox("Too many files.", mfWarning | mfOKButton);

  NewList(list);
  if (list->Count() > 0 && owner) Message(owner, evBroadcast, cmEntryFocused, list->At(0));
}
