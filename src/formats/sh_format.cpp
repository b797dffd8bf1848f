// A POSIX shell script that sets the theme's colours with terminal escapes:
// OSC 4 for the sixteen, OSC 10, 11, 12, 17 and 19 for the default
// colours. Inside tmux they go to the pane, as tmux takes them; with
// KELVARO_OUTER=1 through tmux's passthrough to the terminal it runs in.
// The Linux console gets its own ESC ] P and no default colours: it has
// none apart from its palette.
#include <string>

#include "formats/all_formats.h"
#include "formats/color_values.h"

namespace formats {

namespace {

using color::Special;

// xterm's numbers of the dynamic colours; the cursor's text has none.
struct Dynamic {
  Special special;
  int osc;
};
constexpr Dynamic kDynamic[] = {
    {Special::Foreground, 10},          {Special::Background, 11},          {Special::Cursor, 12},
    {Special::SelectionBackground, 17}, {Special::SelectionForeground, 19},
};

constexpr const char* kHeader =
    "#!/bin/sh\n"
    "# Kelvaro palette: sets the terminal's colours.\n"
    "# Inside tmux the colours are the pane's. To set the terminal tmux runs in\n"
    "# instead, run this with KELVARO_OUTER=1 (tmux's allow-passthrough must be\n"
    "# on). On the Linux console only the sixteen colours are set.\n"
    "osc() {  # number[;index] rrggbb\n"
    "  r=${2%????}\n"
    "  g=${2#??}\n"
    "  g=${g%??}\n"
    "  b=${2#????}\n"
    "  if [ -n \"$TMUX\" ] && [ \"${KELVARO_OUTER-}\" = 1 ]; then\n"
    "    printf '\\033Ptmux;\\033\\033]%s;rgb:%s/%s/%s\\033\\033\\\\\\033\\\\' \"$1\" \"$r\" \"$g\" \"$b\"\n"
    "  else\n"
    "    printf '\\033]%s;rgb:%s/%s/%s\\033\\\\' \"$1\" \"$r\" \"$g\" \"$b\"\n"
    "  fi\n"
    "}\n"
    "color() {  # index rrggbb\n"
    "  if [ \"$TERM\" = linux ]; then\n"
    "    printf '\\033]P%x%s' \"$1\" \"$2\"\n"
    "  else\n"
    "    osc \"4;$1\" \"$2\"\n"
    "  fi\n"
    "}\n";

std::string Write(const color::Theme& theme) {
  std::string out = kHeader;
  for (int n = 0; n < 16; ++n)
    if (const auto& rgb = theme.colors[static_cast<std::size_t>(n)])
      out += "color " + std::to_string(n) + " " + HexDigits(*rgb) + "\n";
  std::string dynamic;
  for (const Dynamic& d : kDynamic)
    if (const auto& rgb = theme[d.special]) dynamic += "  osc " + std::to_string(d.osc) + " " + HexDigits(*rgb) + "\n";
  if (!dynamic.empty()) out += "if [ \"$TERM\" != linux ]; then\n" + dynamic + "fi\n";
  return out;
}

}  // namespace

const Format kShFormat = {
    .name = "sh",
    .summary = "a POSIX shell script sending the escapes",
    .fileNameHints = ".sh",
    .write = Write,
    .holds = {.specials = kAllSpecials & ~Bit(Special::CursorText), .someColors = true},
};

}  // namespace formats
