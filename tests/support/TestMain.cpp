// The main of every test executable: runs the tests inside the process's sandbox.
#include <gtest/gtest.h>

#include "support/TestFolders.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  pmtest::SetUpSandbox();
  int result = RUN_ALL_TESTS();
  pmtest::TearDownSandbox();
  return result;
}
