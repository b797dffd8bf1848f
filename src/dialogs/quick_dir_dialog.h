// The modal "Quick Directory Change" dialog. The user types a path or walks
// the directory tree with Chdir (one level per Chdir; Chdir on the entry
// the tree was built for accepts it); OK changes the DOS current drive and
// directory to the input line's path and keeps the dialog open with a
// message when DOS refuses. Nothing else touches the current directory.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/dir_tree_box.h"
#include "dos/dos.h"
#include "framework/dialog.h"

class TButton;
class TInputLine;

constexpr uint16_t cmRevertDir = 805;

// Constructor option: leave the tree and the input line empty at first.
constexpr uint16_t qdNoInitialFill = 0x0001;

class TQuickDirDialog : public TDialog {
 public:
  static constexpr int kMaxPathInput = 68;

  // The ten controls, filled from aDos's current directory unless
  // qdNoInitialFill is given; the tree is the current control.
  TQuickDirDialog(dos::Dos& aDos, uint16_t aOptions, uint16_t historyId);

  // The dialog exchanges no data with a record.
  uint16_t DataSize() override;
  void GetData(void* rec) override;
  // Chdir and Revert, after the dialog's own handling.
  void HandleEvent(TEvent& event) override;
  void SetData(const void* rec) override;
  // For cmOK: changes to the input line's directory, or says why not and
  // refuses. The controls are not asked.
  bool Valid(uint16_t command) override;

  // The tree of the default drive's current directory, and that directory
  // in the input line.
  void FillFromCurrentDir();

  dos::Dos& Dos;
  TInputLine* PathInput = nullptr;
  TDirTreeBox* TreeBox = nullptr;
  TButton* OkayButton = nullptr;
  TButton* ChdirButton = nullptr;
};
