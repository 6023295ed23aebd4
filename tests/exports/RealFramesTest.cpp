// Frames taken from short videos made by the system's ffmpeg, through the dialog's OK: the
// estimate, the frames opened as the pages, the second video's frames in the other work folder
// with the first one's gone, frames too wide for a page written scaled, and the page filter holding
// each frame of a video whose frame size changes. Slow: seconds of ffmpeg.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoCommandLines.h"
#include "exports/VideoFrameRules.h"
#include "exports/frmToVideo.h"
#include "exports/modVideoRunner.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Process.h"
#include "platform/codecs/Codecs.h"
#include "platform/programs/Programs.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"

namespace {

// A video of ffmpeg's `source` (lavfi), written with `options`.
std::string MadeVideo(const std::string& ffmpeg, const std::string& path, const std::string& source,
                      const std::vector<std::string>& options) {
  platform::ProcessRequest make;
  make.program = ffmpeg;
  make.arguments = {"-v", "error", "-y", "-f", "lavfi", "-i", source};
  make.arguments.insert(make.arguments.end(), options.begin(), options.end());
  make.arguments.push_back(path);
  EXPECT_TRUE(platform::RunProcess(make).Succeeded());
  return path;
}

// ffmpeg's test picture, with its running counter of seconds, as a video of `seconds` at `rate`.
std::string TestVideo(const std::string& ffmpeg, const std::string& path, int seconds = 10, int rate = 10) {
  const std::string source =
      "testsrc=duration=" + std::to_string(seconds) + ":size=160x120:rate=" + std::to_string(rate);
  return MadeVideo(ffmpeg, path, source, {"-pix_fmt", "yuv420p"});
}

class RealFrames : public MainWindowTest {
 protected:
  // The main window loaded over the system's ffmpeg; false without one.
  bool Start() {
    ffmpeg = platform::FindProgramInPath("ffmpeg");
    if (ffmpeg.empty()) return false;
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    SetSlot(331, ffmpeg);
    return true;
  }
  // The video's frames taken through the open-video command and the dialog's OK; the dialog's
  // estimate line.
  std::string Extract(tk::TestHost& host, const std::string& video) {
    std::string estimate;
    SetSlot(335, video);
    host.OnModal<frmToVideo>([&](frmToVideo& d) {
      estimate = d.lblProgreso.Caption();
      d.cmdAceptar.SetValue(true);
      if (d.IsLoaded()) {
        ADD_FAILURE() << d.lblProgreso.Caption();
        tk::input::KeyPress(d, tk::vk::kEscape);
      }
    });
    main->MenuAbrirVideo_Click();
    return estimate;
  }

  std::string ffmpeg;
  frmMain* main = nullptr;
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
};

// The picture of a frame file, 0x00RRGGBB pixels.
std::vector<uint32_t> Pixels(const std::string& path) {
  return codecs::Decode(pmtest::ReadFile(path), codecs::DecoderRole::GdiPlus).picture.Pixels();
}

// The width and height a PNG file's header declares.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  const std::string png = pmtest::ReadFile(path);
  const auto at = [&](size_t offset) {
    uint32_t value = 0;
    for (size_t i = offset; i < offset + 4 && i < png.size(); ++i) value = value << 8 | static_cast<uint8_t>(png[i]);
    return value;
  };
  return {at(16), at(20)};
}

// How far two pictures of one size are apart: the sum of their channels' differences.
int64_t Distance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return INT64_MAX;
  int64_t sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16})
      sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
  }
  return sum;
}

