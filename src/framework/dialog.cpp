/*
 * Gives a window its dialog keys and the commands that end a modal run. Esc and Enter are not
 * acted on directly but put back as new events, a cmCancel command and a cmDefault broadcast.
 */
#include "framework/dialog.h"

#include "framework/colors.h"

TDialog::TDialog(const TRect& bounds, const std::string& aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
}

const TPalette& TDialog::GetPalette() const { return DialogPalette(dialogPalette); }

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  // The window goes first, so a key that a subview has used up and cleared does not close the
  // dialog.
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      PutCommand(cmCancel);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbEnter) {
      TEvent press;
      press.what = evBroadcast;
      press.message.command = cmDefault;
      PutEvent(press);
      ClearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        if (state & sfModal) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default: break;
    }
  }
}

// Cancel skips the window's own check, so invalid contents cannot hold the user in the dialog.
bool TDialog::Valid(uint16_t command) { return command == cmCancel || TWindow::Valid(command); }
