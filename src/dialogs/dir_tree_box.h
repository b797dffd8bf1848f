// The list at the centre of the directory dialog: either the directory tree
// ("Drives", the drive root, each directory down to one, and that
// directory's subdirectories) or the drive list ("Drives" and one line per
// drive), drawn with code page 437 box characters. A double click asks the
// dialog to change into the clicked entry's directory, and while the list
// has the focus the dialog's Chdir button is its default button.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dir_tree_entry.h"
#include "dos/dos.h"
#include "framework/list_box.h"

constexpr uint16_t cmChdir = 35;

// The first line of every list, and the text a list is built for to be the drive list.
inline constexpr std::string_view DrivesText = "Drives";

class TDirTreeBox : public TListBox {
 public:
  // One column with the given vertical scroll bar; no entries yet. The
  // tree and the drives are those of aDos.
  TDirTreeBox(dos::Dos& aDos, const TRect& bounds, TScrollBar* aScrollBar);

  // A double click becomes the command cmChdir; the rest is the list box's.
  void HandleEvent(TEvent& event) override;
  // On a focus change, makes the owning dialog's Chdir button the default
  // button or gives that role back.
  void SetState(uint16_t aState, bool enable) override;
  // The whole display line; the list cuts it when drawing.
  std::string GetText(int item, int maxLen) override;
  // True for the marked entry only.
  bool IsSelected(int item) override;

  // Replaces the list with the tree of a directory path (at most 67
  // characters), or with the drive list for exactly "Drives", and focuses
  // the marked entry. False when memory ran out: the list then ends early.
  bool BuildTree(const std::string& dir);

  // The entry at index, or nullptr outside the list.
  const TDirTreeEntry* Entry(int index) const;
  int EntryCount() const;

  dos::Dos& Dos;
  // What the list was last built for; empty before the first build.
  std::string ShownDir;
  // The entry of the directory the list was built for; in the drive list
  // the current drive's.
  uint16_t MarkedIndex = 0;

 protected:
  std::string ItemText(const void* item) override;
};
