// The video dialog's OK: the checks, the dialog held while the job runs and given back after it,
// and the video made from the pages: each page (or pair) rendered as a frame, then the video built.
#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoDialogRules.h"
#include "exports/VideoJobHooks.h"
#include "exports/frmToVideo.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/FileStreams.h"
#include "platform/TextEncoding.h"
#include "platform/gdi/Stretch.h"
#include "platform/programs/Programs.h"
#include "slideshow/frmPreviewPres.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"
#include "viewer/modComposePages.h"
#include "viewer/modStartViewing.h"

using namespace exports;

namespace {

// Runs the job behind the dialog's OK. cmdAceptar_Click settles the boxes, makes the checks, locks
// the dialog, runs the job and unlocks the dialog if it is still loaded; extract mode takes the
// same path through CurrentVideoJobHooks. To create a video, CreateVideoJob gathers the choices in
// a VideoPlan, has RenderVideoFrame write the pages as PNG files into a work folder, and hands the
// plan to BuildVideo. The steps share VideoPageDurations, indexed by page number from 1, the
// output path left by CreateChecks, and the VideoJobCancelled flag, which is looked at after each
// step of the page loop.
constexpr const char* kPackageHint = "\nffmpeg is in the Debian package ffmpeg.";
constexpr const char* kNothingToShow = "Every page has the time 0: there is nothing to put into the video.";
// These limits repeat kTimeLimits and kTransitionLimits of the value entry, and the two sets have
// to change together, or the job would use another value than the box shows.
constexpr double kDefaultSeconds = 5, kShortestPage = 0.06, kLongestPage = 3600;
constexpr double kDefaultTransition = 0.5, kShortestTransition = 0.1, kLongestTransition = 60;
constexpr int kDefaultLoops = 2;

std::string WithPath(const char* key, const std::string& path) {
  return AppLanguage.GetString(key) + ": \n" + path;
}

bool IsBlankText(const std::string& text) {
  return platform::Trimmed(text, " \t").empty();
}

bool IsBoxTicked(const tk::CheckBox& box) {
  return box.Value() == tk::vbChecked;
}

// Drops the picture and shrinks the box, so that a large page does not stay in memory and the next
// frame starts without remains of the last.
void EmptyBox(tk::PictureBox& box) {
  box.SetPicture(nullptr);
  box.SetWidth(1);
  box.SetHeight(1);
}

// Pages count from 1 and the list from 0: page 1 is List(0).
bool LoadPage(tk::PictureBox& box, int page) {
  modMainStart::IFileList& list = modMainStart::FileList();
  return viewer::LoadPageAsViewed(box, list.List(page - 1), list.Tag()).found;
}

// The frame's background: the view's automatic colour of the page (or pair) while it is on and
// something is open, else the main window's colour.
uint32_t FrameBackColour(tk::PictureBox& first, tk::PictureBox* second) {
  // A setting of 0 turns the automatic colour off. The colour is taken from the boxes' pictures,
  // so they must still hold the pages when this is called.
  if (!cfg::Is(cfg::kAutoBackColourSlot, 0) && modMainStart::OpenMode != modMainStart::OpenModes::Nothing) {
    const uint32_t c1 = viewer::GetAverageBackColour(first);
    if (second == nullptr) return modColourHelpers::SwapRedBlue(c1);
    return modColourHelpers::AverageColour(c1, viewer::GetAverageBackColour(*second));
  }
  ui::MainWindowControls* main = ui::MainWindow();
  // Without a main window the background is black.
  return main != nullptr ? main->MainForm().BackColor() : 0;
}

std::string Progress(const char* key, int position, int count) {
  return AppLanguage.GetString(key) + " " + std::to_string(position) + "/" + std::to_string(count);
}

}  // namespace

void frmToVideo::ShowError(const std::string& text, int icon) {
  modMainStart::ShowGuardedBox(text, icon, AppLanguage.GetString("ERROR"));
}

