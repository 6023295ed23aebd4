#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace {

// Sets environment variables for the programs started in a test, and puts them back afterwards.
class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void Set(const std::string& name, const char* value) {
    const char* before = std::getenv(name.c_str());
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

platform::ProcessResult RunProgram(const std::vector<std::string>& arguments = {}) {
  platform::WaitOptions options;
  options.timeoutMs = 30000;
  return platform::RunProcess({PELMORAD_BINARY, arguments, "", platform::OutputMode::Capture}, options);
}

TEST(Start, ProgramStartsAndQuitsWhenAsked) {
  Environment environment;
  environment.Set("QT_QPA_PLATFORM", "offscreen");
  environment.Set("PELMORAD_QUIT_AFTER_START", "1");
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
    platform::ProcessResult result = RunProgram(c.arguments);
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
}

// Without a display the program says so and exits with 1, instead of aborting with a core dump.
TEST(Start, WithoutADisplayTheProgramSaysSoAndExitsWithOne) {
  struct Case {
    const char* name;
    const char* platform;
    const char* display;
  } cases[] = {
      {"no display named", nullptr, nullptr},
      {"X11 asked for, no display named", "xcb", nullptr},
      {"a display that is not there", "xcb", ":4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    environment.Set("QT_QPA_PLATFORM", c.platform);
    environment.Set("DISPLAY", c.display);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    environment.Set("PELMORAD_QUIT_AFTER_START", "1");
    platform::ProcessResult result = RunProgram();
    EXPECT_EQ(result.status, platform::ProcessStatus::Exited) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("no display: run under a desktop session, or `xvfb-run make run`\n"),
              std::string::npos)
        << result.output;
  }
}

}  // namespace
