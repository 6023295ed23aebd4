// The video dialog's extract mode: the work folder, the duration probe and the estimate, the
// checks of OK, and the frames written by ffmpeg opened as the page list.
#include <algorithm>

#include "containers/ArchiveHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoFrameRules.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "manager/modRatingOnLeave.h"
#include "manager/modSearchCache.h"
#include "platform/FileStreams.h"
#include "platform/ProcessRunner.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "ui/modMainStartPages.h"
#include "viewer/modStartViewing.h"

using namespace exports;

namespace {

// The frames' names, dot-files left out, at most as many as a page list takes.
std::vector<std::string> FrameNames(tk::FileListBox& list, const std::string& folder) {
  list.SetPath(modManageFiles::RemoveTrailingSeparator(folder));
  list.Refresh();
  std::vector<std::string> names;
  for (const tk::ListItem& item : list.Items()) {
    if (!item.text.empty() && item.text[0] != '.') names.push_back(item.text);
  }
  return names;
}

// What ffmpeg says about a video (its error output). Without an output it names the input's
// duration there and ends at once; one still running past its time limit is stopped.
std::string ProbeVideo(const std::string& ffmpeg, const std::string& video) {
  platform::ProcessRequest request;
  request.program = ffmpeg;
  request.arguments = {"-i", video};
  request.output = platform::OutputMode::Capture;
  request.limits = platform::LimitsFor(platform::BoundedProgram::FfmpegProbe, platform::InputBytes(video));
  platform::WaitOptions wait;
  wait.pump = [] { tk::DoEvents(); };
  return platform::CurrentProcessRunner().Run(request, wait).output;
}

}  // namespace

void frmToVideo::ShowOverMainWindow() {
  tk::FormOf<frmToVideo>().Show(tk::vbModal, containers::CurrentArchiveHooks().MainWindow());
}

// The frames on screen never lie in the folder a new video empties: the names alternate.
void frmToVideo::PrepareExtractionFolder() {
  if (!ExtractionFolder.empty() && modManageFiles::PathExists(ExtractionFolder)) return;
  ExtractionFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::VideoInput, false);
  if (modMainStart::OpenMode != modMainStart::OpenModes::Video)
    modMainStart::VideoFramesFolder.clear();
  else if (modMainStart::VideoFramesFolder == ExtractionFolder)
    ExtractionFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::VideoInputAlternate, false);
  if (!ExtractionFolder.empty()) modManageFiles::DeleteFilesInFolder(ExtractionFolder);
}

double frmToVideo::EstimateExtractedFrames(const std::string& ffmpeg, const std::string& video) {
  PrepareExtractionFolder();
  if (video.empty() || !platform::IsReadableRegularFile(video) || !modManageFiles::IsExistingFile(ffmpeg)) return 0;
  if (video != ProbedVideoPath) {
    const std::string output = ProbeVideo(ffmpeg, video);
    const ProbedDuration duration = ParseProbedDuration(output);
    // An unreadable duration is probed again next time.
    if (duration.text.empty()) return 0;
    ProbedVideoSeconds = duration.seconds;
    ProbedFrameSize = ParseProbedFrameSize(output);
    ProbedDurationText = duration.text;
    ProbedVideoPath = video;
  }
  return EstimatedFrames(modMainStart::NumberOf(txtFrames.Text()).value_or(0), ProbedVideoSeconds);
}

exports::ProbedFrameSize frmToVideo::FrameSizeOf(const std::string& ffmpeg, const std::string& video) {
  if (video == ProbedVideoPath) return ProbedFrameSize;
  return ParseProbedFrameSize(ProbeVideo(ffmpeg, video));
}

void frmToVideo::ExtractFramesJob() {
  const std::string video = txtPath3.Text();
  const int n = EstimatedFrameCount(EstimateExtractedFrames(txtPath0.Text(), video));
  if (n > kMostExtractedFrames) {
    ShowError(AppLanguage.GetString("FRMVIDEO_TOOMANYIMAGES"), tk::vbCritical);
    return;
  }
  lblProgreso.SetCaption("");
  if (ExtractionFolder.empty()) return;
  const std::string folder = modManageFiles::AddBackslash(ExtractionFolder);
  const FfmpegCommand command =
      FrameExtractionCommand(txtPath0.Text(), video, txtFrames.Text(), folder, FrameSizeOf(txtPath0.Text(), video));
  double accumulated = 0;
  if (!RunFFmpeg(command, folder, AppLanguage.GetString("PROGRESSVIDEO_GETTINGFRAMES"), accumulated, true, n)) return;
  const size_t found = FrameNames(FileSourceAux, folder).size();
  lblProgreso.SetCaption(AppLanguage.GetString("FRMPDF_LABELPROGRESO") +
                         std::to_string(std::min<size_t>(found, kMostExtractedFrames)));
  // An empty folder stays for the next attempt.
  if (found == 0) return;

  modSearchCache::SavePagePosition();
  modRatingOnLeave::CheckAskRating();
  frmResources& resources = tk::FormOf<frmResources>();
  const std::vector<std::string> names = FrameNames(resources.FileSourceFolderCommand, folder);
  const size_t count = std::min<size_t>(names.size(), kMostExtractedFrames);
  resources.ListInputAux.Clear();
  for (size_t i = 0; i < count; ++i) resources.ListInputAux.AddItem(folder + names[i], -1);
  ui::SortListNatural(resources.ListInputAux, resources.ListAuxOrdenada, resources.ListFilesToLoad);
  modEscuchaba::StopListeningIfSeparateInstances();
  modMainStart::OpenMode = modMainStart::OpenModes::Video;
  modMainStart::VideoSourcePath = video;
  viewer::StartViewingList(1, false);
  // Only now: the page engine deletes the folder this names, which held the frames before.
  modMainStart::VideoFramesFolder = ExtractionFolder;
  ExtractionFolder.clear();
  core::CurrentOpenerHooks().AñadirReciente(video);
  tk::Unload(*this);
}

bool exports::VideoJobHooks::ExtractChecks(frmToVideo& dialog) {
  return dialog.ExtractChecks();
}

void exports::VideoJobHooks::ExtractFrames(frmToVideo& dialog) {
  dialog.ExtractFramesJob();
}
