// One ffmpeg step run over small stand-in programs written by the tests, on a clock that moves on
// by each pause: the judgement, the captions, the watchdogs and what a failure leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/modManageFiles.h"
#include "exports/modVideoRunner.h"
#include "language/CLanguage.h"
#include "platform/Clock.h"
#include "platform/win32/LocaleInfo.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace {

struct SteppingHost : exports::RunnerHost {
  double now = 1000;
  double step = 0.3;  // seconds the clock moves on by each pause
  platform::CancelFlag cancel;
  int waits = 0;
  std::function<void(SteppingHost&)> onWait;
  std::vector<std::string> captions, failures;

  void ShowProgress(const std::string& caption) override { captions.push_back(caption); }
  platform::CancelFlag& CancelFlag() override { return cancel; }
  double Seconds() override { return now; }
  void Wait(double /*seconds*/) override {
    now += step;
    ++waits;
    // The stand-in program gets a moment of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (onWait) onWait(*this);
  }
  void ShowFailure(const std::string& message) override { failures.push_back(message); }
};

class VideoRunner : public testing::Test {
 protected:
  VideoRunner() {
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
    folder = pmtest::FreshFolder("runner");
    output = folder + "/out.mp4";
    frames = folder + "/frames/";
  }

  // A stand-in ffmpeg: a shell script whose first argument is the watched path.
  exports::FfmpegCommand Program(const std::string& body) {
    const std::string path = folder + "/ffmpeg" + std::to_string(++programs);
    pmtest::WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    exports::FfmpegCommand command;
    command.AddPath(path).Add(" -y ").AddPath(output);
    return command;
  }

  bool Run(const exports::FfmpegCommand& command, double& kilobytes, const exports::RunnerLimits& limits = {}) {
    return exports::RunFFmpeg(command, output, host, "Creating video", kilobytes, false, 0, limits);
  }

  // A stand-in given the frame folder too ("$3"), made again where a step removed it.
  exports::FfmpegCommand ProgramWithFrames(const std::string& body) {
    mkdir(frames.c_str(), 0700);
    exports::FfmpegCommand command = Program(body);
    command.Add(" ").AddPath(frames);
    return command;
  }

  // What a step watches: the video, or in folder mode the frame folder.
  std::string Watched(bool folderMode) const { return folderMode ? frames : output; }

  bool RunStep(const exports::FfmpegCommand& command, bool folderMode, const exports::RunnerLimits& limits) {
    double made = 0;
    return exports::RunFFmpeg(command, Watched(folderMode), host, "Step", made, folderMode, 0, limits);
  }

  std::string folder, output, frames;
  int programs = 0;
  SteppingHost host;
};

TEST_F(VideoRunner, AProgramThatStopsAtOnceFailsAndItsMessagesAreShown) {
  host.step = 0;  // the clock stands: the stop is quick however slowly the script starts
  const exports::FfmpegCommand command =
      Program("echo 'first line' >&2\necho \"Unrecognized option '$1'\" >&2\nexit 1");
  double kilobytes = 7;
  EXPECT_FALSE(Run(command, kilobytes));
  EXPECT_EQ(kilobytes, 7);
  EXPECT_EQ(host.captions.back(), "Error processing video");
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_EQ(host.failures[0], "ffmpeg stopped:\n" + command.text + "\n\nfirst line\nUnrecognized option '-y'\n");
}

