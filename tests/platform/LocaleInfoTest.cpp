/*
 * Checks which decimal separator is reported under given locale settings. A guard object puts
 * LC_ALL, LC_NUMERIC and LANG into a known state, the separator is read while it lives, and its
 * destructor restores what the process had before. The environment is shared by the whole process,
 * so without that one case would leak into the next.
 */
#include "platform/win32/LocaleInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets (or, with nullopt, removes) the locale variables for one case and puts them back after.
class LocaleVariables {
 public:
  LocaleVariables(std::optional<std::string> all, std::optional<std::string> numeric, std::optional<std::string> lang) {
    Set("LC_ALL", all);
    Set("LC_NUMERIC", numeric);
    Set("LANG", lang);
  }
  // Restores in the order of saving, which is right only while each name is set once: a second
  // entry for a name would hold the test's own value and win.
  ~LocaleVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

 private:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* before = std::getenv(name);
    // Copied before setenv or unsetenv runs, as either may invalidate the pointer from getenv;
    // nullopt keeps unset apart from set but empty.
    saved_.emplace_back(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(LocaleInfo, TheDecimalSeparatorFollowsLcAllThenLcNumericThenLang) {
  const std::nullopt_t none = std::nullopt;
  struct Case {
    const char* name;
    std::optional<std::string> all, numeric, lang;
    const char* separator;
  } cases[] = {
      {"nothing set: the C locale", none, none, none, "."},
      {"LANG alone", none, none, "de_DE.UTF-8", ","},
      {"LC_NUMERIC before LANG", none, "fr_FR.UTF-8", "en_US.UTF-8", ","},
      {"LC_ALL before both", "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "."},
      {"an empty LC_ALL counts as unset", "", "de_DE.UTF-8", "en_US.UTF-8", ","},
      {"C", "C", none, "de_DE.UTF-8", "."},
      {"POSIX", none, "POSIX", "de_DE.UTF-8", "."},
      {"C.UTF-8", "C.UTF-8", none, none, "."},
      {"a modifier", none, none, "de_DE@euro", ","},
      {"a name nobody knows", "xx_YY.UTF-8", none, "de_DE.UTF-8", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocaleVariables variables(c.all, c.numeric, c.lang);
    EXPECT_EQ(platform::UserDecimalSeparator(), c.separator);
  }
}

TEST(LocaleInfo, AFixedNumberLocaleWinsOverTheEnvironmentUntilItEnds) {
  // LC_ALL outranks the other two and gives a point here, so the comma below can come only from
  // the fixed locale.
  LocaleVariables variables("en_US.UTF-8", std::nullopt, std::nullopt);
  {
    platform::ScopedNumberLocale german("de_DE");
    EXPECT_EQ(platform::UserDecimalSeparator(), ",");
  }
  EXPECT_EQ(platform::UserDecimalSeparator(), ".");
}

}  // namespace
