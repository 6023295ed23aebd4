/*
 * Sorts small lists under a chosen locale and compares the result with the expected order. Each
 * test installs a ScopedCollationLocale first, so the machine's own locale has no say. Collated
 * turns the index order from CollatedOrder back into texts, while CompareCollated is checked
 * directly by its sign.
 */
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Collated(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (size_t i : platform::CollatedOrder(texts)) out.push_back(texts[i]);
  return out;
}

TEST(Collation, OrdersBlanksAndPunctuationThenDigitsThenLettersIgnoringCase) {
  platform::ScopedCollationLocale english("en_US");
  struct Case {
    const char* name;
    // Inputs start out of order, except the case-only one, whose texts compare equal and must stay
    // as given.
    std::vector<std::string> input, expected;
  } cases[] = {
      {"classes", {"b", "1", "_", " ", "A"}, {" ", "_", "1", "A", "b"}},
      {"blank before a letter (a folder's entries before its subfolders)",
       {"a/b/    c", "a/    z"},
       {"a/    z", "a/b/    c"}},
      {"digit by digit", {"10", "9", "09"}, {"09", "10", "9"}},
      {"accents beside the base letter", {"f", "\xC3\xA9", "e"}, {"e", "\xC3\xA9", "f"}},
      {"case-only differences keep their order", {"Page", "page", "PAGE"}, {"Page", "page", "PAGE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collated(c.input), c.expected);
  }
  EXPECT_EQ(platform::CompareCollated("ABC", "abc"), 0);
  EXPECT_LT(platform::CompareCollated("abc", "ABD"), 0);
}

TEST(Collation, LocaleIsInjectable) {
  // German sorts a-umlaut beside a, Swedish as a letter of its own after z, so the same two words
  // come out in opposite orders.
  const std::vector<std::string> words = {"z", "\xC3\xA4"};  // z, a-umlaut
  {
    platform::ScopedCollationLocale german("de_DE");
    EXPECT_EQ(Collated(words), (std::vector<std::string>{"\xC3\xA4", "z"}));
  }
  {
    platform::ScopedCollationLocale swedish("sv_SE");
    EXPECT_EQ(Collated(words), (std::vector<std::string>{"z", "\xC3\xA4"}));
    EXPECT_EQ(platform::CollationLocale(), "sv_SE");
  }
}

TEST(Collation, CLocaleCollatesAsEnglish) {
  // The C locale's code-point order would put "_" after the digits and capitals.
  platform::ScopedCollationLocale c("C");
  EXPECT_EQ(Collated({"b", "1", "_", "A"}), (std::vector<std::string>{"_", "1", "A", "b"}));
}

}  // namespace
