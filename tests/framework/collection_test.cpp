/*
 * Checks the order, index and ownership rules of the sorted and the plain collection with heap
 * items that count how many of them are alive. CountedList orders the items by key and counts
 * comparisons and frees, so a test can see how a result came about. Tests hand over new items and
 * do not delete them, except one taken out with AtRemove. Each list is local to its test and gone
 * before TearDown, where the live count must be back at 0; this also covers items whose insertion
 * was refused.
 */
#include "framework/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// An item that counts how many of its kind are alive, so a test sees what
// the collection freed.
struct Counted {
  // Items are passed by pointer only: a copy would not raise the count, yet its destructor would
  // lower it.
  explicit Counted(int k, int t = 0) : key(k), tag(t) { ++alive; }
  ~Counted() { --alive; }
  int key;
  int tag;  // tells apart items with equal keys
  static int alive;
};
int Counted::alive = 0;

class CountedList : public TSortedCollectionOf<Counted> {
 public:
  CountedList(int limit = 5, int delta = 5) : TSortedCollectionOf(limit, delta) {}
  // Looks at the key alone, so items that differ only in their tag are duplicates to the list.
  int Compare(const void* a, const void* b) const override {
    ++compares;
    const int x = static_cast<const Counted*>(a)->key, y = static_cast<const Counted*>(b)->key;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  void FreeItem(void* item) override {
    // Counts, then leaves the actual freeing to the base class; without that call the item would
    // leak.
    ++freed;
    TSortedCollectionOf::FreeItem(item);
  }
  // Mutable because Compare is const.
  mutable int compares = 0;
  int freed = 0;
};

std::vector<int> Keys(const CountedList& list) {
  std::vector<int> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list.At(i)->key);
  return keys;
}

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::alive = 0; }
  void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "items leaked or freed twice"; }
};

TEST_F(CollectionTest, SortedInsertKeepsCompareOrderWhateverTheInsertionOrder) {
  std::vector<int> keys(200);
  // Keys from -50 to 149, so negative ones are ordered too.
  std::iota(keys.begin(), keys.end(), -50);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  CountedList list;
  // Insert returns the item's index, or -1 when it is refused.
  for (int k : keys) EXPECT_GE(list.Insert(new Counted(k)), 0);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(Keys(list), keys);
}

