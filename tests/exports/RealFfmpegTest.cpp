// The video steps with the real ffmpeg of the system: three generated pictures faded into each
// other, looped twice, with a silent sound track, read back with ffprobe; a quote and a blank in
// the work folder's name. Slow: seconds of encoding.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "exports/VideoCommandLines.h"
#include "language/CLanguage.h"
#include "platform/Process.h"
#include "platform/programs/Programs.h"
#include "support/TestFolders.h"

namespace {

struct RealTimeHost : exports::RunnerHost {
  bool cancel = false;
  std::vector<std::string> failures;
  void ShowProgress(const std::string& /*caption*/) override {}
  bool& CancelFlag() override { return cancel; }
  double Seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Wait(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
  void ShowFailure(const std::string& message) override { failures.push_back(message); }
};

struct RealSteps : exports::VideoSteps {
  RealTimeHost host;
  std::string caption;
  bool Run(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
           double& kilobytes) override {
    return exports::RunFFmpeg(command, watched, host, step, kilobytes, false, 0);
  }
  void ShowTooBig(const std::string& /*message*/) override {}
  double Random() override { return 0; }
  void Play(const std::string& /*video*/) override {}
  void Finish(const std::string& text) override { caption = text; }
};

std::string Probe(const std::string& video, const std::string& entries, bool audio) {
  platform::ProcessRequest request;
  request.program = "ffprobe";
  request.arguments = {"-v", "error"};
  if (audio) request.arguments.insert(request.arguments.end(), {"-select_streams", "a"});
  request.arguments.insert(request.arguments.end(), {"-show_entries", entries, "-of", "csv=p=0", video});
  request.output = platform::OutputMode::Capture;
  return platform::RunProcess(request).output;
}

TEST(RealFfmpeg, ThreeFadedPicturesLoopedTwiceWithASilentTrack) {
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty() || platform::FindProgramInPath("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg or ffprobe";
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  exports::VideoPlan plan;
  plan.ffmpeg = ffmpeg;
  plan.workFolder = pmtest::FreshFolder("video's work") + "/";
  const char* colours[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    const std::string picture = plan.workFolder + std::to_string(i) + ".png";
    platform::ProcessRequest make;
    make.program = ffmpeg;
    make.arguments = {"-v", "error", "-f", "lavfi", "-i", std::string("color=c=") + colours[i] + ":s=320x240",
                      "-frames:v", "1", picture};
    ASSERT_TRUE(platform::RunProcess(make).Succeeded());
    plan.images.push_back(picture);
    plan.durations.push_back(4 + i);
  }
  plan.transition = 1;
  plan.transitionName = "Fade";
  plan.loops = 2;
  plan.silentTrack = true;
  plan.output = pmtest::FreshFolder("videos") + "/it's done.mp4";
  RealSteps steps;
  exports::BuildVideo(plan, steps);
  EXPECT_TRUE(steps.host.failures.empty()) << steps.host.failures.front();
  ASSERT_EQ(steps.caption, "Video created");
  const double seconds = std::stod("0" + Probe(plan.output, "format=duration", false));
  EXPECT_GE(seconds, 34);
  EXPECT_LE(seconds, 36);
  EXPECT_EQ(Probe(plan.output, "stream=channels", true), "2\n");
  EXPECT_EQ(Probe(plan.output, "stream=sample_rate", true), "44100\n");
}

}  // namespace
