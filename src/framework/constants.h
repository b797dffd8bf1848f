// The framework's numbers: events, commands, options, states and flags.
#pragma once
#include <cstdint>

#include "terminal/key_codes.h"

// Event classes.
constexpr uint16_t evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002, evMouseMove = 0x0004,
                   evMouseAuto = 0x0008, evKeyDown = 0x0010, evMouseWheel = 0x0020, evCommand = 0x0100,
                   evBroadcast = 0x0200;
// Masks over the classes above. evMouse is 1 + 2 + 4 + 8, that is down, up, move and auto; the
// wheel, 0x0020, is outside it. evMessage covers the whole high byte, and so both evCommand and
// evBroadcast.
constexpr uint16_t evMouse = 0x000F, evKeyboard = 0x0010, evMessage = 0xFF00;
// Adds the wheel to the mouse events, since evMouse lacks it. evBroadcast is in neither mask.
constexpr uint16_t positionalEvents = evMouse | evMouseWheel, focusedEvents = evKeyboard | evCommand;

// One bit per button, so several can be combined in one value.
constexpr uint8_t mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04;

// Commands.
constexpr uint16_t cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4, cmZoom = 5, cmResize = 6, cmNext = 7,
                   cmPrev = 8, cmHelp = 9, cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14;
// TButton sends cmRecordHistory, cmGrabDefault and cmReleaseDefault as broadcasts to its owner.
// The last two carry the sending button in infoPtr, by which a receiver can recognise its own
// message.
constexpr uint16_t cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52, cmScrollBarChanged = 53,
                   cmScrollBarClicked = 54, cmSelectWindowNum = 55, cmListItemSelected = 56, cmRecordHistory = 60,
                   cmGrabDefault = 61, cmReleaseDefault = 62;

// View options.
constexpr uint16_t ofSelectable = 0x0001, ofTopSelect = 0x0002, ofFirstClick = 0x0004, ofFramed = 0x0008,
                   ofPreProcess = 0x0010, ofPostProcess = 0x0020, ofBuffered = 0x0040, ofTileable = 0x0080,
                   ofCenterX = 0x0100, ofCenterY = 0x0200, ofCentered = 0x0300, ofValidate = 0x0400;

// View states.
constexpr uint16_t sfVisible = 0x0001, sfCursorVis = 0x0002, sfCursorIns = 0x0004, sfShadow = 0x0008, sfActive = 0x0010,
                   sfSelected = 0x0020, sfFocused = 0x0040, sfDragging = 0x0080, sfDisabled = 0x0100, sfModal = 0x0200,
                   sfDefault = 0x0400, sfExposed = 0x0800;

// Grow modes: which edges follow the owner's bottom-right corner.
constexpr uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08, gfGrowAll = 0x0F;

// Window flags and dialog schemes.
constexpr uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
// TDialog passes this to TWindow as its number.
constexpr int wnNoNumber = 0;
// Plain values to choose from, not bits to combine. DialogPalette maps 0 to the application
// entries from 64 and 1 to those from 96; 2, like any other value, gets the gray ones from 32.
constexpr int dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2;

// Button flags.
constexpr uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04, bfGrabFocus = 0x08;

// Message box options.
constexpr uint16_t mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002, mfConfirmation = 0x0003,
                   mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400, mfCancelButton = 0x0800;

constexpr uint16_t hcNoContext = 0;

// Scroll bar parts, as reported with cmScrollBarClicked and used while tracking.
constexpr int sbLeftArrow = 0, sbRightArrow = 1, sbPageLeft = 2, sbPageRight = 3, sbUpArrow = 4, sbDownArrow = 5,
              sbPageUp = 6, sbPageDown = 7, sbIndicator = 8;