TEST_F(CollectionTest, SearchFindsAnItemOrWhereItWouldGo) {
  CountedList list;
  for (int k : {10, 20, 30, 40}) list.Insert(new Counted(k));
  struct Case {
    int key;
    bool found;
    int index;
  };
  // For a missing key the index is that of the first larger item: 35 gives 3, in front of 40, and
  // 99 gives 4, which is Count().
  for (const Case c : {Case{5, false, 0}, Case{10, true, 0}, Case{15, false, 1}, Case{30, true, 2}, Case{35, false, 3},
                       Case{40, true, 3}, Case{99, false, 4}}) {
    SCOPED_TRACE(c.key);
    const Counted key(c.key);
    int index = -1;
    EXPECT_EQ(list.Search(&key, index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(CollectionTest, SearchIsABisection) {
  struct Case {
    int count, maxCompares;  // floor(log2(count)) + 1
  };
  for (const Case c : {Case{1, 1}, Case{100, 7}, Case{1024, 11}, Case{10000, 14}}) {
    SCOPED_TRACE(c.count);
    CountedList list(c.count, 0);
    // The keys are 0, 2, 4 and so on, already in order, so each odd probe falls into a gap. The
    // limit equals the count, so the array never has to grow.
    for (int k = 0; k < c.count; ++k) list.AtInsert(k, new Counted(2 * k));
    for (int probe : {-1, 0, c.count - 1, 2 * c.count - 2, 2 * c.count, 2 * (c.count / 3) + 1}) {
      const Counted key(probe);
      int index = -1;
      // Reset for each probe, so that only this search is measured.
      list.compares = 0;
      list.Search(&key, index);
      EXPECT_LE(list.compares, c.maxCompares) << "probe " << probe;
      // Key 2k sits at index k. With 100 items, probe 67 gives 68 / 2 = 34, between 66 at 33 and
      // 68 at 34; probe 200 gives 100, the end.
      EXPECT_EQ(index, std::clamp((probe + 1) / 2, 0, c.count)) << "probe " << probe;
    }
  }
}

TEST_F(CollectionTest, ARefusedDuplicateIsFreedAndTheFirstOneStays) {
  CountedList list;
  auto* first = new Counted(7, 1);
  ASSERT_EQ(list.Insert(first), 0);
  list.Insert(new Counted(3));
  // The list frees a refused item itself, so a caller must not use or delete the pointer after -1.
  EXPECT_EQ(list.Insert(new Counted(7, 2)), -1);
  EXPECT_EQ(list.freed, 1);
  EXPECT_EQ(Counted::alive, 2);
  EXPECT_EQ(Keys(list), (std::vector<int>{3, 7}));
  EXPECT_EQ(list.At(1), first);
}

TEST_F(CollectionTest, AllowedDuplicatesGoAfterTheEqualOnesAndAreFoundByIdentity) {
  CountedList list;
  // Set before the first insertion; by default an equal key is refused, as in the test above.
  list.duplicates = true;
  std::vector<Counted*> sevens;
  // The 7s arrive between other keys, so their order in the list comes from Insert and not from
  // appending.
  for (int tag = 1; tag <= 3; ++tag) {
    list.Insert(new Counted(9));
    sevens.push_back(new Counted(7, tag));
    list.Insert(sevens.back());
    list.Insert(new Counted(1));
  }
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 1, 1, 7, 7, 7, 9, 9, 9}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.At(3 + i), sevens[i]);
    EXPECT_EQ(list.IndexOf(sevens[i]), 3 + i);
  }
  // An equal key on an item that is not in the list: IndexOf compares identity and fails, while
  // Search compares keys and stops at the first of the three, index 3.
  const Counted stranger(7);
  EXPECT_EQ(list.IndexOf(&stranger), -1);
  int index = -1;
  EXPECT_TRUE(list.Search(&stranger, index));
  EXPECT_EQ(index, 3);
}

TEST_F(CollectionTest, TheCollectionOwnsItsItems) {
  {
    CountedList list;
    for (int k = 0; k < 6; ++k) list.Insert(new Counted(k));
    list.AtFree(2);
    EXPECT_EQ(Counted::alive, 5);
    // After AtRemove the item belongs to the caller. The cast gives delete the real type, so that
    // the destructor runs and lowers the live count.
    Counted* taken = static_cast<Counted*>(list.AtRemove(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->key, 0);
    EXPECT_EQ(Counted::alive, 5);  // given back, not freed
    delete taken;
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 4, 5}));
    // Only AtFree counts here; AtRemove does not go through FreeItem.
    EXPECT_EQ(list.freed, 1);
  }
  EXPECT_EQ(Counted::alive, 0);

  CountedList list;
  for (int k = 0; k < 4; ++k) list.Insert(new Counted(k));
  list.FreeAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.freed, 4);
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(list.Insert(new Counted(1)), 0);  // still usable
}

TEST_F(CollectionTest, TheArrayGrowsByItsStepAndAFixedOneRefusesWhenFull) {
  CountedList growing(5, 5);
  std::vector<int> limits;
  for (int k = 0; k < 11; ++k) {
    growing.Insert(new Counted(k));
    limits.push_back(growing.Limit());
  }
  // The limit moves only when an insertion finds the array full: the 6th takes it from 5 to 10,
  // the 11th to 15.
  EXPECT_EQ(limits, (std::vector<int>{5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15}));

  // A step of 0 means the array cannot grow; the third item is refused and freed like a duplicate.
  CountedList fixed(2, 0);
  EXPECT_EQ(fixed.Insert(new Counted(1)), 0);
  EXPECT_EQ(fixed.Insert(new Counted(2)), 1);
  EXPECT_EQ(fixed.Insert(new Counted(3)), -1);
  EXPECT_EQ(fixed.freed, 1);
  EXPECT_EQ(fixed.Count(), 2);
}

TEST_F(CollectionTest, PlainCollectionKeepsInsertionOrderAndRejectsBadIndexes) {
  TCollectionOf<Counted> list(5, 5);
  for (int k : {3, 1, 2}) list.Insert(new Counted(k));
  EXPECT_EQ(list.AtInsert(1, new Counted(9)), 1);
  EXPECT_EQ(list.AtInsert(-1, new Counted(8)), -1);
  // With four items the valid positions for an insertion are 0..4. Both refused items are freed,
  // so the live count below stays at 4.
  EXPECT_EQ(list.AtInsert(6, new Counted(8)), -1);
  EXPECT_EQ(Counted::alive, 4);
  std::vector<int> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list.At(i)->key);
  EXPECT_EQ(keys, (std::vector<int>{3, 9, 1, 2}));
  EXPECT_EQ(list.At(4), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.IndexOf(list.At(2)), 2);
  EXPECT_EQ(list.AtRemove(7), nullptr);
}

TEST_F(CollectionTest, ANullItemIsNotStoredInASortedCollection) {
  CountedList list;
  // Compare reads the key through the pointer, so a stored null would break the next insertion or
  // search.
  EXPECT_EQ(list.Insert(nullptr), -1);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
