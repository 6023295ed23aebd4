// The program binary's start: its command line, and what a viewer's start leaves in an empty
// sandbox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramRuns.h"
#include "instance/PeerProcess.h"
#include "platform/Process.h"
#include "support/NamedPipe.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

namespace fs = std::filesystem;

// Programs started in these tests inherit both variables. The second makes a viewer end by itself,
// which RunProgram needs to return before its time limit; a test that wants a viewer to stay has
// to unset it first.
class StartTest : public testing::Test {
 protected:
  StartTest() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PELMORAD_QUIT_AFTER_START", "1", 1);
  }
  ~StartTest() override { unsetenv("PELMORAD_QUIT_AFTER_START"); }
};

TEST_F(StartTest, ProgramStartsAndQuitsWhenAsked) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string told;  // what its message box says, on standard error
  };
  const Case cases[] = {
      {"no path", {}, ""},
      {"the sample comic", {PELMORAD_SAMPLE}, ""},
      {"a path that does not exist", {"/no/such/comic.cbz"}, ": /no/such/comic.cbz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sandbox for each case, so that settings written by one run cannot influence the next.
    pmtest::IsolatedEnvironment environment;
    const pmtest::ProgramRun run = pmtest::RunProgram(c.arguments);
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited) << run.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.err;
    // Only a case with a message is checked here; the output of the others is shown on failure but
    // not compared. The path that does not exist still has to end with exit code 0.
    if (!c.told.empty()) {
      EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    }
  }
}

// A named pipe that nobody writes to, named like a document: opening it as a file would wait for
// ever (and a tool reading it would outlive the program); the start refuses it at once instead.
TEST_F(StartTest, APipeNamedLikeADocumentIsRefusedAtOnce) {
  for (const char* extension : {"cbz", "cbr", "cb7", "cbt", "cba", "pdf", "mp4", "jpg"}) {
    SCOPED_TRACE(extension);
    pmtest::IsolatedEnvironment environment;
    const std::string pipe = pmtest::FreshFolder("pipes") + "/a." + extension;
    ASSERT_TRUE(pmtest::MakeNamedPipe(pipe));
    // RunProgram's limit of 30000 ms keeps a start that blocks on the pipe from hanging the test;
    // such a start fails the check for a normal exit.
    const pmtest::ProgramRun run = pmtest::RunProgram({pipe});
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited) << run.err;
    EXPECT_NE(run.err.find("cannot be read: " + pipe), std::string::npos) << run.err;
  }
}

// Runs each command line in its own sandbox and checks exit code, outputs and traces on disk
// together. The worker's form is accepted as a whole or not at all: with page "3" it exits with 0
// in silence, while with page "abc" its first switch is reported as an unknown option and the exit
// code is 2.
TEST_F(StartTest, TheCommandLineDecidesBeforeAnythingIsTouched) {
  const std::string usageStart = "Usage: pelmorad [--] [PATH...]\n";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;  // its start
    std::string err;
    bool viewer;
  };
  const Case cases[] = {
      {"no argument", {}, 0, "", "", true},
      {"--help", {"--help"}, 0, usageStart, "", false},
      {"-h", {"-h"}, 0, usageStart, "", false},
      {"--version", {"--version"}, 0, "Pelmorad 2.82.00\n", "", false},
      {"--version before a path", {"--version", "a.jpg"}, 0, "Pelmorad 2.82.00\n", "", false},
      {"--bogus", {"--bogus"}, 2, "", "pelmorad: unknown option '--bogus'\nTry 'pelmorad --help'.\n", false},
      {"-ext a", {"-ext", "a"}, 2, "", "pelmorad: unknown option '-ext'\nTry 'pelmorad --help'.\n", false},
      {"Qt's switch",
       {"-platform", "xcb"},
       2,
       "",
       "pelmorad: unknown option '-platform'\nTry 'pelmorad --help'.\n",
       false},
      {"the worker's form", {"-ext", "/c/a.cbz", "-fol", "/tmp/PMTEMPCACHE_1_1", "-pag", "3"}, 0, "", "", false},
      {"the worker's form with a page that is no number",
       {"-ext", "/c/a.cbz", "-fol", "/tmp/PMTEMPCACHE_1_1", "-pag", "abc"},
       2,
       "",
       "pelmorad: unknown option '-ext'\nTry 'pelmorad --help'.\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::IsolatedEnvironment environment;
    const pmtest::ProgramRun run = pmtest::RunProgram(c.arguments);
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited);
    EXPECT_EQ(run.result.exitCode, c.exitCode);
    // Compares only as many characters as the case gives, so the usage text may go on after its
    // first line.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    // An empty expectation matches the start of any output, so silence needs this check of its
    // own.
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    }
    // A viewer's standard error is left unchecked, as the platform's libraries may write there
    // too.
    if (!c.viewer) {
      EXPECT_EQ(run.err, c.err);
    }
    // Only a viewer makes its settings; nothing else touches a file or a socket.
    EXPECT_EQ(!pmtest::ConfigFile().empty(), c.viewer);
    if (!c.viewer) {
      EXPECT_EQ(pmtest::WorkFolders(), std::vector<std::string>{});
      // The sandbox's runtime folder must still be empty after a run that was no viewer.
      EXPECT_TRUE(fs::is_empty(environment.runtime));
    }
  }
}

