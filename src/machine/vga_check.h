// Whether there is a VGA: asked of the video BIOS, and, for start-up,
// whether this host can stand in for one at all.
#pragma once

namespace vga {
class Vga;
}

namespace machine {

// The video refresh-control call (AL=00h, BL=36h) answers 12h in AL only
// on a VGA.
bool IsVgaPresent(const vga::Vga& card);

// A terminal can show the VGA's text screen when there is a controlling
// terminal and it is not a dumb one (TERM set and not "dumb").
bool TerminalCanShowVga(bool hasControllingTerminal, const char* term);
// The same for this process: opens /dev/tty to see, reads TERM. With
// keptTerminal the open terminal is handed back (-1 without one), for a
// caller that goes on to use it; else it is closed.
bool HostHasVga(int* keptTerminal = nullptr);

}  // namespace machine