void frmToVideo::cmdAceptar_Click() {
  // This comes before the checks because both they and the job read the boxes' text.
  ValidateBoxes();
  if (!FfmpegChecks()) return;
  const bool create = modMainStart::VideoCreateMode;
  if (create ? !CreateChecks() : !CurrentVideoJobHooks().ExtractChecks(*this)) return;
  LockForJob();
  if (create)
    CreateVideoJob();
  else
    CurrentVideoJobHooks().ExtractFrames(*this);
  // A successful extraction unloads the dialog, and its controls must not be touched after that. A
  // failed one leaves it loaded, to be unlocked here.
  if (IsLoaded()) ReleaseAfterJob();
}

// The job reads what the boxes' own validation leaves in them.
void frmToVideo::ValidateBoxes() {
  for (tk::TextBox* box : {&txtTimeDefault, &txtTimeTransition, &txtLoop, &txtCustomW, &txtCustomH, &txtFrames}) {
    // The handlers correct the text and leave this flag alone, so its value is not looked at.
    bool cancel = false;
    box->Validate(cancel);
  }
}

bool frmToVideo::FfmpegChecks() {
  const std::string ffmpeg = txtPath0.Text();
  if (IsBlankText(ffmpeg)) {
    ShowError(AppLanguage.GetString("MSGBOXVIDEO_FFMPEGNOTFILLED") + kPackageHint, tk::vbCritical);
    return false;
  }
  if (!platform::IsExecutableFile(ffmpeg)) {
    ShowError(WithPath("MSGBOXVIDEO_FFMPEGNOTFOUND", ffmpeg) + kPackageHint, tk::vbCritical);
    return false;
  }
  return true;
}

bool frmToVideo::ExtractChecks() {
  const std::string video = txtPath3.Text();
  if (IsBlankText(video)) {
    ShowError(AppLanguage.GetString("MSGBOXVIDEO_INPUTVIDEONOTFILLED"), tk::vbCritical);
    return false;
  }
  if (!platform::IsReadableRegularFile(video)) {
    ShowError(WithPath("MSGBOXVIDEO_INPUTVIDEONOTFOUND", video), tk::vbCritical);
    return false;
  }
  return true;
}

bool frmToVideo::CreateChecks() {
  // The audio path matters only when music is the chosen sound; a stale path in the box does not
  // block the other choices.
  if (cmbSound.ListIndex() == kVideoSoundMusic) {
    if (IsBlankText(txtPath1.Text())) {
      ShowError(AppLanguage.GetString("MSGBOXVIDEO_AUDIOFILENOTFILLED"), tk::vbCritical);
      return false;
    }
    if (!platform::IsReadableRegularFile(txtPath1.Text())) {
      ShowError(WithPath("MSGBOXVIDEO_AUDIOFILENOTFOUND", txtPath1.Text()), tk::vbCritical);
      return false;
    }
  }
  const std::string typed = txtPath2.Text();
  if (IsBlankText(typed)) {
    ShowError(AppLanguage.GetString("MSGBOXVIDEO_OUTPUTFILENOTFILLED"), tk::vbCritical);
    return false;
  }
  const std::string folder = modManageFiles::GetFolderOrSelf(typed);
  if (!modManageFiles::PathExists(folder)) {
    ShowError(WithPath("MSGBOXVIDEO_OUTPUTFILENOTFOUND", folder), tk::vbCritical);
    return false;
  }
  // A path that names just a folder passes the folder check above and is caught here.
  if (IsBlankText(modManageFiles::GetFileName(typed))) {
    ShowError(AppLanguage.GetString("MSGBOXVIDEO_OUTPUTFILENOTFILLED"), tk::vbCritical);
    return false;
  }
  // The question names the file ffmpeg will write.
  const std::string output = VideoOutputPath(typed);
  if (modManageFiles::PathExists(output)) {
    const int answer =
        modMainStart::ShowGuardedBox(AppLanguage.GetString("MSGBOXVIDEO_OVERWRITEOUTPUT") + "\n" + output, tk::vbYesNo,
                                     AppLanguage.GetString("ERROR"));
    if (answer != tk::vbYes) return false;
    // This is asked after the yes, because agreeing to overwrite does not make a read-only file
    // writable.
    if (modManageFiles::IsReadOnlyFile(output)) {
      ShowError(AppLanguage.GetString("FRMMSGBOX_READONLYFILE"), tk::vbExclamation);
      return false;
    }
  }
  // The box shows the final path, and CreateVideoJob takes its copy from m_sVideoOutput.
  txtPath2.SetText(output);
  m_sVideoOutput = output;
  return true;
}

