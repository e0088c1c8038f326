/*
 * Checks the random pick from a list, with a seeded generator passed in or with none given. The
 * pick is a pointer into the list itself, not a copy, so the tests compare addresses, and null
 * means there was nothing to pick from.
 */
#include "core/utils/list_extentions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace sw;

TEST(ListExtentions, OneElementListAlwaysGivesThatElement) {
  std::vector<std::string> list = {"only"};
  Random random(5);
  for (int i = 0; i < 50; ++i) {
    std::string* pick = ListExtentions::RandomObject(list, random);
    ASSERT_EQ(pick, &list[0]);
  }
  EXPECT_EQ(ListExtentions::RandomObject(list), &list[0]);
}

TEST(ListExtentions, EmptyOrMissingListGivesNone) {
  std::vector<int> empty;
  std::vector<int>* missing = nullptr;
  Random random(5);
  EXPECT_EQ(ListExtentions::RandomObject(empty, random), nullptr);
  EXPECT_EQ(ListExtentions::RandomObject(empty), nullptr);
  // The list may also be passed by pointer; a null one is treated like an empty list.
  EXPECT_EQ(ListExtentions::RandomObject(missing, random), nullptr);
  EXPECT_EQ(ListExtentions::RandomObject(missing), nullptr);
}

TEST(ListExtentions, PicksAreRoughlyUniformOverASeededRun) {
  std::vector<int> list = {10, 20, 30, 40, 50};
  std::array<int, 5> counts{};
  Random random(2024);
  const int DRAWS = 50000;
  for (int i = 0; i < DRAWS; ++i) {
    const int* pick = ListExtentions::RandomObject(list, random);
    ASSERT_NE(pick, nullptr);
    // The pick points into the vector's storage, so subtracting its start gives the index: a pick
    // of 30 counts in slot 2.
    ++counts[static_cast<std::size_t>(pick - list.data())];
  }
  // 10000 expected each; the standard deviation is ~90, so 5% is a wide but telling margin.
  for (int count : counts) EXPECT_NEAR(count, DRAWS / 5, DRAWS / 100);
}

TEST(ListExtentions, ConstListsAndListsOfPointersGiveMatchingPointers) {
  int a = 1, b = 2;
  const std::vector<int*> pointers = {&a, &b};
  Random random(1);
  // The elements are pointers themselves, so the pick is a pointer to one of them.
  int* const* pick = ListExtentions::RandomObject(pointers, random);
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(*pick == &a || *pick == &b);
  std::array<char, 3> fixed = {'x', 'y', 'z'};
  char* letter = ListExtentions::RandomObject(fixed, random);
  ASSERT_NE(letter, nullptr);
  EXPECT_GE(letter, fixed.data());
  EXPECT_LT(letter, fixed.data() + fixed.size());
}
