/*
 * Shows the about box as a modal dialog, with one palette entry recoloured for as long as it is
 * open.
 */
#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/modal_run.h"
#include "framework/static_text.h"
#include "palette/palette.h"
#include "shell/palette_app.h"

namespace {
// Colour 3 while the box is open: the box's cyan background turns amber.
constexpr TRgb kAboutTone{48, 32, 0};

// The second line's \x03 has a literal to itself because a hex escape takes in every hex digit
// that follows; joined to the text, it would swallow the leading digits.
const char* const kAboutText = "\x03Halvern & Quist Publishing\r"
                               "\x03"
                               "1427 Larkspur Avenue\r"
                               "\x03Marlow Springs, OR 97999\r"
                               "\x03(555) 014-2287";
}  // namespace

void TPaletteApp::ShowAboutBox() {
  // Entry 3 must be read before it is overwritten: this copy is what the last line puts back once
  // the modal run returns.
  TRgb saved;
  ::GetColor(Palette.Vga, 3, saved);
  ::SetColor(Palette.Vga, 3, kAboutTone);

  auto box = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Tintora");
  box->options |= ofCentered;
  box->dialogPalette = dpCyanDialog;
  box->Insert(new TStaticText(TRect(1, 2, 39, 6), kAboutText));
  box->Insert(new TButton(TRect(15, 7, 25, 9), "Ok", cmOK, bfNormal));
  ExecModal(*deskTop, std::move(box));

  ::SetColor(Palette.Vga, 3, saved);
}