void frmToVideo::LockForJob() {
  for (tk::Control* control : Controls()) control->SetEnabled(false);
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  // The loop above has disabled this button too. It must work during the job, as it is the one
  // control left to the user.
  cmdCancelar.SetEnabled(true);
  // A flag left over from an earlier job would stop this one after its first page.
  VideoJobCancelled = false;
  SetMousePointer(tk::vbHourglass);
}

void frmToVideo::FreeControls() {
  SetMousePointer(tk::vbArrow);
  // This enables controls that the current choices should keep disabled; ReleaseAfterJob puts that
  // right in create mode.
  for (tk::Control* control : Controls()) control->SetEnabled(true);
  cmdCancelar.SetCaption(AppLanguage.GetString("CLOSE"));
}

void frmToVideo::ReleaseAfterJob() {
  // Clicks queued during the job are delivered while the controls are still disabled, so they
  // start nothing.
  tk::DoEvents();
  FreeControls();
  if (!modMainStart::VideoCreateMode) return;
  for (tk::TextBox* box : {&txtLoop, &txtTimeDefault, &txtTimeTransition}) {
    bool cancel = false;
    box->Validate(cancel);
  }
  // The click handlers are run again to set the controls that depend on these choices, since
  // FreeControls has just enabled them all.
  chkCustomTimes_Click();
  chkLoops_Click();
  cmbSound_Click();
  chkTransition_Click();
}

void frmToVideo::SizePageTimes() {
  std::vector<double>& times = modMainStart::VideoPageDurations;
  const size_t count = static_cast<size_t>(std::max(0, modMainStart::FileList().ListCount()));
  // There is one entry more than pages, so that a page number is its own index: 12 pages need 13
  // entries, and entry 0 is not used for a page. A different count resets all times to -1, which
  // is distinct from 0, the time that leaves a page out.
  if (times.size() != count + 1) times.assign(count + 1, -1);
}

void frmToVideo::chkCustomTimes_Click() {
  cmdCustomTimes.SetEnabled(IsBoxTicked(chkCustomTimes));
  if (IsBoxTicked(chkCustomTimes)) SizePageTimes();
}

// Each page's own time, in the player window's image-time mode.
void frmToVideo::cmdCustomTimes_Click() {
  if (!m_bFormLoaded) return;
  // The mode must be on before the player window is shown. The window is modal, so the line that
  // turns the mode off runs after it has closed.
  modMainStart::VideoTimeSetMode = true;
  modMainStart::VideoDefaultDuration =
      ValidatedDecimal(txtTimeDefault.Text(), kDefaultSeconds, kLongestPage, kShortestPage);
  SizePageTimes();
  tk::FormOf<frmPreviewPres>().Show(tk::vbModal, this);
  modMainStart::VideoTimeSetMode = false;
}

void frmToVideo::FrameSize(int32_t& W, int32_t& H) const {
  // With nothing selected the index is -1, which the clamp turns into the first entry.
  const int entry = std::clamp(cmbFormat.ListIndex(), 0, static_cast<int>(kVideoFrameSizes.size()) - 1);
  W = kVideoFrameSizes[entry].width;
  H = kVideoFrameSizes[entry].height;
  // A width of 0 in the table marks the custom entry. Text that cannot be read falls back to 1920
  // by 1080.
  if (W == 0) {
    W = modMainStart::NumberValue(txtCustomW.Text(), true).value_or(1920);
    H = modMainStart::NumberValue(txtCustomH.Text(), true).value_or(1080);
  }
  // libx264's yuv420p takes even sizes only.
  W = std::max(2, W - W % 2);
  // A height of 1081 becomes 1080. A height of 1 would become 0, so 2 is the least.
  H = std::max(2, H - H % 2);
}

