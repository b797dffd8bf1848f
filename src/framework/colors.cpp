#include "framework/colors.h"

#include <vector>

#include "framework/constants.h"

namespace {

// A dialog scheme's attributes, built around its background colour so the
// three schemes differ only where the background shows.
std::vector<uint8_t> DialogAttributes(uint8_t bg, uint8_t text, uint8_t bright, uint8_t accent) {
  const auto on = [bg](uint8_t fg) { return static_cast<uint8_t>((bg << 4) | fg); };
  return {
      on(text), on(bright), on(0x0A),                          // frame passive, active, icon
      0x31,     0x31,                                          // scroll bar page, controls
      on(text),                                                // static text
      on(text), on(bright), on(accent),                        // label normal, highlight, shortcut
      0x20,     0x2B,       0x2F,       0x78, 0x2E, on(0x00),  // buttons
      0x30,     0x3F,       0x3E,                              // cluster
      0x1F,     0x2F,       0x1A,                              // input line
      0x31,     0x2A,                                          // history arrow, sides
      0x31,     0x31,                                          // history window scroll bar
      0x30,     0x2F,       0x3E,       0x31,                  // list viewer
      0x13,                                                    // information pane
      0x38,     0x00,
  };
}

TPalette BuildApplication() {
  std::vector<uint8_t> e = {0x17, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24};
  const auto window = [&e](uint8_t bg) {
    const auto on = [bg](uint8_t fg) { return static_cast<uint8_t>((bg << 4) | fg); };
    const std::vector<uint8_t> w = {on(0x07), on(0x0F), on(0x0A), 0x31, 0x31, on(0x0E), 0x71, 0x00};
    e.insert(e.end(), w.begin(), w.end());
  };
  window(1);
  window(3);
  window(7);
  const auto gray = DialogAttributes(7, 0x00, 0x0F, 0x0E);
  const auto blue = DialogAttributes(1, 0x0F, 0x0E, 0x0B);
  const auto cyan = DialogAttributes(3, 0x00, 0x0F, 0x0E);
  e.insert(e.end(), gray.begin(), gray.end());
  e.insert(e.end(), blue.begin(), blue.end());
  e.insert(e.end(), cyan.begin(), cyan.end());
  return TPalette(std::move(e));
}

TPalette DialogMap(uint8_t first) {
  std::vector<uint8_t> e;
  for (int i = 0; i < 32; ++i) e.push_back(static_cast<uint8_t>(first + i));
  return TPalette(std::move(e));
}

}  // namespace

const TPalette& ApplicationPalette() {
  static const TPalette palette = BuildApplication();
  return palette;
}

const TPalette& DialogPalette(int scheme) {
  static const TPalette gray = DialogMap(32), blue = DialogMap(64), cyan = DialogMap(96);
  switch (scheme) {
    case dpBlueDialog: return blue;
    case dpCyanDialog: return cyan;
    default: return gray;
  }
}
