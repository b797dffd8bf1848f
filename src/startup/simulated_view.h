// kelvaro --simulate on a terminal: its colours (the sixteen, and its
// foreground, background, cursor and selection colours) replaced by what a
// viewer with a colour-vision deficiency sees, so that every program on
// the screen shows them, then put back bit for bit. The colours are asked and
// put back as the editor asks for them and discards its changes, under the
// terminal guard, so that a signal puts them back too.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "readability/vision_simulation.h"

namespace term {
class Tty;
}

// Until a key is pressed or `lasting` has passed (for ever without it). A
// colour the terminal does not report stays as it is, and *notice says so;
// on the Linux console, so does a colour map the console refuses (the
// colours then go to this console alone). Keys typed before the view
// showed go back to the terminal's input. False, with *error, when the
// terminal reported no colour or could not be written to.
bool ShowSimulatedView(term::Tty& tty, readability::Deficiency deficiency,
                       std::optional<std::chrono::milliseconds> lasting, std::string* error, std::string* notice);