// One frame a second of an 8-second video with a running counter (testsrc) gives 8 frames, frame k
// showing the picture at k seconds: the one of the video's pictures at whole seconds it is nearest.
TEST_F(RealFrames, OneFrameASecondIsThePictureAtEachWholeSecond) {
  if (!Start()) GTEST_SKIP() << "no ffmpeg";
  const std::string folder = pmtest::FreshFolder("counter");
  const std::string video = TestVideo(ffmpeg, folder + "/counter.mp4", 8, 25);
  // The video's own pictures at 0, 1, ... 7 seconds.
  std::vector<std::vector<uint32_t>> seconds;
  for (int k = 0; k < 8; ++k) {
    const std::string still = folder + "/at" + std::to_string(k) + ".png";
    platform::ProcessRequest take;
    take.program = ffmpeg;
    take.arguments = {"-v", "error", "-y", "-ss", std::to_string(k), "-i", video, "-frames:v", "1", still};
    ASSERT_TRUE(platform::RunProcess(take).Succeeded());
    seconds.push_back(Pixels(still));
  }
  SetSlot(336, "1");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  Extract(host, video);

  const std::string frames = modMainStart::VideoFramesFolder;
  EXPECT_EQ(exports::GetNumFilesInfolder(frames), 8);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    char name[16];
    std::snprintf(name, sizeof name, "%05d.png", k + 1);
    const std::vector<uint32_t> frame = Pixels(frames + name);
    int nearest = -1;
    for (int second = 0; second < 8; ++second) {
      if (nearest < 0 || Distance(frame, seconds[second]) < Distance(frame, seconds[nearest])) nearest = second;
    }
    EXPECT_EQ(nearest, k);
  }
}

TEST_F(RealFrames, TwoVideosAtTwoFramesASecondOpenAsPagesInAlternatingFolders) {
  if (!Start()) GTEST_SKIP() << "no ffmpeg";
  const std::string folder = pmtest::FreshFolder("videos");
  const std::string first = TestVideo(ffmpeg, folder + "/first clip.mp4");
  const std::string second = TestVideo(ffmpeg, folder + "/second.mkv");
  SetSlot(336, "2");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  EXPECT_EQ(Extract(host, first), "20 image files (Video duration: 00:00:10)");
  const std::string firstFolder = modMainStart::VideoFramesFolder;
  EXPECT_EQ(exports::GetNumFilesInfolder(firstFolder), 20);
  EXPECT_TRUE(modManageFiles::IsExistingFile(firstFolder + "00001.png"));
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Video);
  EXPECT_EQ(modMainStart::VideoSourcePath, first);

  Extract(host, second);
  EXPECT_NE(modMainStart::VideoFramesFolder.find("PMTEMPVIDEOINPUTb"), std::string::npos);
  EXPECT_EQ(exports::GetNumFilesInfolder(modMainStart::VideoFramesFolder), 20);
  EXPECT_FALSE(modManageFiles::PathExists(firstFolder));
  EXPECT_EQ(modMainStart::VideoSourcePath, second);
}

// The count the dialog announces is the count of frames it makes: whole seconds, a video's end past
// a whole second, which the fps filter rounds halves up, and a rate below one a second.
TEST_F(RealFrames, TheAnnouncedCountIsTheCountOfFramesMade) {
  if (!Start()) GTEST_SKIP() << "no ffmpeg";
  struct Case {
    const char* name;
    const char* duration;  // of ffmpeg's test picture at 10 pictures a second
    const char* rate;
    const char* announced;
  } cases[] = {
      {"ten seconds at one a second", "10", "1", "10 image files (Video duration: 00:00:10)"},
      {"ten and a half seconds at one a second", "10.5", "1", "11 image files (Video duration: 00:00:10)"},
      {"ten seconds at 0.3 a second", "10", "0.3", "3 image files (Video duration: 00:00:10)"},
  };
  const std::string folder = pmtest::FreshFolder("counts");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string video =
        MadeVideo(ffmpeg, folder + "/" + c.duration + "-" + c.rate + ".mkv",
                  "testsrc=duration=" + std::string(c.duration) + ":size=160x120:rate=10", {"-pix_fmt", "yuv420p"});
    SetSlot(336, c.rate);
    const std::string announced = Extract(host, video);
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(std::to_string(exports::GetNumFilesInfolder(modMainStart::VideoFramesFolder)),
              announced.substr(0, announced.find(' ')));
  }
}

