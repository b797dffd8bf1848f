/*
 * Turns the text of the name input into a full path and decides whether it ends the dialog or
 * changes the listing. ComposeFileName fills in what the text lacks from Folder and Pattern, and
 * Valid updates them when the result has wildcards or is a directory. A listing announces its
 * first entry back to the input, so whether the input is selected at that moment decides whether
 * its text changes. GetData composes the name afresh, so it depends on text, Folder and Pattern
 * still being as Valid accepted them.
 */
#include "dialogs/file_name_dialog.h"

#include "dialogs/file_info_bar.h"
#include "dialogs/file_list_box.h"
#include "dialogs/path_helpers.h"
#include "dos/dos_names.h"
#include "dos/dos_wildcard.h"
#include "framework/button.h"
#include "framework/history.h"
#include "framework/label.h"
#include "framework/message_box.h"
#include "framework/scroll_bar.h"

namespace {

constexpr int kButtonStep = 3;  // lines from one button to the next

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

TFileNameInput::TFileNameInput(const TRect& bounds, int aMaxLen) : TInputLine(bounds, aMaxLen) {
  eventMask |= evBroadcast;
}

void TFileNameInput::HandleEvent(TEvent& event) {
  TInputLine::HandleEvent(event);
  if (event.what != evBroadcast || event.message.command != cmEntryFocused || (state & sfSelected)) return;
  const auto* entry = static_cast<const TFileEntry*>(event.message.infoPtr);
  const auto* dialog = dynamic_cast<const TFileNameDialog*>(owner);
  if (!entry || !dialog) return;
  std::string text = entry->Name;
  // The pattern makes the text a wildcard path, so accepting it re-lists: in "C:\ART\OLD\", ".."
  // becomes "..\*.PAL", which ComposeFileName expands to "C:\ART\*.PAL".
  if (IsDirectory(*entry)) text += "\\" + dialog->Pattern;
  SetText(Cut(text, static_cast<std::size_t>(maxLen)));
  DrawView();
}

TFileNameDialog::TFileNameDialog(TDeskTop* deskTop, dos::Dos& aDos, const std::string& pattern,
                                 const std::string& title, const std::string& inputLabel, uint16_t aOptions,
                                 uint16_t historyId)
    : TDialog(TRect(15, 1, 64, 20), title), Dos(aDos) {
  options |= ofCentered;
  Pattern = Cut(pattern, dos::kMaxPath);

  NameInput = new TFileNameInput(TRect(3, 3, 31, 4), static_cast<int>(dos::kMaxPath));
  NameInput->SetText(Pattern);
  Insert(NameInput);
  Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputLabel), 3), inputLabel, NameInput));
  Insert(new THistory(TRect(31, 3, 34, 4), NameInput, historyId));
  auto* bar = new TScrollBar(TRect(3, 14, 34, 15));
  Insert(bar);
  FileListBox = new TFileListBox(Dos, TRect(3, 6, 34, 14), bar);
  Insert(FileListBox);
  Insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", FileListBox));

  // The first of the optional buttons is the default one.
  struct ButtonChoice {
    bool present;
    const char* title;
    uint16_t command;
    bool optional;
  };
  const ButtonChoice buttons[] = {
      {(aOptions & foOpenButton) != 0, "~O~pen", cmFileAccept, true},
      {(aOptions & foOkButton) != 0, "O~K~", cmFileAccept, true},
      {(aOptions & foReplaceButton) != 0, "~R~eplace", cmFileOverwrite, true},
      {(aOptions & foClearButton) != 0, "~C~lear", cmNameClear, true},
      {true, "Cancel", cmCancel, false},
      {(aOptions & foHelpButton) != 0, "Help", cmHelp, false},
  };
  TRect r(35, 3, 46, 5);
  bool defaultGiven = false;
  for (const ButtonChoice& b : buttons) {
    if (!b.present) continue;
    // With OK and Clear present, OK is the default; Cancel and Help cannot be, as they are not
    // optional.
    const bool isDefault = b.optional && !defaultGiven;
    if (isDefault) defaultGiven = true;
    Insert(new TButton(r, b.title, b.command, isDefault ? bfDefault : bfNormal));
    r.a.y += kButtonStep;
    r.b.y += kButtonStep;
  }

  Insert(new TFileInfoBar(TRect(1, 16, 48, 18)));

  // Selected before the first listing, the input ignores the entry that listing announces and
  // keeps showing the pattern.
  NameInput->Select();
  if (!(aOptions & foNoInitialRead)) ReadCurrentDirectory(deskTop);
}

TFileNameDialog::~TFileNameDialog() = default;

void TFileNameDialog::ReadCurrentDirectory(TDeskTop* deskTop) {
  // Pattern goes in without a folder, so ExpandPath completes it with the current directory, the
  // one Folder then records. Pattern must hold no directory part for the two to agree.
  FileListBox->ScanDirectory(Pattern, deskTop);
  Folder = CurrentDirectory(Dos);
}

void TFileNameDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmFileAccept:
    case cmFileOverwrite:
    case cmNameClear:
      EndModal(event.message.command);
      ClearEvent(event);
      break;
    default: break;
  }
}

