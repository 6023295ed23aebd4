/*
 * Checks that core::RunSkipping keeps whatever a step throws from reaching its caller, so the next
 * step still runs, and that the reason goes to standard error in debug builds only.
 */
#include "core/Steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "core/ProgramBuild.h"

namespace {

TEST(RunSkipping, WhateverAStepThrowsTheNextOneRunsAndOnlyDebugBuildsSayWhat) {
  struct Case {
    const char* name;
    std::function<void()> step;
    const char* what;  // nullptr: the step does not throw
  } cases[] = {
      {"a runtime error", [] { throw std::runtime_error("no such page"); }, "no such page"},
      {"out of memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"not an exception", [] { throw 7; }, "unknown"},
      {"nothing thrown", [] {}, nullptr},
  };
  // The expected output follows the variant under test, so the same table holds for debug and
  // release builds.
  const bool debug = modMainStart::ThisBuildVariant().debug;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool nextRan = false;
    testing::internal::CaptureStderr();
    core::RunSkipping(c.step);
    core::RunSkipping([&nextRan] { nextRan = true; });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(nextRan);
    EXPECT_EQ(said, debug && c.what != nullptr ? std::string("step skipped: ") + c.what + "\n" : "");
    if (c.what == nullptr) continue;
    try {
      // Run once more without RunSkipping, because std::current_exception has something to return
      // only while a handler is active.
      c.step();
    } catch (...) {
      EXPECT_EQ(core::WhatWasThrown(std::current_exception()), c.what);
    }
  }
}

}  // namespace
