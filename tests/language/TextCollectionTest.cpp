/*
 * Checks how TextCollection stores and looks up texts by key: letter case is ignored, the first
 * text for a key wins, and a missing key is told apart from an empty text. Each test fills its own
 * collection, so none depends on another.
 */
#include "language/TextCollection.h"

#include <gtest/gtest.h>

namespace {

using language::TextCollection;

TEST(TextCollection, FindsKeysWithoutRegardToLetterCase) {
  TextCollection texts;
  ASSERT_TRUE(texts.Insert("ERROR", "Error"));
  ASSERT_TRUE(texts.Insert("FRM1_MENU_FILE", "File   "));
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {{"ERROR", "Error"}, {"Error", "Error"}, {"error", "Error"}, {"frm1_Menu_file", "File   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto found = texts.Find(c.key);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.expected);
  }
}

TEST(TextCollection, UnknownEmptyAndNearKeysAreAbsent) {
  TextCollection texts;
  texts.Insert("OK", "OK");
  // With "OK" as the only key, an empty key, a prefix, a longer key and a blank on either side
  // must all miss.
  for (const char* key : {"", "O", "OK ", " OK", "OKAY"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(texts.Find(key).has_value());
  }
}

TEST(TextCollection, RepeatedKeyKeepsTheFirstTextAndSaysSo) {
  TextCollection texts;
  EXPECT_TRUE(texts.Insert("STOP", "Stop"));
  EXPECT_FALSE(texts.Insert("stop", "Halt"));
  EXPECT_EQ(texts.Size(), 1u);
  EXPECT_EQ(*texts.Find("STOP"), "Stop");
}

TEST(TextCollection, EmptyTextIsAPresentText) {
  TextCollection texts;
  texts.Insert("SETTIMETOZEROTOHIDE", "");
  auto found = texts.Find("SETTIMETOZEROTOHIDE");
  // Has to stop the test on failure, since the next line dereferences the optional.
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, "");
  texts.Clear();
  EXPECT_EQ(texts.Size(), 0u);
  EXPECT_FALSE(texts.Find("SETTIMETOZEROTOHIDE").has_value());
}

}  // namespace
