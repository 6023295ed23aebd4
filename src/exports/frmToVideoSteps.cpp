// The video dialog's ffmpeg steps: the runner and the video's command lines, reaching the
// dialog's progress line, its cancel flag, the program clock and the user.
#include <random>

#include "core/modMainStart.h"
#include "core/modWeb.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "ui/modViewerWaits.h"

namespace {

// Lends the dialog to the runner for one step. It holds a reference, so the dialog has to outlive
// it; RunFFmpeg below keeps it on the stack for the length of the call.
class DialogRunnerHost : public exports::RunnerHost {
 public:
  explicit DialogRunnerHost(frmToVideo& dialog) : dialog_(dialog) {}
  void ShowProgress(const std::string& caption) override {
    dialog_.lblProgreso.SetCaption(caption);
    // Repaints the label at once, without waiting for the next paint message.
    dialog_.lblProgreso.Refresh();
  }
  // The flag itself is handed out, not a copy: the runner sees a Cancel pressed during the step
  // and also sets the flag when a frame folder reaches its limit.
  platform::CancelFlag& CancelFlag() override { return dialog_.VideoJobCancelled; }
  double Seconds() override { return static_cast<double>(platform::CurrentClock().Milliseconds()) / 1000; }
  void Wait(double seconds) override { ui::WaitSeconds(static_cast<float>(seconds)); }
  void ShowFailure(const std::string& message) override { frmToVideo::ShowError(message, tk::vbCritical); }

 private:
  frmToVideo& dialog_;
};

// Serves a whole build, so the random generator is seeded once and its sequence runs on through
// the steps.
class DialogVideoSteps : public exports::VideoSteps {
 public:
  explicit DialogVideoSteps(frmToVideo& dialog) : dialog_(dialog), random_(std::random_device{}()) {}
  bool Run(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
           double& kilobytes) override {
    // A video step watches one output file, hence no folder mode and no expected number of files.
    return dialog_.RunFFmpeg(command, watched, step, kilobytes, false, 0);
  }
  void ShowTooBig(const std::string& message) override { frmToVideo::ShowError(message, tk::vbCritical); }
  // The result is at least 0 and below 1.
  double Random() override { return std::uniform_real_distribution<double>(0, 1)(random_); }
  bool Place(const std::string& staged, const std::string& output) override {
    // The staged video goes with the work folder right after: the copy is on the disk first.
    if (platform::CopyFileIntoPlace(staged, output, platform::Durability::Always)) return true;
    dialog_.lblProgreso.SetCaption(AppLanguage.GetString("PROGRESSVIDEO_ERRORPROCESSINGVIDEO"));
    frmToVideo::ShowError(AppLanguage.GetString("PROGRESSVIDEO_ERRORPROCESSINGVIDEO") + "\n" + output, tk::vbCritical);
    return false;
  }
  void Play(const std::string& video) override { modWeb::OpenWithShell(video); }
  void Finish(const std::string& caption) override {
    // The last step's caption stays for a second before the closing one replaces it.
    ui::WaitSeconds(1);
    dialog_.lblProgreso.SetCaption(caption);
  }

 private:
  frmToVideo& dialog_;
  std::mt19937_64 random_;
};

}  // namespace

// Passes no limits, so the defaults of RunnerLimits apply.
bool frmToVideo::RunFFmpeg(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
                           double& accumulated, bool folderMode, int32_t expectedFiles) {
  DialogRunnerHost host(*this);
  return exports::RunFFmpeg(command, watched, host, step, accumulated, folderMode, expectedFiles);
}

// The plan is taken by value: the tick is read when the build starts and replaces playWhenDone in
// this copy, leaving the caller's plan as it was.
void frmToVideo::BuildVideo(exports::VideoPlan plan) {
  plan.playWhenDone = chkPlayFinish.Value() == tk::vbChecked;
  DialogVideoSteps steps(*this);
  exports::BuildVideo(plan, steps);
}

void exports::VideoJobHooks::BuildVideo(frmToVideo& dialog, const VideoPlan& plan) {
  dialog.BuildVideo(plan);
}
