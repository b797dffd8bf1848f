// The editor on an emulated machine and a headless 80 x 25 terminal, built
// as the interactive run builds it: a fresh palette state and application
// for each test.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "editor/palette_dialog.h"
#include "framework/program.h"
#include "palette/palette.h"
#include "palette/palette_state.h"
#include "shell/palette_app.h"
#include "support/dac_writes.h"
#include "support/emulated_machine.h"
#include "terminal/headless_terminal.h"

namespace testing_support {

class EditorFixture : public ::testing::Test {
 protected:
  explicit EditorFixture(int columns = 80, int rows = 25) : terminal(columns, rows) {}

  void SetUp() override {
    ReadPalette(machine.vga, palette.StartPalette);
    ReadPalette(machine.vga, palette.WorkPalette);
    StartApp();
    RecordDacWrites(machine.vga, writes);
  }
  void TearDown() override { app.reset(); }

  // A new application over the same palette state, as a second run would build it.
  void StartApp() {
    app.emplace(terminal, palette);
    dialog = app->PaletteDialog;
  }

  // Runs the application's loop over what the script holds, and over what
  // the handlers queued, without waiting for more.
  void Pump() {
    TPaletteApp& a = *app;
    while (!terminal.ScriptEmpty() || a.HasPendingEvents()) {
      TEvent e;
      a.GetEvent(e);
      a.HandleEvent(e);
      if (e.what != evNothing) a.EventError(e);
      if (app->InputClosed) break;
    }
  }
  void Key(uint16_t code, uint8_t shift = 0) {
    terminal.PushKey(code, shift);
    Pump();
  }
  void Command(uint16_t command) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    app->PutEvent(e);
    Pump();
  }
  // A dialog-relative cell on the screen (the dialog's origin is in desktop coordinates).
  TPoint Screen(int dx, int dy) const { return dialog->MakeGlobal({dx, dy}); }
  void Click(int dx, int dy) {
    const TPoint p = Screen(dx, dy);
    terminal.PushClick(p.x, p.y);
    Pump();
  }
  std::string DialogText(int dx, int dy, int count) const {
    const TPoint p = Screen(dx, dy);
    return terminal.Text(p.x, p.y, count);
  }
  TRgb Colour(uint8_t k) const {
    TRgb c;
    GetColor(machine.vga, k, c);
    return c;
  }
  void SetColour(uint8_t k, TRgb c) { SetColor(machine.vga, k, c); }

  EmulatedMachine machine;
  term::HeadlessTerminal terminal;
  TPaletteState palette{machine.vga, machine.dos};
  std::optional<TPaletteApp> app;
  TPaletteDialog* dialog = nullptr;
  std::vector<DacWrite> writes;
};

}  // namespace testing_support
