/*
 * Keeps item pointers in a vector under a separate logical limit, and adds a sorted kind on top.
 * Insertions, sorted or not, end in AtInsert, which asks MakeRoom for space and frees the item if
 * it cannot be stored. The sorted Insert and IndexOf both begin with Search, which yields the
 * first of equal keys, and walk right from there.
 */
#include "framework/collection.h"

#include <algorithm>
#include <new>

TCollection::TCollection(int aLimit, int aDelta, ItemDeleter deleter)
    : limit_(std::max(aLimit, 0)), delta_(std::max(aDelta, 0)), deleter_(deleter) {
  try {
    items_.reserve(limit_);
  } catch (const std::bad_alloc&) {
    // No room yet; the first insertion tries to grow again.
    limit_ = 0;
  }
}

TCollection::~TCollection() {
  for (void* item : items_)
    if (deleter_) deleter_(item);
}

void* TCollection::At(int index) const { return index >= 0 && index < Count() ? items_[index] : nullptr; }

int TCollection::IndexOf(const void* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TCollection::Insert(void* item) { return AtInsert(Count(), item); }

// With limit 10, step 5 and 10 items stored, the limit becomes 15 but the storage 20, so the next
// step to 20 needs no allocation.
bool TCollection::MakeRoom() {
  if (Count() < limit_) return true;
  if (delta_ == 0) return false;
  try {
    // The limit grows by the step as it always has; the storage grows
    // geometrically underneath, so filling a long list stays linear.
    if (items_.capacity() < static_cast<std::size_t>(limit_ + delta_))
      items_.reserve(std::max<std::size_t>(limit_ + delta_, items_.capacity() * 2));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Raised only once the storage is there, so a failed growth leaves the collection as it was and
  // the insert in AtInsert need not allocate.
  limit_ += delta_;
  return true;
}

int TCollection::AtInsert(int index, void* item) {
  if (index < 0 || index > Count() || !MakeRoom()) {
    FreeItem(item);
    return -1;
  }
  items_.insert(items_.begin() + index, item);
  return index;
}

void* TCollection::AtRemove(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  void* item = items_[index];
  items_.erase(items_.begin() + index);
  return item;
}

void TCollection::AtFree(int index) {
  // Checked here too, so that FreeItem is not called with a null item for a bad index.
  if (index < 0 || index >= Count()) return;
  FreeItem(AtRemove(index));
}

void TCollection::FreeAll() {
  // Emptied first, so a FreeItem that looks at the collection finds it consistent.
  std::vector<void*> gone;
  gone.swap(items_);
  for (void* item : gone) FreeItem(item);
  try {
    // The swap took the storage away with the items, so the room for limit_ items is reserved
    // anew.
    items_.reserve(limit_);
  } catch (const std::bad_alloc&) {
    limit_ = 0;
  }
}

void TCollection::FreeItem(void* item) {
  if (item && deleter_) deleter_(item);
}

const void* TSortedCollection::KeyOf(const void* item) const { return item; }

// In 2, 4, 4, 7 a search for 4 meets index 1, goes on left, and ends with low at 1 and true. A
// search for 5 ends with low at 3 and false, the place where 5 belongs.
bool TSortedCollection::Search(const void* key, int& index) const {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int c = Compare(KeyOf(At(middle)), key);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) found = true;  // keep going left to the first equal one
    }
  }
  index = low;
  return found;
}

int TSortedCollection::Insert(void* item) {
  if (!item) return -1;
  const void* key = KeyOf(item);
  int index = 0;
  if (Search(key, index)) {
    if (!duplicates) {
      FreeItem(item);
      return -1;
    }
    while (index < Count() && Compare(KeyOf(At(index)), key) == 0) ++index;
  }
  return AtInsert(index, item);
}

int TSortedCollection::IndexOf(const void* item) const {
  if (!item) return -1;
  const void* key = KeyOf(item);
  int index = 0;
  if (!Search(key, index)) return -1;
  // Equal keys do not make the same item, so the run of equals is searched for this very pointer.
  for (; index < Count() && Compare(KeyOf(At(index)), key) == 0; ++index)
    if (At(index) == item) return index;
  return -1;
}