void frmToVideo::CreateVideoJob() {
  const double d = ValidatedDecimal(txtTimeDefault.Text(), kDefaultSeconds, kLongestPage, kShortestPage);
  modMainStart::VideoDefaultDuration = d;
  SizePageTimes();
  lblProgreso.SetCaption("");
  VideoPlan plan;
  plan.ffmpeg = txtPath0.Text();
  // A transition time of 0 tells the plan that there is none.
  plan.transition = IsBoxTicked(chkTransition) ? ValidatedDecimal(txtTimeTransition.Text(), kDefaultTransition,
                                                                  kLongestTransition, kShortestTransition)
                                               : 0;
  plan.transitionName = cmbTransitionType.Text();
  // The last entry of the list stands for a random transition.
  plan.randomTransition = cmbTransitionType.ListIndex() == cmbTransitionType.ListCount() - 1;
  // A ticked box means at least 2 loops, even when the text is unreadable and counts as 0; an
  // unticked one means a single run.
  plan.loops =
      IsBoxTicked(chkLoops) ? std::max(kDefaultLoops, modMainStart::NumberValue(txtLoop.Text(), false).value_or(0)) : 1;
  plan.audioFile = cmbSound.ListIndex() == kVideoSoundMusic ? txtPath1.Text() : "";
  plan.silentTrack = cmbSound.ListIndex() == 1;
  plan.output = m_sVideoOutput;
  int32_t W = 0, H = 0;
  FrameSize(W, H);
  plan.workFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Video, true);
  if (plan.workFolder.empty()) {
    lblProgreso.SetCaption(AppLanguage.GetString("PROGRESSVIDEO_ERRORPROCESSINGVIDEO"));
    return;
  }
  std::vector<double>& times = modMainStart::VideoPageDurations;
  const bool perPage = IsBoxTicked(chkCustomTimes);
  const int count = modMainStart::FileList().ListCount();
  // Holds the last page already dealt with. RenderVideoFrame moves it on by reference, past both
  // pages of a pair: from p = 1, page 2 paired with 3 leaves p = 3, and the next frame starts at
  // page 4.
  int16_t p = 0;
  bool stopped = false;
  while (p < count && !stopped) {
    lblProgreso.SetCaption(Progress("PROGRESSVIDEO_PREPROCESING", p + 1, count));
    lblProgreso.Refresh();
    const int16_t i = static_cast<int16_t>(p + 1);
    std::string frame;
    // A page with the time 0 is passed over without being loaded. The index is valid because
    // SizePageTimes has run above.
    if (perPage && times[static_cast<size_t>(i)] == 0) {
      p = i;
    } else if (RenderVideoFrame(times, perPage, H, W, IsBoxTicked(chkRatio), IsBoxTicked(chkUseDouble), plan.workFolder,
                                i, p, frame)) {
      plan.images.push_back(frame);
      // Images and durations grow together, so that entry n of one belongs to entry n of the
      // other. Both i and p are passed because a frame may cover two pages.
      plan.durations.push_back(VideoFrameSeconds(i, p, perPage, times, d));
    } else {
      // The position is already set when rendering fails, so the message names the last page of
      // the failed frame.
      lblProgreso.SetCaption(AppLanguage.GetString("ERROR") + " " + Progress("PROGRESSVIDEO_PREPROCESING", p, count));
      lblProgreso.Refresh();
      stopped = true;
    }
    // This lets a click on the cancel button arrive between two frames; without it the flag below
    // could not change during the loop.
    tk::DoEvents();
    if (VideoJobCancelled) {
      lblProgreso.SetCaption(AppLanguage.GetString("PROGRESSVIDEO_VIDEOCANCELLED"));
      stopped = true;
    }
  }
  // Nothing failed and nothing was rendered, which happens when every page was passed over.
  if (!stopped && plan.images.empty()) {
    ShowError(kNothingToShow, tk::vbExclamation);
  } else if (!stopped) {
    lblProgreso.SetCaption(AppLanguage.GetString("PROGRESSVIDEO_CREATINGVIDEO"));
    ui::WaitSeconds(1);
    lblProgreso.Refresh();
    CurrentVideoJobHooks().BuildVideo(*this, plan);
  }
  // This runs after success, failure and cancelling alike, and has to follow BuildVideo, which
  // needs the frames. The folder tree is deleted only if it passes the check as a disposable work
  // folder.
  if (viewer::IsDisposableWorkFolder(plan.workFolder, modManageFiles::GetSystemTempFolder(), modMainStart::TempFolder))
    modManageFiles::DeleteFolderTree(plan.workFolder, false);
}

