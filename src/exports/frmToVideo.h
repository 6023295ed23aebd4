#pragma once

#include <string>

#include "exports/VideoCommandLines.h"
#include "exports/VideoFrameRules.h"
#include "exports/modVideoRunner.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// The video dialog: makes a video from the open pages (create mode) or the pages of a video
// (extract mode), as VideoCreateMode says when it loads. One object serves the whole run: closing
// unloads the window and keeps the members below for the next opening. It finds ffmpeg, shows the
// mode's options from the configuration and stores them when it closes, however it closes; OK checks
// the mode's inputs and runs its job (the video from the pages here, the extraction through
// exports::VideoJobHooks) with lblProgreso as its progress line and Cancel as its stop. Work folders:
// the video's frames in "PMTEMPVIDEO…" (gone however the job ends); extract mode's frames in
// "PMTEMPVIDEOINPUT…", or "PMTEMPVIDEOINPUTb…" while the frames on screen lie in the first.
class frmToVideo : public tk::Form {
 public:
  frmToVideo();

  // The decimal separator of the user's locale, set at each loading.
  std::string DecimalSeparator = ".";
  bool m_bFormLoaded = false;
  // A running job's stop request: Cancel sets it (the ffmpeg runner too, at its file limit).
  platform::CancelFlag VideoJobCancelled;
  // Extract mode's work folder, made by the duration probe; Cancel deletes it when it closes.
  std::string ExtractionFolder;
  std::string ProbedVideoPath;
  double ProbedVideoSeconds = 0;
  std::string ProbedDurationText;
  // That video's frame size: the extraction scales larger frames to a page's largest picture.
  exports::ProbedFrameSize ProbedFrameSize;
  // The per-page times box as it was left, for the run: set at closing while the box is ticked.
  bool VideoCustomTimesOn = false;

  tk::Label lblinfo{this, "lblinfo"};
  tk::Label lbl0{this, "lbl0"};
  tk::Label lblWeb{this, "lblWeb"};
  tk::CommandButton cmdFolder0{this, "cmdFolder0"};
  tk::TextBox txtPath0{this, "txtPath0"};

  tk::Frame frameCreateVideo{this, "frameCreateVideo"};
  tk::Label lblFormat{&frameCreateVideo, "lblFormat"};
  tk::TextBox txtCustomW{&frameCreateVideo, "txtCustomW"};
  tk::Label lblCustomX{&frameCreateVideo, "lblCustomX"};
  tk::TextBox txtCustomH{&frameCreateVideo, "txtCustomH"};
  tk::ComboBox cmbFormat{&frameCreateVideo, "cmbFormat"};
  tk::CheckBox chkRatio{&frameCreateVideo, "chkRatio"};
  tk::CheckBox chkUseDouble{&frameCreateVideo, "chkUseDouble"};
  tk::Label lblDefault{&frameCreateVideo, "lblDefault"};
  tk::CommandButton cmdMenosI{&frameCreateVideo, "cmdMenosI"};
  tk::TextBox txtTimeDefault{&frameCreateVideo, "txtTimeDefault"};
  tk::CommandButton cmdMasI{&frameCreateVideo, "cmdMasI"};
  tk::CheckBox chkCustomTimes{&frameCreateVideo, "chkCustomTimes"};
  tk::CommandButton cmdCustomTimes{&frameCreateVideo, "cmdCustomTimes"};
  tk::CheckBox chkTransition{&frameCreateVideo, "chkTransition"};
  tk::Label lblTransition{&frameCreateVideo, "lblTransition"};
  tk::CommandButton cmdMenosT{&frameCreateVideo, "cmdMenosT"};
  tk::TextBox txtTimeTransition{&frameCreateVideo, "txtTimeTransition"};
  tk::CommandButton cmdMasT{&frameCreateVideo, "cmdMasT"};
  tk::Label lblTransitionType{&frameCreateVideo, "lblTransitionType"};
  tk::ComboBox cmbTransitionType{&frameCreateVideo, "cmbTransitionType"};
  tk::Label Label2{&frameCreateVideo, "Label2"};
  tk::CheckBox chkLoops{&frameCreateVideo, "chkLoops"};
  tk::CommandButton cmdMenos{&frameCreateVideo, "cmdMenos"};
  tk::TextBox txtLoop{&frameCreateVideo, "txtLoop"};
  tk::CommandButton cmdMas{&frameCreateVideo, "cmdMas"};
  tk::Label Label1{&frameCreateVideo, "Label1"};
  tk::ComboBox cmbSound{&frameCreateVideo, "cmbSound"};
  tk::CommandButton cmdFolder1{&frameCreateVideo, "cmdFolder1"};
  tk::TextBox txtPath1{&frameCreateVideo, "txtPath1"};
  tk::Label lblOutput{&frameCreateVideo, "lblOutput"};
  tk::CommandButton cmdFolder2{&frameCreateVideo, "cmdFolder2"};
  tk::TextBox txtPath2{&frameCreateVideo, "txtPath2"};
  tk::PictureBox Imagen{&frameCreateVideo, "Imagen"};
  tk::CheckBox chkPlayFinish{&frameCreateVideo, "chkPlayFinish"};