// Two frames of 40000 x 16 (a 14 kB video): ffmpeg writes them scaled to the widest picture a page
// may be, their shape kept, rather than at a size the pages cannot hold.
TEST_F(RealFrames, FramesWiderThanAPageAreWrittenScaledDownToItsWidth) {
  if (!Start()) GTEST_SKIP() << "no ffmpeg";
  const std::string folder = pmtest::FreshFolder("wide");
  const std::string video =
      MadeVideo(ffmpeg, folder + "/wide.avi", "color=c=red:s=40000x16:r=1", {"-frames:v", "2", "-c:v", "mjpeg"});
  SetSlot(336, "1");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  Extract(host, video);

  const std::string frames = modMainStart::VideoFramesFolder;
  ASSERT_GE(exports::GetNumFilesInfolder(frames), 2);
  for (const char* name : {"00001.png", "00002.png"}) {
    SCOPED_TRACE(name);
    const auto [width, height] = PngSize(frames + name);
    EXPECT_LE(width, static_cast<uint32_t>(tk::kMaxSurfaceSide));
    EXPECT_GE(width, static_cast<uint32_t>(tk::kMaxSurfaceSide - 1));
    EXPECT_EQ(height, 13u);
  }
  EXPECT_EQ(modMainStart::VideoSourcePath, video);
}

// Clips of five sizes joined as they are (the concat demuxer copies them): a video whose frames
// change size after its first, which are the ones a probe sees. The page filter, its limits made
// small, brings each frame within them by ffmpeg's own working, whether ffmpeg builds its filters
// anew at each change or the one scale meets the new size (-reinit_filter 0).
TEST(RealFrameScale, EveryFrameOfAVideoChangingSizeIsBroughtWithinThePageLimits) {
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  const std::string folder = pmtest::FreshFolder("sizes");
  const std::vector<std::pair<std::string, std::string>> clips = {
      {"48x32", "48x32"},     // within: unchanged
      {"400x100", "200x50"},  // both limits at once, 10000 pixels exactly
      {"150x150", "99x99"},   // too many pixels: a factor of 2 / 3, cut to millionths, rounded down
      {"10x1000", "2x200"},   // too high
      {"2x900", "1x199"},     // at least one pixel; 900 x 0.222222
  };
  std::string list;
  for (const auto& [size, scaled] : clips) {
    const std::string clip = MadeVideo(ffmpeg, folder + "/" + size + ".avi", "color=c=red:s=" + size + ":r=1",
                                       {"-frames:v", "1", "-c:v", "mjpeg"});
    list += exports::JoinListLine(clip);
  }
  pmtest::WriteFile(folder + "/list.txt", list);
  const std::string video = folder + "/joined.mkv";
  platform::ProcessRequest join;
  join.program = ffmpeg;
  join.arguments = {"-v", "error", "-f", "concat", "-safe", "0", "-i", folder + "/list.txt", "-c", "copy", video};
  ASSERT_TRUE(platform::RunProcess(join).Succeeded());

  for (const bool reinit : {true, false}) {
    SCOPED_TRACE(reinit ? "filters built anew" : "-reinit_filter 0");
    platform::ProcessRequest frames;
    frames.program = ffmpeg;
    frames.arguments = {"-hide_banner",
                        "-nostats",
                        "-reinit_filter",
                        reinit ? "1" : "0",
                        "-i",
                        video,
                        "-vf",
                        exports::FrameScaleFilter(200, 10000) + ",showinfo",
                        "-f",
                        "null",
                        "-"};
    frames.output = platform::OutputMode::Capture;
    const std::string output = platform::RunProcess(frames).output;
    // showinfo's "s:WIDTHxHEIGHT" of each frame that left the filter.
    std::vector<std::string> sizes;
    for (size_t at = output.find(" s:"); at != std::string::npos; at = output.find(" s:", at + 3))
      sizes.push_back(output.substr(at + 3, output.find(' ', at + 3) - at - 3));
    std::vector<std::string> expected;
    for (const auto& clip : clips) expected.push_back(clip.second);
    EXPECT_EQ(sizes, expected) << output;
  }
}

}  // namespace
