// The video made from five stand-in pages through the dialog's OK with the system's ffmpeg, read
// back with ffprobe: per-page times of 1, 2, 0 (left out), 1 and 1 seconds without transitions.
#include <gtest/gtest.h>

#include <string>

#include "SolidPages.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "exports/frmToVideo.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Process.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "support/TestFolders.h"
#include "ui/modEscuchaba.h"

namespace {

// Runs ffprobe and hands back what it printed for the asked entries. The csv=p=0 form leaves out
// the section name, so width and height come back as "1280,720" and a line end.
std::string Probe(const std::string& video, const std::string& entries) {
  platform::ProcessRequest request;
  request.program = "ffprobe";
  request.arguments = {"-v", "error", "-select_streams", "v", "-show_entries", entries, "-of", "csv=p=0", video};
  request.output = platform::OutputMode::Capture;
  return platform::RunProcess(request).output;
}

class RealVideoMaking : public MainWindowTest {};

TEST_F(RealVideoMaking, FivePagesWithTheirOwnTimesOneLeftOut) {
  const std::string ffmpeg = platform::FindProgramInPath("ffmpeg");
  if (ffmpeg.empty() || platform::FindProgramInPath("ffprobe").empty()) GTEST_SKIP() << "no ffmpeg or ffprobe";
  modEscuchaba::ResetModalGuard();
  frmMain& main = LoadMain();
  SolidPages loader;
  // The hooks refer to the loader, so it is declared first and outlives them.
  imaging::ScopedImagingHooks useLoader{loader};
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "p" + std::to_string(i + 1) + ".png";
    // The list and the loader must use the same name: LoadPageImage looks the page up by it and
    // reports a name outside its map as not found.
    modMainStart::FileList().AddItem(name, -1);
    loader.pages[name] = {300, 400, colours[i]};
  }
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  // Pages count from 1, so the first 0 only fills index 0. The others add up to 1 + 2 + 0 + 1 + 1
  // = 5 seconds, the length checked below.
  modMainStart::VideoPageDurations = {0, 1, 2, 0, 1, 1};
  const std::string output = pmtest::FreshFolder("videos") + "/pages.mp4";
  SetSlot(331, ffmpeg);
  SetSlot(320, "1");  // 1280 x 720
  SetSlot(322, "0");
  SetSlot(329, output);
  SetSlot(330, "0");
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  // Registered before the menu click, because the dialog is shown during that click.
  host.OnModal<frmToVideo>([&](frmToVideo& d) {
    d.chkCustomTimes.SetValue(tk::vbChecked);
    // Setting the button's value stands for pressing it. The caption is read straight afterwards,
    // so the whole video has to be made within this call.
    d.cmdAceptar.SetValue(true);
    EXPECT_EQ(d.lblProgreso.Caption(), "Video created");
    tk::input::KeyPress(d, tk::vk::kEscape);
  });
  main.menuCrearVideo_Click();
  EXPECT_EQ(Probe(output, "stream=width,height"), "1280,720\n");
  // The leading "0" keeps std::stod from throwing on empty output: that reads as 0 and fails the
  // comparison, while "05.0" still reads as 5.
  const double seconds = std::stod("0" + Probe(output, "format=duration"));
  EXPECT_NEAR(seconds, 5, 0.1);
  modEscuchaba::ResetModalGuard();
}

}  // namespace
