/*
 * Exercises an allocation limit that GuardedNew and GuardedAllocate share: after
 * SetAllocationLimit(n), n allocations succeed and further ones give null until the limit is
 * lifted. The limit outlasts a single call, so the fixture clears it after each test. Objects are
 * released through unique_ptr, raw blocks through GuardedFree.
 */
#include "framework/guarded_alloc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GuardedAllocTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so a limit cannot leak into the next test.
  void TearDown() override { ClearAllocationLimit(); }
};

struct Pair {
  Pair(int a, std::string b) : first(a), second(std::move(b)) {}
  int first;
  std::string second;
};

TEST_F(GuardedAllocTest, AfterTheLimitEveryFurtherAllocationFails) {
  struct Case {
    int limit, attempts, successes;
  };
  for (const Case c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 6, 3}}) {
    SCOPED_TRACE(c.limit);
    SetAllocationLimit(c.limit);
    std::vector<std::unique_ptr<Pair>> made;
    int successes = 0;
    for (int i = 0; i < c.attempts; ++i) {
      Pair* p = GuardedNew<Pair>(i, "entry");
      if (p) {
        // Holds only if each earlier attempt succeeded too: a success at i = 2 after a failure at
        // i = 1 would compare 1 with 2.
        EXPECT_EQ(successes, i) << "an allocation succeeded after one failed";
        ++successes;
        EXPECT_EQ(p->first, i);
        EXPECT_EQ(p->second, "entry");
        made.emplace_back(p);
      }
    }
    EXPECT_EQ(successes, c.successes);
  }
}

TEST_F(GuardedAllocTest, RawAllocationsCountAgainstTheSameLimit) {
  SetAllocationLimit(2);
  std::unique_ptr<int> a(GuardedNew<int>(5));
  void* raw = GuardedAllocate(64);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(GuardedAllocate(64), nullptr);
  EXPECT_EQ(GuardedNew<int>(6), nullptr);
  GuardedFree(raw);
}

TEST_F(GuardedAllocTest, ClearingOrANegativeLimitAllowsAllocationsAgain) {
  SetAllocationLimit(0);
  EXPECT_EQ(GuardedNew<int>(1), nullptr);
  ClearAllocationLimit();
  std::unique_ptr<int> a(GuardedNew<int>(1));
  EXPECT_NE(a, nullptr);
  SetAllocationLimit(0);
  SetAllocationLimit(-1);
  std::unique_ptr<int> b(GuardedNew<int>(2));
  EXPECT_NE(b, nullptr);
}

struct NeedsMore {
  NeedsMore() { throw std::bad_alloc(); }
};

TEST_F(GuardedAllocTest, AConstructorThatRunsOutOfMemoryGivesNullNotAnException) {
  // Leaves room for exactly one allocation. The constructor throws after its memory was granted,
  // and the later GuardedNew<int> succeeds only if that grant is given back.
  SetAllocationLimit(1);
  EXPECT_EQ(GuardedNew<NeedsMore>(), nullptr);
  // The failure did not use up the limit.
  std::unique_ptr<int> a(GuardedNew<int>(3));
  EXPECT_NE(a, nullptr);
}

}  // namespace
