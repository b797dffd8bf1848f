/*
 * Builds a titled dialog with a text and a row of buttons, runs it modally and returns the command
 * that ended it. Both entry points settle only the bounds and then share Run, which fills the
 * dialog and passes its ownership on to ExecModal.
 */
#include "framework/message_box.h"

#include <memory>
#include <vector>

#include "framework/button.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/modal_run.h"
#include "framework/static_text.h"

namespace {

constexpr int kButtonWidth = 10, kButtonHeight = 2, kButtonGap = 2;

const char* TitleFor(uint16_t options) {
  // The low three bits are one number, not separate flags; the button options are tested bit by
  // bit in Run.
  switch (options & 0x7) {
    case mfError: return "Error";
    case mfInformation: return "Information";
    case mfConfirmation: return "Confirm";
    default: return "Warning";
  }
}

struct ButtonKind {
  uint16_t option;
  const char* title;
  uint16_t command;
};

constexpr ButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

uint16_t Run(TDeskTop& deskTop, std::unique_ptr<TDialog> dialog, const std::string& text, uint16_t options) {
  const TPoint s = dialog->size;
  dialog->Insert(new TStaticText(TRect(3, 2, s.x - 2, s.y - 3), text));

  // The buttons side by side, centred on the row above the frame; the first is the default.
  std::vector<const ButtonKind*> chosen;
  // The table's order decides both the layout and the default button: Yes and Cancel together give
  // Yes first, however the options were combined.
  for (const ButtonKind& k : kButtons)
    if (options & k.option) chosen.push_back(&k);
  const int count = static_cast<int>(chosen.size());
  // Two buttons take 2 * 10 + 2 = 22 columns, so in a dialog 40 wide they start at (40 - 22) / 2 =
  // 9 and 21. Without buttons the gap term must be zero rather than negative.
  const int total = count * kButtonWidth + (count > 0 ? (count - 1) * kButtonGap : 0);
  int x = (s.x - total) / 2;
  const int y = s.y - 3;
  TButton* first = nullptr;
  for (const ButtonKind* k : chosen) {
    auto* b = new TButton(TRect(x, y, x + kButtonWidth, y + kButtonHeight), k->title, k->command,
                          first ? bfNormal : bfDefault);
    dialog->Insert(b);
    if (!first) first = b;
    x += kButtonWidth + kButtonGap;
  }
  if (first) first->Select();

  return ExecModal(deskTop, std::move(dialog));
}

}  // namespace

uint16_t MessageBox(TDeskTop* deskTop, const std::string& text, uint16_t options) {
  if (!deskTop) return cmCancel;
  // Only the size of this rectangle matters, as ofCentered sets the position.
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, kMessageBoxWidth, kMessageBoxHeight), TitleFor(options));
  // Centred on insertion, and kept centred when the screen changes size.
  dialog->options |= ofCentered;
  return Run(*deskTop, std::move(dialog), text, options);
}

uint16_t MessageBoxRect(TDeskTop* deskTop, const TRect& bounds, const std::string& text, uint16_t options) {
  if (!deskTop) return cmCancel;
  return Run(*deskTop, std::make_unique<TDialog>(bounds, TitleFor(options)), text, options);
}
