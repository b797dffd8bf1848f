// The file dialog's two-column list: the files of one directory that match
// a pattern, all its subdirectories and its parent, in the order of
// CompareEntries. Directories show with a trailing backslash. Every newly
// focused entry is announced to the dialog with cmEntryFocused; a double
// click asks the dialog for cmOK.
#pragma once
#include <string>

#include "dialogs/file_entry.h"
#include "dialogs/type_ahead_list_box.h"
#include "dos/dos.h"

// The broadcast that announces the focused entry; the info pointer is the TFileEntry.
constexpr uint16_t cmEntryFocused = 806;

class TFileListBox : public TTypeAheadListBox {
 public:
  // Lists the directories of aDos.
  TFileListBox(dos::Dos& aDos, const TRect& bounds, TScrollBar* aScrollBar);
  ~TFileListBox() override;

  // Not part of the dialog's data record.
  uint16_t DataSize() override;
  void GetData(void* rec) override;
  void HandleEvent(TEvent& event) override;
  // Lists the owning file dialog's Folder followed by its Pattern.
  void SetData(const void* rec) override;
  // Focuses the item, then announces its entry; an index without an entry does nothing.
  void FocusItem(int item) override;
  // EntryText, cut to maxLen.
  std::string GetText(int item, int maxLen) override;
  const void* MakeSearchKey(const std::string& text) override;

  // Reads the directory a wildcard path names into a new list and shows it:
  // the matching files (hidden and system ones too), every subdirectory, and
  // "..", with its real date when DOS reports one, outside a drive root.
  // When memory runs out, "Too many files." on the list's desktop and the
  // entries read so far.
  void ScanDirectory(const std::string& wildcardPath);
  // The same with the warning on the desktop given: a list read before its
  // dialog is on one.
  void ScanDirectory(const std::string& wildcardPath, TDeskTop* deskTop);

  // The name, with a backslash after a directory's.
  std::string EntryText(int item) const;
  TFileEntryList* FileList() const;
  TFileEntry* Entry(int item) const;  // nullptr outside the list

  dos::Dos& Dos;
  // What MakeSearchKey returns; only its Attributes and Name are set and compared.
  TFileEntry FileSearchKey;
};
