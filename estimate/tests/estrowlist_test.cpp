/*
 * Checks a list that keeps its elements in one growing block of cells and remembers a current
 * element. Inserting, deleting and searching move the current element, and Next goes on from
 * there, while indexing leaves it alone. The list is created with an initial capacity and a growth
 * step, and optionally with callbacks for copying and comparing. A second set of block functions
 * makes growth fail or move the block on demand. The last test compares long runs of edits with a
 * plain vector.
 */
#include "estimate/estrowlist.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Cell {
  int value;
};

using List = GenDLinkedList<Cell>;

Cell C(int v) { return Cell{v}; }

std::vector<int> Values(List& list) {
  std::vector<int> out;
  list.ForEach([&](const Cell& c) { out.push_back(c.value); });
  return out;
}

// Stores each position as its own value, so the tests can tell from a value where an element
// started.
void Fill(List& list, int n) {
  for (int i = 0; i < n; ++i) {
    Cell c = C(i);
    ASSERT_NE(list.Append(&c), nullptr);
  }
}

// Ten elements fit the initial size, and the eleventh adds one step: 10 + 5 = 15.
TEST(RowList, GrowsByItsStepOnlyWhenFull) {
  List list(10, 5);
  EXPECT_EQ(list.Capacity(), 10);
  Fill(list, 10);
  EXPECT_EQ(list.Capacity(), 10);
  Cell c = C(10);
  list.Append(&c);
  EXPECT_EQ(list.Capacity(), 15);
  EXPECT_EQ(list.Count(), 11);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(list.Current()->value, 10);
}

// Positions from 0 to the count are valid, and a refused insert returns null and changes nothing.
// The list goes from 0 1 2 to 0 1 2 100, then 50 0 1 2 100, and 60 at position 2 lands between 0
// and 1. Next then continues from the inserted element.
TEST(RowList, InsertPositions) {
  List list(10, 5);
  Fill(list, 3);
  Cell c = C(100);
  EXPECT_EQ(list.InsertAsIth(4, &c), nullptr);
  EXPECT_EQ(list.InsertAsIth(-1, &c), nullptr);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
  ASSERT_NE(list.InsertAsIth(3, &c), nullptr);  // at the count: appended
  c = C(50);
  ASSERT_NE(list.InsertAsIth(0, &c), nullptr);
  EXPECT_EQ(list.Current()->value, 50);
  c = C(60);
  list.InsertAsIth(2, &c);
  EXPECT_EQ(Values(list), (std::vector<int>{50, 0, 60, 1, 2, 100}));
  EXPECT_EQ(list.Current()->value, 60);
  EXPECT_EQ(list.Next()->value, 1);
}

// The return value is the new current position, or -1 for a position outside the list. The element
// after the deleted one becomes current, or the one before it when the last was deleted. Emptying
// the list also returns 0, so the count or Current has to tell that case apart.
TEST(RowList, DeletePositionsAndTheNewCurrent) {
  {
    List list(10, 5);
    Fill(list, 1);
    EXPECT_EQ(list.DeleteIth(0), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.GoIth(0), nullptr);
    Cell c = C(7);
    list.Append(&c);  // head and tail were reset
    EXPECT_EQ(Values(list), std::vector<int>{7});
  }
  {
    List list(10, 5);
    Fill(list, 3);
    EXPECT_EQ(list.DeleteIth(2), 1);
    EXPECT_EQ(list.Current()->value, 1);
    EXPECT_EQ(list.Next(), nullptr);
  }
  {
    List list(10, 5);
    Fill(list, 4);
    EXPECT_EQ(list.DeleteIth(1), 1);
    EXPECT_EQ(list.Current()->value, 2);
    EXPECT_EQ(list.DeleteIth(0), 0);
    EXPECT_EQ(list.Current()->value, 2);
    EXPECT_EQ(list.DeleteIth(2), -1);
    EXPECT_EQ(list.DeleteIth(-1), -1);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 3}));
  }
}

TEST(RowList, FreedCellIsReusedFirst) {
  List list(10, 5);
  Fill(list, 5);
  Cell* third = list[2];
  list.DeleteIth(2);
  Cell c = C(99);
  // The new first element gets the address of the deleted third one, although five cells were
  // never used. A pointer kept from before a deletion may therefore show a different element
  // later.
  EXPECT_EQ(list.InsertAsIth(0, &c), third);
  EXPECT_EQ(list.Capacity(), 10);
}

TEST(RowList, WalksAndIndexing) {
  List list(10, 5);
  EXPECT_EQ(list.GoIth(-1), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
  Fill(list, 3);
  EXPECT_EQ(list.GoIth(3), nullptr);
  // A negative position goes to the first element, but on an empty list it gives null.
  EXPECT_EQ(list.GoIth(-4)->value, 0);
  EXPECT_EQ(list.GoIth(2)->value, 2);
  // Running off the end returns null and leaves the last element current.
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.Current()->value, 2);
  EXPECT_EQ(list[1]->value, 1);
  EXPECT_EQ(list.Current()->value, 2);  // indexing does not move current
  EXPECT_EQ(list[3], nullptr);
}

TEST(RowList, ClearShrinksBackToTheInitialSize) {
  List list(10, 5);
  Fill(list, 20);
  // Two steps were needed here: 10, 15, 20. Clearing must give that memory back, and growth then
  // starts again from the initial size.
  EXPECT_EQ(list.Capacity(), 20);
  list.ClearList();
  EXPECT_EQ(list.Capacity(), 10);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), nullptr);
  Fill(list, 11);
  EXPECT_EQ(list.Capacity(), 15);
}

