// The Linux console's colour map: what GIO_CMAP reads and PIO_CMAP writes,
// one map for all consoles (as the VGA's DAC is one for the screen), and
// what the console's palette escape (ESC ] P) does not change.
//
// The console's requests go through one replaceable ioctl, so tests can
// play a console on a pty: there is no VT to test on.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace term {

// 16 x (r, g, b), 0..255 each, by ANSI index.
using ConsoleColorMap = std::array<uint8_t, 48>;

// From <linux/kd.h>; spelled out so the files build everywhere. Elsewhere
// the requests simply fail, which is the right answer there.
constexpr unsigned long kGetKeyboardType = 0x4B33;  // KDGKBTYPE
constexpr unsigned long kGetColorMap = 0x4B70;      // GIO_CMAP
constexpr unsigned long kPutColorMap = 0x4B71;      // PIO_CMAP

using ConsoleIoctl = int (*)(int fd, unsigned long request, void* arg);
// Replaces the ioctl the console's requests go through; nullptr puts the
// real one back.
void SetConsoleIoctl(ConsoleIoctl ioctl);
// One console request through it. Async-signal-safe.
int CallConsoleIoctl(int fd, unsigned long request, void* arg);

[[nodiscard]] bool ReadConsoleColorMap(int fd, ConsoleColorMap& map, std::string* error);
// Fails where the console does not permit it: fd is no VT, or neither its
// controlling terminal nor the caller allowed to configure terminals.
// Async-signal-safe with error null.
[[nodiscard]] bool WriteConsoleColorMap(int fd, const ConsoleColorMap& map, std::string* error = nullptr);

}  // namespace term