  tk::Frame frameExtractFromVideo{this, "frameExtractFromVideo"};
  tk::Label lblInput{&frameExtractFromVideo, "lblInput"};
  tk::CommandButton cmdFolder3{&frameExtractFromVideo, "cmdFolder3"};
  tk::TextBox txtPath3{&frameExtractFromVideo, "txtPath3"};
  tk::Label Label3{&frameExtractFromVideo, "Label3"};
  tk::CommandButton cmdMenosF{&frameExtractFromVideo, "cmdMenosF"};
  tk::TextBox txtFrames{&frameExtractFromVideo, "txtFrames"};
  tk::CommandButton cmdMasF{&frameExtractFromVideo, "cmdMasF"};

  tk::Label lblProgreso{this, "lblProgreso"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::FileListBox FileSourceAux{this, "FileSourceAux"};

  // The colour of txtPath0: the dialog's own while it names an executable file, else white.
  void ShowFfmpegPathState();
  // A message titled "Error", kept in front of every window.
  static void ShowError(const std::string& text, int icon);

  // One ffmpeg step with lblProgreso as its progress line and VideoJobCancelled as its stop.
  bool RunFFmpeg(const exports::FfmpegCommand& command, const std::string& watched, const std::string& step,
                 double& accumulated, bool folderMode, int32_t expectedFiles);
  // The path opener's hand-over: the dialog over the main window, in the mode already set.
  static void ShowOverMainWindow();
  // Extract mode: the frames a video gives at the rate in txtFrames (0 when unknown), its duration
  // probed once per video path; the checks of OK; the job, which opens the frames as the pages.
  double EstimateExtractedFrames(const std::string& ffmpeg, const std::string& video);
  bool ExtractChecks();
  void ExtractFramesJob();

  static std::string uptimeToDHMS(int32_t inSeconds) { return exports::uptimeToDHMS(inSeconds); }
  static int32_t GetNumFilesInfolder(const std::string& as_Path) { return exports::GetNumFilesInfolder(as_Path); }
  // The video from the rendered frames, each step through RunFFmpeg; the finished one opened
  // when chkPlayFinish is ticked.
  void BuildVideo(exports::VideoPlan plan);
  // One frame of the video: the page (or pair) that starts at list position i, composed as the
  // view composes it, drawn W x H over the background colour and saved as "<i>.png" in the work
  // folder. `lastPosition` gets the last position the frame used up. False when a page could not
  // be loaded or the frame not saved.
  bool RenderVideoFrame(std::vector<double>& times, bool perPageTimes, int32_t H, int32_t W, bool keepRatio,
                        bool useDouble, const std::string& workFolder, int16_t i, int16_t& lastPosition,
                        std::string& framePath);

 private:
  void PlaceControls();
  void Form_Load();
  void Form_Unload(int& Cancel);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void chkTransition_Click();
  void chkLoops_Click();
  void cmbFormat_Click();
  void cmbSound_Click();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void Label2_Click();
  void lblWeb_Click();
  void txtPath0_Validate(bool& Cancel);

  // Value entry: the key filters, the corrections when the focus leaves a box, the +/- buttons,
  // the pickers and the estimate caption.
  void WireValueEntry();
  void StepDecimalBox(tk::TextBox& box, int stepper);
  void ValidateDecimalBox(tk::TextBox& box);
  void ShowFrameEstimate();
  void PickFfmpeg();
  void PickMusic();
  void PickOutput();
  void PickSourceVideo();
  void PrepareExtractionFolder();
  // The video's frame size: the probe's kept with its duration, or asked for again when its
  // duration could not be read (such a probe is not kept).
  exports::ProbedFrameSize FrameSizeOf(const std::string& ffmpeg, const std::string& video);
  void chkCustomTimes_Click();
  void cmdCustomTimes_Click();

  // OK's parts: the checks (false when a message stopped it), the lock while a job runs and the
  // release after it, and the video made from the pages. A job that closes the dialog (the frames
  // opened as the pages) leaves it locked; each loading frees it again (FreeControls: every control
  // on, the arrow pointer, Close), then the mode's settings turn off what they rule.
  bool FfmpegChecks();
  bool CreateChecks();
  void ValidateBoxes();
  void LockForJob();
  void FreeControls();
  void ReleaseAfterJob();
  void CreateVideoJob();
  // The frame size the format list chooses, made even for the encoder.
  void FrameSize(int32_t& W, int32_t& H) const;
  // The page times sized to the list (-1 each) when their count is not the list's.
  static void SizePageTimes();
  std::string m_sVideoOutput;

  // The frames and the progress line and buttons below the mode's frame.
  void PlaceForMode();
  void SetVideoTexts();
  void FillLists();
  void LoadCreateSettings();
  void LoadExtractSettings();
  void StoreCreateSettings();
  void StoreExtractSettings();
  // The per-page times of the list: some page has a time of its own.
  static bool SomePageTimed();
};