using pmtest::Joined;
using pmtest::Lines;

TEST_F(StartTest, TheInstallersLanguageIsTakenWhenItCameAfterTheLastStart) {
  pmtest::IsolatedEnvironment environment;
  const std::string config = environment.program + "/pelmorad.cfg";
  std::vector<std::string> lines(361);
  lines[28] = "201";
  lines[1] = "4";
  // Lies before the marker file written below, so the first run finds the marker newer than the
  // last start. That run has to replace this time as well as the language.
  lines[209] = "2020-01-01 00:00:00";
  ASSERT_TRUE(pmtest::WriteFile(config, Joined(lines)));
  ASSERT_TRUE(pmtest::WriteFile(environment.program + "/Pelmorad.url", "[InternetShortcut]\r\n"));
  ASSERT_TRUE(pmtest::WriteFile(environment.program + "/def_lang_it.txt", ""));

  // The last start was before the installer ran: its marker decides.
  EXPECT_EQ(pmtest::RunProgram({}).result.exitCode, 0);
  lines = Lines(pmtest::ReadFile(config));
  ASSERT_EQ(lines.size(), 361u);
  EXPECT_EQ(lines[1], "3");
  EXPECT_NE(lines[209], "2020-01-01 00:00:00");

  // From then on the user's choice stands.
  lines[1] = "4";
  ASSERT_TRUE(pmtest::WriteFile(config, Joined(lines)));
  EXPECT_EQ(pmtest::RunProgram({}).result.exitCode, 0);
  EXPECT_EQ(Lines(pmtest::ReadFile(config))[1], "4");
}

TEST_F(StartTest, AViewerInAnEmptySandboxWritesItsSettingsAndHoldsAPrivateWorkFolder) {
  // Without this the viewer would quit by itself, perhaps before its work folder could be looked
  // at.
  unsetenv("PELMORAD_QUIT_AFTER_START");
  pmtest::IsolatedEnvironment environment;
  platform::ChildProcess viewer;
  ASSERT_TRUE(pmtest::StartProgram(viewer, {}));
  std::string work;
  // Also stops waiting when the viewer has ended, so an early exit fails at the next check instead
  // of using up the whole wait. The lambda leaves the folder's path in `work` for the checks
  // below.
  ASSERT_TRUE(pmtest::WaitUntil([&] {
    work = pmtest::WorkFolderOf(viewer.Pid());
    return (!work.empty() && fs::is_directory(work)) || !viewer.IsRunning();
  }));
  ASSERT_TRUE(viewer.IsRunning());
  struct stat st {};
  // lstat does not follow a symbolic link, so a link in the folder's place would show its own
  // mode, not its target's.
  ASSERT_EQ(lstat(work.c_str(), &st), 0);
  // The mask drops the file type but keeps the set-id and sticky bits: the mode must be exactly
  // 0700, with nothing for group or others.
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  const std::vector<std::string> lines = Lines(pmtest::ReadFile(pmtest::ConfigFile()));
  EXPECT_EQ(lines.size(), 361u);
  ASSERT_GT(lines.size(), 215u);
  EXPECT_EQ(lines[215], "2820");
  viewer.Kill();
}

// Sets environment variables for the programs started in a test, and puts them back afterwards.
class Environment {
 public:
  ~Environment() {
    // An empty optional stands for a variable that did not exist before. It is removed again,
    // which is not the same as setting it to an empty text.
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  void Set(const std::string& name, const char* value) {
    const char* before = std::getenv(name.c_str());
    // The old value is copied into a string before setenv runs, because a change to the
    // environment may invalidate the pointer getenv returned. A null `value` removes the variable.
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without a display the program says so and exits with 1, instead of aborting with a core dump.
TEST_F(StartTest, WithoutADisplayTheProgramSaysSoAndExitsWithOne) {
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
    // Lives for one case: its destructor puts the fixture's "offscreen" back before the next case
    // begins.
    Environment environment;
    environment.Set("QT_QPA_PLATFORM", c.platform);
    environment.Set("DISPLAY", c.display);
    // Removed in every case, so that a Wayland session in which the tests run cannot supply a
    // display after all.
    environment.Set("WAYLAND_DISPLAY", nullptr);
    const pmtest::ProgramRun run = pmtest::RunProgram({});
    EXPECT_EQ(run.result.status, platform::ProcessStatus::Exited) << run.err;
    // Together with the status above, this tells an orderly exit from an abort, which would end
    // the process by a signal.
    EXPECT_EQ(run.result.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("no display: run under a desktop session, or `xvfb-run make run`\n"), std::string::npos)
        << run.err;
  }
}

}  // namespace
