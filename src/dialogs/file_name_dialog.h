// The modal dialog that asks for a file name: a name input with a history
// list, the file list, the information pane and a column of buttons chosen
// by an options word. Typing a pattern, a directory or a drive changes what
// the list shows and keeps the dialog open; OK and Open close it only on a
// legal file name, which ComposeFileName then gives in full.
#pragma once
#include <cstdint>
#include <string>

#include "dos/dos.h"
#include "framework/dialog.h"
#include "framework/input_line.h"

class TFileListBox;

// Commands of the dialog; cmEntryFocused (806) is in file_list_box.h.
constexpr uint16_t cmFileAccept = 800;     // OK or Open
constexpr uint16_t cmFileOverwrite = 801;  // Replace
constexpr uint16_t cmNameClear = 802;      // Clear: ends without checking the name
constexpr uint16_t cmFilePreset = 803;     // the check made for a preset name with wildcards

// The options word: which buttons the dialog has, and whether it lists at once.
constexpr uint16_t foOkButton = 1;
constexpr uint16_t foOpenButton = 2;
constexpr uint16_t foReplaceButton = 4;
constexpr uint16_t foClearButton = 8;
constexpr uint16_t foHelpButton = 16;
constexpr uint16_t foNoInitialRead = 256;

// The dialog's data record: one path of at most 79 characters, ending in a 0 byte.
constexpr int kFileNameRecSize = static_cast<int>(dos::kMaxPath) + 1;

// The name input: it follows the entries the list announces while the user
// works in the list, and leaves typed text alone while it has the focus.
class TFileNameInput : public TInputLine {
 public:
  TFileNameInput(const TRect& bounds, int aMaxLen);
  void HandleEvent(TEvent& event) override;
};

class TFileNameDialog : public TDialog {
 public:
  // Lists and checks names on aDos; deskTop, where the dialog is to run,
  // shows what goes wrong in the first listing, made before it runs.
  TFileNameDialog(TDeskTop* deskTop, dos::Dos& aDos, const std::string& pattern, const std::string& title,
                  const std::string& inputLabel, uint16_t aOptions, uint16_t historyId);
  ~TFileNameDialog() override;

  // OK, Open, Replace and Clear end the modal run (if Valid agrees).
  void HandleEvent(TEvent& event) override;
  // Whether the dialog may end with the command. A pattern, a directory or a
  // drive in the name re-lists and answers false; an illegal name says so
  // and answers false.
  bool Valid(uint16_t command) override;
  // The record (kFileNameRecSize bytes) receives ComposeFileName.
  void GetData(void* rec) override;
  // The record's path becomes the input's text and the folder is listed
  // again; a path with wildcards is then taken as a new pattern.
  void SetData(const void* rec) override;

  // The full file name (at most 79 characters) from the input's text,
  // Folder and Pattern: a name without extension takes Pattern's. A name
  // that only the host can hold keeps its letters as typed and is never
  // cut: an entry of that name there is given by its DOS name, a new one
  // as typed (longer than 79, and Valid refuses it).
  std::string ComposeFileName();
  // Lists Pattern in the current directory and makes that the Folder; a
  // warning shows on deskTop.
  void ReadCurrentDirectory(TDeskTop* deskTop);
  // ComposeFileName for a long last part (dos::IsLongName) typed after dirText.
  std::string ComposeHostFileName(const std::string& dirText, const std::string& name);
  // True for a valid directory; otherwise "Invalid drive or directory." and
  // the focus goes back to the name input.
  bool ConfirmDirectory(const std::string& path);

  dos::Dos& Dos;
  TFileNameInput* NameInput = nullptr;
  TFileListBox* FileListBox = nullptr;
  std::string Pattern;  // wildcard part of the listing, "*.PAL"
  // The listed directory, ending in a backslash. With foNoInitialRead it
  // starts empty, which every reader takes as the current directory.
  std::string Folder;
};
