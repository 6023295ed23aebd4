/*
 * Tests CStringVector by building a vector, applying operations and comparing its items and its
 * size. GetSize gives the highest index and not the count: five items give 4, and an empty vector
 * gives 0 just as one item does. Since the size cannot tell the last two apart, the Operations
 * table states emptiness through an empty expected list, and a separate test looks at what an
 * empty vector returns.
 */
#include "core/CStringVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The caller has to say whether the vector is empty; the loop alone would read index 0 and report
// one item.
std::vector<std::string> Items(const CStringVector& v, bool empty) {
  std::vector<std::string> items;
  if (empty) return items;
  for (int16_t i = 0; i <= v.GetSize(); ++i) items.push_back(v.GetItem(i));
  return items;
}

CStringVector Of(std::initializer_list<const char*> items) {
  CStringVector v;
  v.InitVector();
  for (const char* item : items) v.PushBack(item);
  return v;
}

TEST(CStringVector, Operations) {
  struct Case {
    const char* name;
    std::function<void(CStringVector&)> act;
    std::vector<std::string> expected;  // empty: the vector is empty
    int16_t size;
  };
  const Case cases[] = {
      {"push on an empty vector",
       [](CStringVector& v) {
         v.RemoveAll();
         v.PushBack("x");
       },
       {"x"},
       0},
      {"push after removing the only item",
       [](CStringVector& v) {
         v.RemoveAll();
         v.PushBack("x");
         v.RemoveItem(0);
         v.PushBack("y");
       },
       {"y"},
       0},
      {"remove the last index", [](CStringVector& v) { v.RemoveItem(4); }, {"a", "b", "c", "d"}, 3},
      {"remove index 0", [](CStringVector& v) { v.RemoveItem(0); }, {"b", "c", "d", "e"}, 3},
      {"remove the only item",
       [](CStringVector& v) {
         v.RemoveAll();
         v.PushBack("x");
         v.RemoveItem(0);
       },
       {},
       0},
      {"remove all", [](CStringVector& v) { v.RemoveAll(); }, {}, 0},
      {"init vector", [](CStringVector& v) { v.InitVector(); }, {}, 0},
      {"set an item", [](CStringVector& v) { v.SetItem(2, "C"); }, {"a", "b", "C", "d", "e"}, 4},
      {"swap", [](CStringVector& v) { v.SwapItems(0, 4); }, {"e", "b", "c", "d", "a"}, 4},
      {"swap with itself", [](CStringVector& v) { v.SwapItems(2, 2); }, {"a", "b", "c", "d", "e"}, 4},
      {"up at the top", [](CStringVector& v) { v.ItemUp(0); }, {"a", "b", "c", "d", "e"}, 4},
      {"down at the bottom", [](CStringVector& v) { v.ItemDown(4); }, {"a", "b", "c", "d", "e"}, 4},
      {"up", [](CStringVector& v) { v.ItemUp(2); }, {"a", "c", "b", "d", "e"}, 4},
      {"down", [](CStringVector& v) { v.ItemDown(2); }, {"a", "b", "d", "c", "e"}, 4},
      {"up then down restores",
       [](CStringVector& v) {
         // ItemUp(3) swaps d with c, which puts d at index 2, so the move back has to start from
         // 2.
         v.ItemUp(3);
         v.ItemDown(2);
       },
       {"a", "b", "c", "d", "e"},
       4},
      {"resize keeps what fits", [](CStringVector& v) { v.Resize(1); }, {"a", "b"}, 1},
      {"resize grows with empty items", [](CStringVector& v) { v.Resize(6); }, {"a", "b", "c", "d", "e", "", ""}, 6},
      {"indexes outside are ignored",
       [](CStringVector& v) {
         // The valid indexes are 0 to 4, so 5 is the first one past the end.
         v.SetItem(5, "x");
         v.SetItem(-1, "x");
         v.RemoveItem(7);
         v.RemoveItem(-2);
         v.SwapItems(0, 9);
         v.ItemUp(-3);
         v.ItemDown(-1);
         v.Resize(-4);
       },
       {"a", "b", "c", "d", "e"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new vector for each case keeps one case's changes out of the next.
    CStringVector v = Of({"a", "b", "c", "d", "e"});
    c.act(v);
    EXPECT_EQ(v.GetSize(), c.size);
    EXPECT_EQ(Items(v, c.expected.empty()), c.expected);
  }
}

TEST(CStringVector, AnEmptyVectorHasNoItems) {
  CStringVector v = Of({"a", "b"});
  v.RemoveAll();
  EXPECT_EQ(v.GetItem(0), "");  // the old storage is not shown
  // An empty vector has no index 0 to set, although GetSize says 0; the push is what creates the
  // first item.
  v.SetItem(0, "x");
  v.PushBack("only");
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_EQ(v.GetItem(0), "only");
  EXPECT_EQ(v.GetItem(1), "");
}

}  // namespace
