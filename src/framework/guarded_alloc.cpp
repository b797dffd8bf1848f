/*
 * Wraps malloc and free with a countdown that can make allocations fail on purpose.
 */
#include "framework/guarded_alloc.h"

#include <cstdlib>

namespace {

// How many more guarded allocations may succeed; negative means no limit.
int remainingAllocations = -1;

}  // namespace

void SetAllocationLimit(int n) { remainingAllocations = n < 0 ? -1 : n; }
void ClearAllocationLimit() { remainingAllocations = -1; }

bool GuardedAllocationPermitted() { return remainingAllocations != 0; }

void NoteGuardedAllocation() {
  if (remainingAllocations > 0) --remainingAllocations;
}

void* GuardedAllocate(std::size_t bytes) {
  if (!GuardedAllocationPermitted()) return nullptr;
  // malloc(0) may return null, so one byte is requested instead and nullptr keeps meaning failure.
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p) NoteGuardedAllocation();
  return p;
}

void GuardedFree(void* p) { std::free(p); }
