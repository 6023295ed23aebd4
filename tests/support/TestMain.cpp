// The main of every test executable: runs the tests inside the process's sandbox.
#include <gtest/gtest.h>

#include "support/TestFolders.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  pmtest::SetUpSandbox();
  int result = RUN_ALL_TESTS();
  pmtest::TearDownSandbox();
  // CTest runs a suite a process: one whose cases were all skipped reports itself skipped.
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return 77;
  return result;
}
