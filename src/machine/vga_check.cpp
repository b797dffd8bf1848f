/*
 * Answers two separate questions: whether the emulated card reports itself present, and whether
 * the host's terminal can display it.
 */
#include "machine/vga_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "machine/vga.h"

namespace machine {

bool IsVgaPresent(const vga::Vga& card) { return card.RefreshControl(0x00, 0x36) == 0x12; }

bool TerminalCanShowVga(bool hasControllingTerminal, const char* term) {
  return hasControllingTerminal && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

bool HostHasVga(int* keptTerminal) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  const bool hasTerminal = fd >= 0;
  // The descriptor is handed over even when TERM then makes the answer false, so the caller owns
  // it either way.
  if (keptTerminal)
    *keptTerminal = fd;
  else if (hasTerminal)
    close(fd);
  return TerminalCanShowVga(hasTerminal, std::getenv("TERM"));
}

}  // namespace machine