TEST_F(VideoRunner, AWrittenFileSucceedsWithItsSizeInTheLocalesGrouping) {
  struct Case {
    const char* locale;
    const char* bytes;
    double before;
    const char* caption;
  };
  const Case cases[] = {
      {"en_US", "12345000", 0, "Creating video (12,345 kB)"},
      {"de_DE", "12345000", 0, "Creating video (12.345 kB)"},
      {"en_US", "400", 0, "Creating video ( kB)"},
      {"en_US", "600", 2000.2, "Creating video (2,001 kB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.bytes);
    platform::ScopedNumberLocale locale(c.locale);
    host = {};
    double kilobytes = c.before;
    EXPECT_TRUE(Run(Program(std::string("head -c ") + c.bytes + " /dev/zero > \"$2\""), kilobytes));
    EXPECT_EQ(host.captions.back(), c.caption);
    EXPECT_DOUBLE_EQ(kilobytes, c.before + std::stod(c.bytes) / 1000);
    EXPECT_TRUE(host.failures.empty());
  }
}

// The program's end asked for (a termination signal, the session's end) is a Cancel.
TEST_F(VideoRunner, SilenceStallsAndCancelStopTheProgramAndLeaveNoOutput) {
  exports::RunnerLimits limits;
  limits.noOutputSeconds = 3;
  limits.growthSeconds = 2;
  struct Case {
    const char* name;
    const char* body;
    int cancelAfterWaits;
    const char* caption;
    bool byTheEnd = false;
  };
  const Case cases[] = {
      {"no output in time", "exec sleep 30", -1, "Error processing video"},
      {"grows, then stalls", "printf x > \"$2\"\nexec sleep 30", -1, "Error processing video"},
      {"still empty past the growth check", ": > \"$2\"\nexec sleep 30", -1, "Error processing video"},
      {"cancelled", "printf x > \"$2\"\nexec sleep 30", 3, "Action cancelled"},
      {"the end asked", "printf x > \"$2\"\nexec sleep 30", 3, "Action cancelled", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::EndRequestCleared cleared;
    host = {};
    host.onWait = [&](SteppingHost& h) {
      if (h.waits != c.cancelAfterWaits) return;
      if (c.byTheEnd)
        platform::RequestEnd();
      else
        h.cancel = true;
    };
    const auto started = std::chrono::steady_clock::now();
    double kilobytes = 0;
    EXPECT_FALSE(Run(Program(c.body), kilobytes, limits));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(host.captions.back(), c.caption);
    EXPECT_FALSE(modManageFiles::PathExists(output));
    EXPECT_TRUE(host.failures.empty());
  }
}

TEST_F(VideoRunner, AFrameFolderStopsAtTheFileLimitAndSucceeds) {
  mkdir(frames.c_str(), 0700);
  exports::RunnerLimits limits;
  limits.growthSeconds = 1;
  // A growth check every 20 pauses: a stand-in slow to start on a loaded machine is no stall.
  host.step = 0.05;
  // The stand-in outlives the runner's checks by far: counting a full folder on every pause is slow
  // on a loaded machine under the sanitizers, and only the runner may end it.
  const exports::FfmpegCommand command =
      Program("cd \"$3\" || exit 1\ni=0\nwhile [ $i -lt 10000 ]; do : > f$i.png; i=$((i+1)); done\nexec sleep 300");
  exports::FfmpegCommand withFolder = command;
  withFolder.AddPath(frames);
  // The fake clock moves on only once the stand-in has written more, so a slow machine never looks
  // like a stalled program.
  int64_t seen = 0;
  host.onWait = [&](SteppingHost&) {
    pmtest::WaitUntil([&] {
      const int64_t now = exports::GetNumFilesInfolder(frames);
      return now > seen || now >= 10000;
    });
    seen = exports::GetNumFilesInfolder(frames);
  };
  double files = 0;
  EXPECT_TRUE(exports::RunFFmpeg(withFolder, frames, host, "Getting frame images from video", files, true, 0, limits));
  EXPECT_EQ(host.captions.back(), "Getting frame images from video (9999 files)MAXIMUM REACHED");
  EXPECT_TRUE(host.cancel);
  EXPECT_EQ(files, 10000);
}

// Once it wrote something, how the program ended judges the step: by itself with 0, or stopped by
// the runner at the frame folder's limit, it succeeded; an error status or a kill from elsewhere
// leaves an unfinished output, which goes, and the user reads the program's last words.
TEST_F(VideoRunner, AnErrorStatusOrAKillNotOursFailsWhateverWasWritten) {
  exports::RunnerLimits limits;
  limits.growthSeconds = 1;
  limits.maxFiles = 3;
  struct Case {
    const char* name;
    const char* body;  // "$2": the video; "$3": the frame folder
    bool folderMode;
    bool succeeds;
    const char* caption;
  };
  const char* failed = "Error processing video";
  const Case cases[] = {
      {"exits 0", "printf video > \"$2\"\necho 'last words' >&2\nexit 0", false, true, "Step ( kB)"},
      {"exits 1", "printf video > \"$2\"\necho 'last words' >&2\nexit 1", false, false, failed},
      {"killed from elsewhere", "printf video > \"$2\"\necho 'last words' >&2\nkill -9 $$", false, false, failed},
      {"stopped by the runner at the file limit", "cd \"$3\" && : > f1.png && : > f2.png && : > f3.png\nexec sleep 300",
       true, true, "Step (3 files)MAXIMUM REACHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = {};
    // The clock moves on only once the frames are there: a slow start is no stall.
    host.onWait = [&](SteppingHost&) {
      if (c.folderMode) pmtest::WaitUntil([&] { return exports::GetNumFilesInfolder(frames) >= 3; });
    };
    const exports::FfmpegCommand command = ProgramWithFrames(c.body);
    EXPECT_EQ(RunStep(command, c.folderMode, limits), c.succeeds);
    EXPECT_EQ(modManageFiles::PathExists(Watched(c.folderMode)), c.succeeds);
    EXPECT_EQ(host.captions.back(), c.caption);
    if (c.succeeds)
      EXPECT_TRUE(host.failures.empty());
    else
      EXPECT_EQ(host.failures, std::vector<std::string>{"ffmpeg stopped:\n" + command.text + "\n\nlast words\n"});
  }
}

TEST(VideoRunnerCaptions, KilobytesAndFilesInTwoLocales) {
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  struct Case {
    const char* locale;
    std::string running, finished, files, share, over;
  };
  const Case cases[] = {
      {"en_US", "Step (1,234,568 kB)", "Step (1,234,568 kB)", "Step (120 files)", "Step (120 files 45%)",
       "Step (300 files 100%)"},
      {"de_DE", "Step (1.234.568 kB)", "Step (1.234.568 kB)", "Step (120 files)", "Step (120 files 45%)",
       "Step (300 files 100%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    platform::ScopedNumberLocale locale(c.locale);
    EXPECT_EQ(exports::RunningKilobytesCaption("Step", 1234567.5), c.running);
    EXPECT_EQ(exports::FinishedKilobytesCaption("Step", 1234567.5), c.finished);
    EXPECT_EQ(exports::RunningFilesCaption("Step", 120, 0), c.files);
    EXPECT_EQ(exports::RunningFilesCaption("Step", 120, 266), c.share);
    EXPECT_EQ(exports::RunningFilesCaption("Step", 300, 266), c.over);
  }
  EXPECT_EQ(exports::RunningKilobytesCaption("Step", 0.4), "Step (0 kB)");
  EXPECT_EQ(exports::FinishedKilobytesCaption("Step", 0.4), "Step ( kB)");
}

TEST(VideoRunnerTools, HoursMinutesAndSeconds) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {32767, "09:06:07"}, {90000, "25:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(exports::uptimeToDHMS(c.seconds), c.text) << c.seconds;
}

TEST(VideoRunnerTools, OnlyPlainVisibleFilesAreCounted) {
  const std::string folder = pmtest::FreshFolder("count") + "/";
  for (const char* name : {"a.png", "b.PNG", "c.txt", ".hidden.png"}) pmtest::WriteFile(folder + name, "x");
  mkdir((folder + "sub.png").c_str(), 0700);
  symlink((folder + "a.png").c_str(), (folder + "link.png").c_str());
  EXPECT_EQ(exports::GetNumFilesInfolder(folder), 4);
  EXPECT_EQ(exports::GetNumFilesInfolder(folder + "*.png"), 3);
  EXPECT_EQ(exports::GetNumFilesInfolder(folder + "missing/"), 0);
}

}  // namespace

namespace {

// ffmpeg runs under its limits: past its time, or writing more than its input could need (in
// frames or in one video), it is stopped and the step fails with nothing left behind, however
// its output grows.
TEST_F(VideoRunner, AProgramPastItsTimeOrBudgetIsStoppedAndLeavesNoOutput) {
  platform::FakeClock clock;
  platform::ScopedClock scope(clock);
  exports::RunnerLimits limits;
  limits.growthSeconds = 1000000;
  struct Case {
    const char* name;
    const char* body;  // "$2": the video; "$3": the frame folder
    bool folderMode;
    bool advanceClock;
  };
  // Files as large as the file limit lets it make, their disk taken at once.
  const Case cases[] = {
      {"frames past the budget", "cd \"$3\" && for i in 1 2 3; do fallocate -l 256M f$i.png; done\nexec sleep 30", true,
       false},
      {"a video past the budget", "fallocate -l 300M \"$2\"\nexec sleep 30", false, false},
      {"past its time", "printf x > \"$2\"\nexec sleep 30", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = {};
    host.onWait = [&](SteppingHost&) {
      if (c.advanceClock) clock.Advance(1000000);
    };
    EXPECT_FALSE(RunStep(ProgramWithFrames(c.body), c.folderMode, limits));
    EXPECT_EQ(host.captions.back(), "Error processing video");
    EXPECT_FALSE(modManageFiles::PathExists(Watched(c.folderMode)));
  }
}

}  // namespace
