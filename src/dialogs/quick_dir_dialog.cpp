#include "dialogs/quick_dir_dialog.h"

#include "dialogs/path_helpers.h"
#include "dos/dos.h"
#include "framework/button.h"
#include "framework/history.h"
#include "framework/input_line.h"
#include "framework/label.h"
#include "framework/message_box.h"
#include "framework/scroll_bar.h"
#include "framework/validator.h"

namespace {

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A directory is shown and changed to without its closing backslash; a
// drive root such as C:\ keeps it.
void DropClosingBackslash(std::string& dir) {
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
}

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Makes the path's drive the default drive and the path its current
// directory. When DOS refuses the directory, the default drive goes back
// to the one from before, so a failed attempt leaves nothing changed.
bool ChangeDriveAndDirectory(dos::Dos& d, const std::string& path) {
  if (path.empty() || !IsDriveLetter(path[0])) return false;
  const int before = d.GetDefaultDrive();
  const int drive = path[0] - 'A';
  d.SelectDrive(drive);
  // A drive DOS does not have keeps the default drive where it was.
  if (d.GetDefaultDrive() != drive) return false;
  if (d.ChangeDirectory(path) == dos::errNone) return true;
  d.SelectDrive(before);
  return false;
}

}  // namespace

TQuickDirDialog::TQuickDirDialog(dos::Dos& aDos, uint16_t aOptions, uint16_t historyId)
    : TDialog(TRect(16, 2, 64, 20), "Quick Directory Change"), Dos(aDos) {
  options |= ofCentered;

  PathInput = new TInputLine(TRect(3, 3, 30, 4), kMaxPathInput);
  Insert(PathInput);
  // Any text, letters made upper case as they are typed; nothing filled in.
  PathInput->SetValidator(new TPXPictureValidator("*!", false));
  Insert(new TLabel(TRect(2, 2, 17, 3), "Directory ~N~ame", PathInput));
  Insert(new THistory(TRect(30, 3, 33, 4), PathInput, historyId));

  auto* treeBar = new TScrollBar(TRect(32, 6, 33, 16));
  Insert(treeBar);
  TreeBox = new TDirTreeBox(Dos, TRect(3, 6, 32, 16), treeBar);
  Insert(TreeBox);
  Insert(new TLabel(TRect(2, 5, 17, 6), "Directory ~T~ree", TreeBox));

  OkayButton = new TButton(TRect(35, 6, 45, 8), "o~K~ay", cmOK, bfDefault);
  Insert(OkayButton);
  ChdirButton = new TButton(TRect(35, 9, 45, 11), "~C~hdir", cmChdir, bfNormal);
  Insert(ChdirButton);
  Insert(new TButton(TRect(35, 12, 45, 14), "~R~evert", cmRevertDir, bfNormal));
  Insert(new TButton(TRect(35, 15, 45, 17), "~Q~uit", cmCancel, bfNormal));

  if (!(aOptions & qdNoInitialFill)) FillFromCurrentDir();
  // With the tree current, it has the focus once the dialog runs, and
  // Enter then presses Chdir.
  TreeBox->Select();
}

uint16_t TQuickDirDialog::DataSize() { return 0; }
void TQuickDirDialog::GetData(void*) {}
void TQuickDirDialog::SetData(const void*) {}

void TQuickDirDialog::FillFromCurrentDir() {
  std::string text = CurrentDirectory(Dos);
  TreeBox->BuildTree(text);
  DropClosingBackslash(text);
  PathInput->SetText(text);
  PathInput->DrawView();
}

void TQuickDirDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evCommand) return;

  std::string text;
  switch (event.message.command) {
    case cmRevertDir: text = Cut(CurrentDirectory(Dos), kMaxDirPart); break;
    case cmChdir: {
      const TDirTreeEntry* entry = TreeBox->Entry(TreeBox->focused);
      if (!entry) return;
      const std::string& path = entry->DirPath;
      const bool reachable =
          path == DrivesText || (!path.empty() && IsDriveLetter(path[0]) && DriveExists(Dos, path[0]));
      // A drive DOS refuses: the command stays unhandled, without a word.
      if (!reachable) return;
      text = Cut(path, kMaxDirPart);
      break;
    }
    default: return;
  }
  DropClosingBackslash(text);

  // On the entry the tree was built for, the command accepts the input
  // line as it stands now: OK is delivered next and Valid acts on it. An
  // empty tree has no such entry, so there Revert fills the dialog.
  if (TreeBox->EntryCount() > 0 && TreeBox->IsSelected(TreeBox->focused)) {
    PutCommand(cmOK);
    ClearEvent(event);
    return;
  }

  TreeBox->BuildTree(text);
  PathInput->SetText(text);
  PathInput->DrawView();
  // Back to the tree also after a button click took the focus, so Chdir is the default again.
  TreeBox->Select();
  ClearEvent(event);
}

bool TQuickDirDialog::Valid(uint16_t command) {
  if (command != cmOK) return true;
  std::string path = Cut(ExpandPath(Dos, PathInput->Data()), dos::kMaxPath);
  DropClosingBackslash(path);
  if (ChangeDriveAndDirectory(Dos, path)) return true;
  MessageBox(DeskTop(), "Invalid directory.", mfError | mfOKButton);
  return false;
}
