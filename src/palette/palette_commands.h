// The editor's save, load and directory commands, each one modal dialog.
#pragma once

void SavePaletteCommand();
void LoadPaletteCommand();
void ChangeDirectoryCommand();
