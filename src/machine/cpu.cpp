#include "machine/cpu.h"

#include <atomic>

namespace machine {

namespace {

std::atomic<CpuProbe> installedProbe{nullptr};

constexpr uint16_t kHighFlagBits = 0xF000;  // bits 12-15: IOPL, NT, reserved
constexpr uint32_t kAlignmentCheck = 0x40000;

#if defined(__x86_64__) || defined(__i386__)

// Writes value into the 16-bit FLAGS and reads them back; the flags as
// they were are put back before returning.
uint16_t WriteAndReadFlags16(uint16_t value) {
  uint16_t result;
#if defined(__x86_64__)
  // Step over the red zone: the compiler may keep locals below %rsp.
  asm volatile("sub $128, %%rsp\n\t"
               "pushfw\n\t"
               "pushw %w[value]\n\t"
               "popfw\n\t"
               "pushfw\n\t"
               "popw %w[result]\n\t"
               "popfw\n\t"
               "add $128, %%rsp\n\t"
               : [result] "=&r"(result)
               : [value] "r"(value)
               : "cc", "memory");
#else
  asm volatile("pushfw\n\t"
               "pushw %w[value]\n\t"
               "popfw\n\t"
               "pushfw\n\t"
               "popw %w[result]\n\t"
               "popfw\n\t"
               : [result] "=&r"(result)
               : [value] "r"(value)
               : "cc", "memory");
#endif
  return result;
}

uint16_t ReadFlags16() {
  uint16_t result;
#if defined(__x86_64__)
  asm volatile("sub $128, %%rsp\n\t"
               "pushfw\n\t"
               "popw %w[result]\n\t"
               "add $128, %%rsp\n\t"
               : [result] "=r"(result)
               :
               : "memory");
#else
  asm volatile("pushfw\n\t"
               "popw %w[result]\n\t"
               : [result] "=r"(result)
               :
               : "memory");
#endif
  return result;
}

// Inverts the alignment-check flag and reports whether it changed. With AC
// set, a misaligned access in user mode faults, so the stack is aligned
// first and the flags are put back at once.
bool AlignmentFlagToggles() {
  unsigned long first, second, scratch, savedStack;
#if defined(__x86_64__)
  asm volatile("sub $128, %%rsp\n\t"
               "mov %%rsp, %[stack]\n\t"
               "and $-16, %%rsp\n\t"
               "pushfq\n\t"
               "pop %[first]\n\t"
               "mov %[first], %[scratch]\n\t"
               "xor %[ac], %[scratch]\n\t"
               "push %[scratch]\n\t"
               "popfq\n\t"
               "pushfq\n\t"
               "pop %[second]\n\t"
               "push %[first]\n\t"
               "popfq\n\t"
               "mov %[stack], %%rsp\n\t"
               "add $128, %%rsp\n\t"
               : [first] "=&r"(first), [second] "=&r"(second), [scratch] "=&r"(scratch), [stack] "=&r"(savedStack)
               : [ac] "i"(kAlignmentCheck)
               : "cc", "memory");
#else
  asm volatile("mov %%esp, %[stack]\n\t"
               "and $-4, %%esp\n\t"
               "pushfl\n\t"
               "pop %[first]\n\t"
               "mov %[first], %[scratch]\n\t"
               "xor %[ac], %[scratch]\n\t"
               "push %[scratch]\n\t"
               "popfl\n\t"
               "pushfl\n\t"
               "pop %[second]\n\t"
               "push %[first]\n\t"
               "popfl\n\t"
               "mov %[stack], %%esp\n\t"
               : [first] "=&r"(first), [second] "=&r"(second), [scratch] "=&r"(scratch), [stack] "=&r"(savedStack)
               : [ac] "i"(kAlignmentCheck)
               : "cc", "memory");
#endif
  return ((first ^ second) & kAlignmentCheck) != 0;
}

#endif

}  // namespace

int32_t ClassifyCpu(uint16_t flagsAfterClear, uint16_t flagsAfterSet, bool alignmentFlagToggles) {
  // The 8086 family keeps bits 12-15 set whatever is written.
  if ((flagsAfterClear & kHighFlagBits) == kHighFlagBits) return kCpu8088;
  // In real mode the 80286 keeps them clear. (In user mode today IOPL
  // cannot change and bit 15 stays 0, but NT can be set, so a modern
  // processor is never taken for either.)
  if ((flagsAfterSet & kHighFlagBits) == 0) return kCpu80286;
  return alignmentFlagToggles ? kCpu80486 : kCpu80386;
}

int32_t DetectCpuType() {
#if defined(__x86_64__) || defined(__i386__)
  uint16_t original = ReadFlags16();
  uint16_t afterClear = WriteAndReadFlags16(static_cast<uint16_t>(original & ~kHighFlagBits));
  if ((afterClear & kHighFlagBits) == kHighFlagBits) return ClassifyCpu(afterClear, 0, false);
  uint16_t afterSet = WriteAndReadFlags16(static_cast<uint16_t>(original | kHighFlagBits));
  if ((afterSet & kHighFlagBits) == 0) return ClassifyCpu(afterClear, afterSet, false);
  return ClassifyCpu(afterClear, afterSet, AlignmentFlagToggles());
#else
  return kCpu80486;
#endif
}

int32_t GetCpuType() {
  CpuProbe probe = installedProbe.load();
  return probe ? probe() : DetectCpuType();
}

void InstallCpuProbe(CpuProbe probe) { installedProbe.store(probe); }

}  // namespace machine
