#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Process.h"

namespace {

TEST(Start, ProgramStartsAndQuitsWhenAsked) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("PELMORAD_QUIT_AFTER_START", "1", 1);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"no path", {}},
      {"the sample comic", {PELMORAD_SAMPLE}},
      {"a path that does not exist", {"/no/such/comic.cbz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WaitOptions options;
    options.timeoutMs = 30000;
    platform::ProcessResult result =
        platform::RunProcess({PELMORAD_BINARY, c.arguments, "", platform::OutputMode::Capture}, options);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
}

}  // namespace
