#include "support/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace pmtest {

void ExpectNoFaultsInFreshProcess(const std::function<std::string()>& faults) {
  // The "threadsafe" style starts the test program anew rather than forking this process.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::cerr << faults();
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(std::string()));
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace pmtest