// The height comes before the width here, unlike in FrameSize. Both have the same type, so swapped
// arguments would still compile.
bool frmToVideo::RenderVideoFrame(std::vector<double>& times, bool perPageTimes, int32_t H, int32_t W, bool keepRatio,
                                  bool useDouble, const std::string& workFolder, int16_t i, int16_t& lastPosition,
                                  std::string& framePath) {
  // Pairs need both the view's double page mode and the dialog's own choice.
  const bool pairing = viewer::CurrentViewSettings().doublePage && useDouble;
  const bool coverAlone = cfg::Flag(cfg::kPairingSlot);
  const FramePages pages =
      VideoFramePages(i, modMainStart::FileList().ListCount(), pairing, coverAlone, perPageTimes, times);
  // Set before anything can fail, as the caller uses it for its error message as well as for the
  // next page.
  lastPosition = static_cast<int16_t>(pages.last);
  frmResources& resources = tk::FormOf<frmResources>();
  tk::PictureBox& one = resources.PictureImprimir[0];
  tk::PictureBox& two = resources.PictureImprimir[1];
  tk::PictureBox& composed = resources.PictureImprimir[2];
  bool saved = false;
  EmptyBox(one);
  EmptyBox(two);
  // A second page of 0 means the first stands alone, and nothing more is loaded.
  if (LoadPage(one, pages.first) && (pages.second == 0 || LoadPage(two, pages.second))) {
    viewer::ComposePageImage(pages.second != 0, {&one, &two}, composed, viewer::CurrentViewSettings());
    const tk::PictureRef& picture = composed.Picture();
    if (picture && !picture->Empty()) {
      const FrameRect place = DrawnFrameRect(picture->Width(), picture->Height(), W, H, keepRatio);
      tk::Bitmap32 frame;
      // The whole frame is filled with the background first, so whatever the page does not cover
      // keeps that colour.
      if (frame.Allocate(W, H, tk::PixelOfColor(FrameBackColour(one, pages.second != 0 ? &two : nullptr))))
        gdi::StretchBltRetrying(frame, place.x, place.y, place.width, place.height, *picture, 0, 0, picture->Width(),
                                picture->Height(), gdi::HALFTONE);
      // The file is named after the first page, so numbers may be missing: page 1, pair 2 and 3,
      // then page 4 give 1.png, 2.png and 4.png. The order of the video comes from the plan's
      // list.
      framePath = frame.Empty() ? "" : modManageFiles::AddBackslash(workFolder) + std::to_string(i) + ".png";
      modManageFiles::DeleteFileIfExists(framePath);
      // ffmpeg reads each frame once: written fast, on every core.
      saved = !frame.Empty() && modSaveGDIProperties::SavePictureGdiPlus(tk::MakePicture(frame), framePath, "", false,
                                                                         0, modSaveGDIProperties::kGdiPngFast);
    }
  }
  // The boxes belong to frmResources and outlive this call, so they are emptied on failure too. It
  // has to come after saving, because the picture used above is a reference into the composed box.
  for (tk::PictureBox* box : {&one, &two, &composed}) EmptyBox(*box);
  return saved;
}
