// A modal message: a small dialog with a text and the buttons the options
// name, run on the desktop given. Returns the command of the button chosen,
// or cmCancel (Esc, close icon, or no desktop to run on).
#pragma once
#include <cstdint>
#include <string>

#include "framework/point_rect.h"

class TDeskTop;

// options: one of mfWarning, mfError, mfInformation, mfConfirmation in the
// lowest three bits, plus any of mfYesButton, mfNoButton, mfOKButton, mfCancelButton.
uint16_t MessageBox(TDeskTop* deskTop, const std::string& text, uint16_t options);
// The same in a dialog of the given bounds (desktop coordinates).
uint16_t MessageBoxRect(TDeskTop* deskTop, const TRect& bounds, const std::string& text, uint16_t options);

constexpr int kMessageBoxWidth = 40, kMessageBoxHeight = 9;