std::string TFileNameDialog::ComposeFileName() {
  std::string s = NameInput->Data();
  // This call also trims s and cuts it to 79 characters, so it comes before s is taken apart.
  const bool relative = IsRelativeName(s);
  // Long names leave here because ExpandPath would turn their letters to upper case.
  if (const std::string last = LastPathPart(s); dos::IsLongName(last)) {
    const std::string dirText = s.substr(0, s.size() - last.size());
    return ComposeHostFileName(relative ? Folder + dirText : dirText, last);
  }
  // "\FOO" is not relative: it goes to the root of the default drive, whatever drive Folder is on.
  s = relative ? ExpandPath(Dos, Folder + s) : ExpandPath(Dos, s);
  s = Cut(s, dos::kMaxPath);

  std::string path, name, ext;
  SplitPath(s, path, name, ext);
  if (!name.empty() && !ext.empty()) return s;
  // An existing directory "ART" must return here, or it would become "ART.PAL" below.
  if (IsDirectoryEntry(Dos, s)) return s;

  std::string patternDir, patternName, patternExt;
  SplitPath(Pattern, patternDir, patternName, patternExt);
  // With Pattern "*.PAL", a bare folder gets "*.PAL", ".TXT" becomes "*.TXT", "F*" becomes
  // "F*.PAL" and "FOO" becomes "FOO.PAL".
  if (name.empty() && ext.empty())
    s = path + patternName + patternExt;
  else if (name.empty())
    s = path + patternName + ext;
  else if (dos::HasWildcards(name))
    s = path + name + patternExt;
  else
    s = path + name + StripWildcards(patternExt);
  return Cut(s, dos::kMaxPath);
}

std::string TFileNameDialog::ComposeHostFileName(const std::string& dirText, const std::string& name) {
  std::string dir = ExpandPath(Dos, dirText);
  if (dir.back() != '\\') dir += '\\';
  // The entry there by its DOS name: a folder as it is, a file with or
  // without the pattern's extension added.
  auto existing = [&](const std::string& candidate, uint8_t attr, std::string& found) {
    dos::SearchRec rec;
    if (Dos.FindFirst(dir + candidate, attr, rec) != dos::errNone) return false;
    // A DOS search with the directory bit returns plain files as well, so the entry's own
    // attribute has to be checked.
    if ((attr & dos::faDirectory) && !(rec.attr & dos::faDirectory)) return false;
    found = dir + rec.name;
    return true;
  };
  std::string found;
  // Folders are tried first, before an extension can be added to the name.
  if (existing(name, dos::faDirectory | dos::faHidden | dos::faSystem, found)) return found;
  std::string fileName = name;
  if (name.find('.') == std::string::npos) {
    std::string patternDir, patternName, patternExt;
    SplitPath(Pattern, patternDir, patternName, patternExt);
    fileName += StripWildcards(patternExt);
  }
  if (existing(fileName, dos::faHidden | dos::faSystem, found)) return found;
  return dir + fileName;
}

bool TFileNameDialog::ConfirmDirectory(const std::string& path) {
  if (IsValidDirectory(Dos, path)) return true;
  MessageBox(DeskTop(), "Invalid drive or directory.", mfError | mfOKButton);
  NameInput->Select();
  return false;
}

bool TFileNameDialog::Valid(uint16_t command) {
  if (command == cmValid) return true;
  if (!TDialog::Valid(command)) return false;
  const std::string fileName = ComposeFileName();
  if (command == cmCancel || command == cmNameClear) return true;

  // Wildcards are tested before directories: a search for "*.*" may find a directory first, and
  // the pattern would then be taken for a folder name.
  if (dos::HasWildcards(fileName)) {
    // A new pattern, possibly in another folder.
    std::string dir, name, ext;
    SplitPath(fileName, dir, name, ext);
    // Checked before Folder and Pattern change, so a bad directory leaves them and the list as
    // they were.
    if (!ConfirmDirectory(dir)) return false;
    Folder = dir;
    Pattern = name + ext;
    // The focus moves before the scan so that the input, no longer selected, takes the first
    // entry's name. For a preset the focus stays put, and a selected input keeps its text.
    if (command != cmFilePreset) FileListBox->Select();
    FileListBox->ScanDirectory(Folder + Pattern);
    return false;
  }
  if (IsDirectoryEntry(Dos, fileName)) {
    if (!ConfirmDirectory(fileName)) return false;
    // Pattern stays: "ART" typed in "C:\" lists "C:\ART\*.PAL".
    Folder = fileName + "\\";
    if (command != cmFilePreset) FileListBox->Select();
    FileListBox->ScanDirectory(Folder + Pattern);
    return false;
  }
  if (IsLegalFileName(Dos, fileName)) return true;
  MessageBox(DeskTop(), "Invalid file name.", mfError | mfOKButton);
  return false;
}

void TFileNameDialog::GetData(void* rec) {
  const std::string fileName = Cut(ComposeFileName(), dos::kMaxPath);
  auto* out = static_cast<char*>(rec);
  // copy writes no terminator; with at most 79 characters the 0 byte lands at index 79 at the
  // latest, the record's last byte.
  fileName.copy(out, fileName.size());
  out[fileName.size()] = '\0';
}

void TFileNameDialog::SetData(const void* rec) {
  TDialog::SetData(rec);
  const std::string& text = NameInput->Data();
  if (!text.empty() && dos::HasWildcards(text)) {
    // Called for its effect on Folder, Pattern and the list; the answer is of no use here, as no
    // modal run is ending.
    Valid(cmFilePreset);
    NameInput->Select();
  }
}
