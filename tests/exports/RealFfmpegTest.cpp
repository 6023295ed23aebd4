// The video steps with the real ffmpeg of the system: three generated pictures faded into each
// other, looped twice, with a silent sound track, read back with ffprobe; a quote and a blank in
// the work folder's name; the same pictures without transitions, checked frame by frame. Slow:
// seconds of encoding.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "exports/VideoCommandLines.h"
#include "language/CLanguage.h"
#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/programs/Programs.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace {

struct RealTimeHost : exports::RunnerHost {
  platform::CancelFlag cancel;
  std::vector<std::string> failures;
  void ShowProgress(const std::string& /*caption*/) override {}
  platform::CancelFlag& CancelFlag() override { return cancel; }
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
  bool Place(const std::string& staged, const std::string& output) override {
    return platform::CopyFileIntoPlace(staged, output);
  }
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

// Frame n of a video as one averaged pixel: its red, green and blue bytes.
std::string PixelOfFrame(const std::string& ffmpeg, const std::string& video, int n) {
  platform::ProcessRequest request;
  request.program = ffmpeg;
  request.arguments = {
      "-v",        "error", "-i", video,      "-vf",      "select=eq(n\\," + std::to_string(n) + "),scale=1:1",
      "-frames:v", "1",     "-f", "rawvideo", "-pix_fmt", "rgb24",
      "-"};
  request.output = platform::OutputMode::Capture;
  return platform::RunProcess(request).output;
}

// Red, green and blue pictures 0.png, 1.png and 2.png in a fresh work folder, shown for these times.
exports::VideoPlan ThreePictures(const std::string& ffmpeg, const std::string& folder, std::vector<double> durations) {
  exports::VideoPlan plan;
  plan.ffmpeg = ffmpeg;
  plan.workFolder = pmtest::FreshFolder(folder) + "/";
  const char* colours[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    const std::string picture = plan.workFolder + std::to_string(i) + ".png";
    platform::ProcessRequest make;
    make.program = ffmpeg;
    make.arguments = {"-v",        "error", "-f",   "lavfi", "-i", std::string("color=c=") + colours[i] + ":s=320x240",
                      "-frames:v", "1",     picture};
    EXPECT_TRUE(platform::RunProcess(make).Succeeded());
    plan.images.push_back(picture);
  }
  plan.durations = std::move(durations);
  plan.output = pmtest::FreshFolder("videos") + "/it's done.mp4";
  return plan;
}

class RealFfmpeg : public testing::Test {
 protected:
  void SetUp() override {
    ffmpeg = platform::FindProgramInPath("ffmpeg");
    if (ffmpeg.empty() || platform::FindProgramInPath("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg or ffprobe";
    AppLanguage.Init();
    AppLanguage.SetLanguageSelected(0);
  }
  std::string ffmpeg;
};

TEST_F(RealFfmpeg, ThreeFadedPicturesLoopedTwiceWithASilentTrack) {
  exports::VideoPlan plan = ThreePictures(ffmpeg, "video's work", {4, 5, 6});
  plan.transition = 1;
  plan.transitionName = "Fade";
  plan.loops = 2;
  plan.silentTrack = true;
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

// Without transitions each picture is read only twice; the video still shows each for its own
// time, to the frame, however the time falls on the 30 frames of a second.
TEST_F(RealFfmpeg, PicturesWithoutTransitionsShowForTheirTimesToTheFrame) {
  exports::VideoPlan plan = ThreePictures(ffmpeg, "plain work", {1, 2.5, 0.5});
  RealSteps steps;
  exports::BuildVideo(plan, steps);
  EXPECT_TRUE(steps.host.failures.empty()) << steps.host.failures.front();
  ASSERT_EQ(steps.caption, "Video created");
  EXPECT_EQ(Probe(plan.output, "stream=nb_frames", false), "120\n");
  struct Case {
    int frame;
    int channel;  // the picture's own: 0 red, 1 green, 2 blue
  } cases[] = {{0, 0}, {29, 0}, {30, 1}, {104, 1}, {105, 2}, {119, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    const std::string pixel = PixelOfFrame(ffmpeg, plan.output, c.frame);
    ASSERT_EQ(pixel.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(static_cast<unsigned char>(pixel[k]) > 100, k == c.channel) << "channel " << k;
    }
  }
}

// The program's end asked at the video's last step cancels it there: an earlier file of the chosen
// name stays byte for byte, and nothing of the new video takes its place.
TEST_F(RealFfmpeg, TheEndAskedAtTheLastStepLeavesTheEarlierFileOfItsNameAsItWas) {
  struct EndedAtSound : RealSteps {
    bool Run(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
             double& kilobytes) override {
      if (step == "Adding audio") platform::RequestEnd();
      return RealSteps::Run(command, watched, step, kilobytes);
    }
  };
  exports::VideoPlan plan = ThreePictures(ffmpeg, "ended work", {1, 1, 1});
  plan.silentTrack = true;
  ASSERT_TRUE(pmtest::WriteFile(plan.output, "an earlier video"));
  const pmtest::EndRequestCleared cleared;
  EndedAtSound steps;
  exports::BuildVideo(plan, steps);
  EXPECT_TRUE(steps.caption.empty());
  EXPECT_EQ(pmtest::ReadFile(plan.output), "an earlier video");
}

}  // namespace