// The callback answers 1 for a match. A hit makes the element current and returns its position. A
// miss returns -1 and keeps the earlier current element, and without a callback nothing is ever
// found.
TEST(RowList, FindNeedsACompareCallback) {
  List plain(10, 5);
  Fill(plain, 3);
  Cell key = C(1);
  EXPECT_EQ(plain.Find(&key), -1);
  List keyed(10, 5, nullptr, [](const Cell* k, const Cell* e) { return k->value == e->value ? 1 : 0; });
  Fill(keyed, 4);
  key = C(2);
  EXPECT_EQ(keyed.Find(&key), 2);
  EXPECT_EQ(keyed.Current()->value, 2);
  key = C(9);
  EXPECT_EQ(keyed.Find(&key), -1);
  EXPECT_EQ(keyed.Current()->value, 2);
}

TEST(RowList, CopyCallbackCopiesEveryElement) {
  static int copies;
  // A static starts at zero only once, so it is reset here in case the test is run again in the
  // same process.
  copies = 0;
  List list(2, 1, [](Cell* d, const Cell* s) {
    ++copies;
    d->value = s->value * 10;
  });
  // The third element makes the list grow, yet the count stays at 3: growth moves the cells
  // without calling the callback. Otherwise values would be multiplied by 10 twice.
  Fill(list, 3);
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 10, 20}));
}

// Cells that refuse to grow while `refuse` is set, and always move when they do grow, with the old
// block poisoned: a stale pointer into it shows.
struct TestBlocks {
  static inline bool refuse = false;
  // There is one size for all blocks, so only one list with these functions should be alive at a
  // time.
  static inline size_t lastBytes = 0;
  static void* Alloc(size_t bytes) {
    lastBytes = bytes;
    return std::calloc(1, bytes);
  }
  static void* Realloc(void* block, size_t bytes) {
    // As with realloc, a refusal leaves the old block untouched and still owned by the caller.
    if (refuse) return nullptr;
    void* moved = std::malloc(bytes);
    if (!moved) return nullptr;
    if (block) {
      // The smaller of the two sizes is copied, so that a shrinking block does not overrun the new
      // one.
      std::memcpy(moved, block, lastBytes < bytes ? lastBytes : bytes);
      std::memset(block, 0xEE, lastBytes);
      std::free(block);
    }
    lastBytes = bytes;
    return moved;
  }
  static void Free(void* block) { std::free(block); }
};

using MovingList = GenDLinkedList<Cell, TestBlocks>;

// Both ways of adding must return null and leave count, capacity, contents and current element
// alone. Once memory is granted the same append succeeds, and the capacity goes from 2 to 4.
TEST(RowList, FailedGrowthLeavesTheListAsItWas) {
  MovingList list(2, 2);
  Cell a = C(1), b = C(2), c = C(3);
  list.Append(&a);
  list.Append(&b);
  TestBlocks::refuse = true;
  EXPECT_EQ(list.Append(&c), nullptr);
  EXPECT_EQ(list.InsertAsIth(0, &c), nullptr);
  TestBlocks::refuse = false;
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 2);
  EXPECT_EQ(list[0]->value, 1);
  EXPECT_EQ(list.Current()->value, 2);
  EXPECT_NE(list.Append(&c), nullptr);
  EXPECT_EQ(list.Capacity(), 4);
}

TEST(RowList, InsertingAnElementOfTheListItselfWhileItGrows) {
  MovingList list(2, 2);
  Cell a = C(41), b = C(42);
  list.Append(&a);
  list.Append(&b);
  // The source pointer lies in the block that this call replaces, so the list has to deal with the
  // source before or despite the move. The result is 41 42 41, and the next insert copies the 42
  // into position 1 using the spare cell.
  ASSERT_NE(list.Append(list[0]), nullptr);  // the block moves under the source
  ASSERT_NE(list.InsertAsIth(1, list[1]), nullptr);
  std::vector<int> values;
  list.ForEach([&](const Cell& c) { values.push_back(c.value); });
  EXPECT_EQ(values, (std::vector<int>{41, 42, 42, 41}));
}

// Random inserts, deletes and walks agree with a plain vector.
TEST(RowList, AgreesWithAVectorUnderRandomEdits) {
  // The fixed seed repeats the same edits on each run, so a failure can be reproduced. Half of the
  // draws insert, a quarter delete and a quarter walk, and an empty list always gets an insert.
  std::mt19937 rng(7);
  List list(3, 2);
  std::vector<int> model;
  for (int step = 0; step < 2000; ++step) {
    int op = static_cast<int>(rng() % 4);
    if (op < 2 || model.empty()) {
      int pos = static_cast<int>(rng() % (model.size() + 1));
      // The step number is a value not used before, so an element in the wrong place cannot pass
      // for another.
      Cell c = C(step);
      ASSERT_NE(list.InsertAsIth(pos, &c), nullptr);
      model.insert(model.begin() + pos, step);
      ASSERT_EQ(list.Current()->value, step);
    } else if (op == 2) {
      int pos = static_cast<int>(rng() % model.size());
      int now = list.DeleteIth(pos);
      model.erase(model.begin() + pos);
      if (model.empty()) {
        ASSERT_EQ(list.Current(), nullptr);
      } else {
        ASSERT_GE(now, 0);
        // The returned position is checked against the vector after its own deletion, which ties
        // position and current element together.
        ASSERT_EQ(list.Current()->value, model[now]);
      }
    } else {
      int pos = static_cast<int>(rng() % model.size());
      ASSERT_EQ(list.GoIth(pos)->value, model[pos]);
      Cell* next = list.Next();
      if (pos + 1 < static_cast<int>(model.size())) ASSERT_EQ(next->value, model[pos + 1]);
      else ASSERT_EQ(next, nullptr);
    }
    ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
  }
  EXPECT_EQ(Values(list), model);
  list.ClearList();
  EXPECT_EQ(list.Capacity(), 3);
}

}  // namespace
