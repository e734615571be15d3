/*
 * Checks the array helpers on small lists whose results can be worked out by hand: searching,
 * projecting, picking extremes and sorting in place. Items pair an id with a float key, so the ids
 * show which of several equal keys was chosen and where each one ended up. NaN keys get their own
 * cases because ordinary comparisons with NaN are false.
 */
#include "game/framework/ArrayHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Item {
  int id;
  float key;
};
std::vector<int> Ids(const std::vector<Item>& v) {
  std::vector<int> out;
  for (const auto& i : v) out.push_back(i.id);
  return out;
}
auto Key = [](const Item& i) { return i.key; };

TEST(ArrayHelperTest, FindAndFindAll) {
  std::vector<int> xs{4, 7, 9, 12};
  EXPECT_EQ(ArrayHelper::Find(xs, [](int x) { return x > 5; }), 7);
  // No match gives the element type's default, so for int a result of 0 may also be a found 0.
  EXPECT_EQ(ArrayHelper::Find(xs, [](int x) { return x > 100; }), 0);
  auto odd = ArrayHelper::FindAll(xs, [](int x) { return x % 2 == 1; });
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(*odd, (std::vector<int>{7, 9}));
  // No match is reported as no value here, not as an empty list.
  EXPECT_FALSE(ArrayHelper::FindAll(xs, [](int x) { return x < 0; }).has_value());

  std::vector<std::string*> ptrs{nullptr};
  EXPECT_EQ(ArrayHelper::Find(ptrs, [](std::string* p) { return p != nullptr; }), nullptr);
  ArrayHelper::FindHandler<int> big = [](const int& x) { return x > 10; };
  EXPECT_EQ(ArrayHelper::Find(xs, big), 12);
}

TEST(ArrayHelperTest, Select) {
  std::vector<std::string> words{"a", "bcd", ""};
  EXPECT_EQ(ArrayHelper::Select(words, [](const std::string& s) { return s.size(); }), (std::vector<size_t>{1, 3, 0}));
}

TEST(ArrayHelperTest, MaxAndMinTakeTheEarliestOfEqualKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Item> items;
    int maxId, minId;
  };
  const Case cases[] = {
      {"equal maxima", {{0, 5}, {1, 7}, {2, 7}}, 1, 0},
      {"equal minima", {{0, 3}, {1, 1}, {2, 1}, {3, 2}}, 0, 1},
      {"one element", {{9, 4}}, 9, 9},
      {"NaN is below every number", {{0, 2}, {1, nan}, {2, -5}}, 0, 1},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ArrayHelper::Max(k.items, Key).id, k.maxId) << k.what;
    EXPECT_EQ(ArrayHelper::Min(k.items, Key).id, k.minId) << k.what;
  }
  EXPECT_EQ(ArrayHelper::Min(std::vector<int>{}, [](int x) { return x; }), 0);  // no element: default
  const int plain[] = {4, 2, 9};
  EXPECT_EQ(ArrayHelper::Max(plain, [](int x) { return x; }), 9);
}

TEST(ArrayHelperTest, OrderByUsesTheExchangeRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Item> v{{0, 3}, {1, 1}, {2, 2}, {3, 1}};
  // Swapping a slot with any later one that holds a strictly smaller key takes the ids through
  // 1,0,2,3, then 1,2,0,3, then 1,3,0,2, to 1,3,2,0.
  ArrayHelper::OrderBy(v, Key);
  // Traced by hand from the exchange rule; it also fixes where the two equal keys end up.
  EXPECT_EQ(Ids(v), (std::vector<int>{1, 3, 2, 0}));

  // Starts from the ascending result, not the original list, so the expected order of the equal
  // keys 1 and 3 depends on the sort above.
  ArrayHelper::OrderByDescending(v, Key);
  EXPECT_EQ(Ids(v), (std::vector<int>{0, 2, 1, 3}));

  std::vector<Item> withNan{{0, 1}, {1, nan}, {2, -1}, {3, nan}};
  ArrayHelper::OrderBy(withNan, Key);
  EXPECT_TRUE(std::isnan(withNan[0].key) && std::isnan(withNan[1].key));
  EXPECT_EQ(withNan[2].id, 2);
  EXPECT_EQ(withNan[3].id, 0);
}

}  // namespace
