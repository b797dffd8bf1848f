#include "palette/palette_commands.h"

#include "dialogs/file_list_box.h"
#include "dialogs/file_name_dialog.h"
#include "dialogs/quick_dir_dialog.h"
#include "dos/dos.h"
#include "framework/desktop.h"
#include "framework/message_box.h"
#include "framework/modal_run.h"
#include "palette/palette.h"
#include "palette/palette_file.h"
#include "palette/theme_file.h"

namespace {

constexpr uint16_t kFileHistory = 0;

}  // namespace

void SavePaletteCommand(TDeskTop& deskTop, TPaletteState& state) {
  std::string name;
  const uint16_t command = ExecModal(deskTop,
                                     std::make_unique<TFileNameDialog>(&deskTop, state.Dos, "*.PAL", "Save to File",
                                                                       "~N~ame", foOkButton, kFileHistory),
                                     [&](TFileNameDialog& dialog) { name = dialog.ComposeFileName(); });
  // A double click on a file ends with cmOK: it saves to that file, as OK does.
  if (command == cmCancel || name.empty()) return;
  if (command != cmFileAccept && command != cmOK) return;

  // What the screen shows goes to the file whole or not at all: a save that
  // cannot be made says so and leaves any old file as it was.
  TPalette16 shown;
  ReadPalette(state.Vga, shown);
  const dos::Error error = state.Dos.ReplaceFile(name, shown.data(), sizeof shown);
  if (error == dos::errNone || error == dos::errWriteFault) state.WorkPalette = shown;
  if (error != dos::errNone) MessageBox(&deskTop, "Error saving file!", mfError | mfOKButton);
}

void LoadPaletteCommand(TDeskTop& deskTop, TPaletteState& state, TColorBars& bars) {
  auto dialog = std::make_unique<TFileNameDialog>(&deskTop, state.Dos, "*.PAL", "Load From File", "~N~ame",
                                                  foOpenButton, kFileHistory);
  dialog->FileListBox->Select();
  dialog->FileListBox->FocusItem(0);
  std::string name;
  const uint16_t command =
      ExecModal(deskTop, std::move(dialog), [&](TFileNameDialog& shown) { name = shown.ComposeFileName(); });
  if (command == cmCancel || name.empty()) return;

  // A theme of another program's format loads through the formats layer;
  // a .PAL file, and any file of no other format, is a palette file.
  color::Theme theme;
  const ThemeFileLoad asTheme = LoadThemeFile(state, name, theme);
  if (asTheme == ThemeFileLoad::Unreadable || (asTheme == ThemeFileLoad::NotATheme && !LoadPaletteFile(state, name))) {
    MessageBox(&deskTop, "Error loading file!", mfError | mfOKButton);
    return;
  }
  bars.SetBarValues(state.WorkPalette[state.CurrentColor]);
  // The bars move one at a time and write the colours they pass through;
  // the theme's own colours, at their full precision, go back over those.
  if (asTheme == ThemeFileLoad::Loaded) ApplyThemeColors(state, theme);
}

void ChangeDirectoryCommand(TDeskTop& deskTop, dos::Dos& dos) {
  ExecModal(deskTop, std::make_unique<TQuickDirDialog>(dos, 0, kFileHistory));
}
