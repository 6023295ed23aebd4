#include <gtest/gtest.h>

#include "platform/Process.h"

namespace {

TEST(Start, ProgramStartsAndQuitsWhenAsked) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("PELMORAD_QUIT_AFTER_START", "1", 1);
  platform::WaitOptions options;
  options.timeoutMs = 30000;
  platform::ProcessResult result =
      platform::RunProcess({PELMORAD_BINARY, {}, "", platform::OutputMode::Capture}, options);
  EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
