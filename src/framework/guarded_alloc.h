// Allocation that answers "no" instead of ending the program when memory
// runs out. A test may set a limit on how many more guarded allocations
// succeed, to see how a caller copes with low memory.
#pragma once
#include <cstddef>
#include <new>
#include <utility>

// After n more successful guarded allocations every further one fails, until
// the limit is cleared. A negative n clears it.
void SetAllocationLimit(int n);
void ClearAllocationLimit();

// Whether the next guarded allocation may try at all (false once the limit is used up).
bool GuardedAllocationPermitted();
// Counts one successful guarded allocation against the limit.
void NoteGuardedAllocation();

// Raw storage of the given size, or nullptr; free it with GuardedFree.
void* GuardedAllocate(std::size_t bytes);
void GuardedFree(void* p);

// A new T, or nullptr when memory (or the test limit) is exhausted; delete it as usual.
template <class T, class... A>
T* GuardedNew(A&&... args) {
  if (!GuardedAllocationPermitted()) return nullptr;
  T* p = nullptr;
  try {
    p = new (std::nothrow) T(std::forward<A>(args)...);
  } catch (const std::bad_alloc&) {
    // A member of T could not get its own storage; the new-expression gave back T's.
    p = nullptr;
  }
  if (p) NoteGuardedAllocation();
  return p;
}
