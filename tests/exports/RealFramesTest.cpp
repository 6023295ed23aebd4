// Frames taken from two short videos made by the system's ffmpeg, through the dialog's OK: the
// estimate, the frames opened as the pages, and the second video's frames in the other work
// folder with the first one's gone. Slow: seconds of ffmpeg.
#include <gtest/gtest.h>

#include <string>

#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/frmToVideo.h"
#include "exports/modVideoRunner.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MainWindowHooks.h"
#include "platform/Process.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"

namespace {

class RealFrames : public MainWindowTest {
 protected:
  mainwindow::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
};

std::string TestVideo(const std::string& ffmpeg, const std::string& path) {
  platform::ProcessRequest make;
  make.program = ffmpeg;
  make.arguments = {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=10:size=160x120:rate=10",
                    "-pix_fmt", "yuv420p", path};
  EXPECT_TRUE(platform::RunProcess(make).Succeeded());
  return path;
}

TEST_F(RealFrames, TwoVideosAtTwoFramesASecondOpenAsPagesInAlternatingFolders) {
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  modEscuchaba::ResetModalGuard();
  frmMain& main = LoadMain();
  const std::string folder = pmtest::FreshFolder("videos");
  const std::string first = TestVideo(ffmpeg, folder + "/first clip.mp4");
  const std::string second = TestVideo(ffmpeg, folder + "/second.mkv");
  SetSlot(331, ffmpeg);
  SetSlot(336, "2");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  std::string estimate;
  const auto extract = [&](const std::string& video) {
    SetSlot(335, video);
    host.OnModal<frmToVideo>([&](frmToVideo& d) {
      estimate = d.lblProgreso.Caption();
      d.cmdAceptar.SetValue(true);
      if (d.IsLoaded()) {
        ADD_FAILURE() << d.lblProgreso.Caption();
        tk::input::KeyPress(d, 27);
      }
    });
    main.MenuAbrirVideo_Click();
  };
  extract(first);
  EXPECT_EQ(estimate, "22 image files (Video duration: 00:00:10)");
  const std::string firstFolder = modMainStart::VideoFramesFolder;
  EXPECT_NEAR(exports::GetNumFilesInfolder(firstFolder), 20, 2);
  EXPECT_TRUE(modManageFiles::IsExistingFile(firstFolder + "00001.png"));
  EXPECT_EQ(modMainStart::OpenMode, 4);
  EXPECT_EQ(modMainStart::VideoSourcePath, first);

  extract(second);
  EXPECT_NE(modMainStart::VideoFramesFolder.find("PMTEMPVIDEOINPUTb"), std::string::npos);
  EXPECT_NEAR(exports::GetNumFilesInfolder(modMainStart::VideoFramesFolder), 20, 2);
  EXPECT_FALSE(modManageFiles::PathExists(firstFolder));
  EXPECT_EQ(modMainStart::VideoSourcePath, second);
}

}  // namespace
