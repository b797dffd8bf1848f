/*
 * Keeps one process-wide flag byte in a relaxed atomic, so access never tears but orders no other
 * data.
 */
#include "machine/keyboard_flags.h"

#include <atomic>

namespace machine {

namespace {
std::atomic<uint8_t> flagByte{0};
}  // namespace

uint8_t BiosKeyboardFlags() { return flagByte.load(std::memory_order_relaxed); }

void SetBiosKeyboardFlags(uint8_t flags) { flagByte.store(flags, std::memory_order_relaxed); }

}  // namespace machine
