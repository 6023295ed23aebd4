// The video dialog's value entry: which keys the number boxes take, how a box is put right when
// the focus leaves it, the +/- buttons, the four file pickers and the frame estimate of extract mode.
#include <algorithm>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "exports/VideoDialogRules.h"
#include "exports/VideoFrameRules.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/win32/LocaleInfo.h"

using namespace exports;

namespace {

// Wires the video dialog's input controls to their handlers and carries out what those handlers
// do. WireValueEntry has to run first: it installs the key filters and the Validate handlers, and
// StepDecimalBox calls a box's Validate itself, so that typed and stepped values meet the same
// limits. The open pickers share one path, in which OpenRequest fills the request, Pick shows it
// and TakeOpened stores the choice, while PickOutput handles its own result. Changes to txtFrames
// or txtPath3 lead to ShowFrameEstimate, which does nothing in create mode.
struct DecimalLimits {
  double defaultValue, maximum, minimum;
};
// The values stand as default, maximum, minimum, the order in which ValidateDecimalText takes them
// below.
constexpr DecimalLimits kTimeLimits{5, 3600, 0.06}, kTransitionLimits{0.5, 60, 0.1}, kFramesLimits{1, 60, 0.01};

void Filter(tk::TextBox& box, bool decimalBox) {
  // The key arrives by reference, and setting it to 0 swallows it before it reaches the box.
  box.KeyPress = [decimalBox](int& key) {
    if (!NumberBoxKeyPasses(key, decimalBox)) key = 0;
  };
}

void WholeBox(tk::TextBox& box, int least) {
  Filter(box, false);
  // Cancel stays untouched: a bad value is replaced by a valid one instead of holding the focus in
  // the box.
  box.Validate = [&box, least](bool& /*Cancel*/) { box.SetText(ValidatedWholeText(box.Text(), least)); };
}

// The file type a remembered entry opens on: one of `accepted`, else the first.
int RememberedType(int slot, std::initializer_list<int> accepted) {
  // The setting is text and may hold anything. With {2, 3} accepted, a stored 3 gives 3, while a
  // stored 7 or an unreadable text gives 1.
  const std::optional<int32_t> type = modMainStart::NumberValue(modMainStart::Setting(slot), false);
  if (!type) return 1;
  return std::find(accepted.begin(), accepted.end(), *type) != accepted.end() ? *type : 1;
}

}  // namespace

void frmToVideo::WireValueEntry() {
  WholeBox(txtCustomW, 100);
  WholeBox(txtCustomH, 100);
  WholeBox(txtLoop, 2);
  const std::pair<tk::TextBox*, DecimalLimits> decimals[] = {
      {&txtTimeDefault, kTimeLimits}, {&txtTimeTransition, kTransitionLimits}, {&txtFrames, kFramesLimits}};
  for (const auto& [box, limits] : decimals) {
    Filter(*box, true);
    // The pointer and the limits are copied into the handler, because the array they come from is
    // gone once this method returns.
    box->Validate = [this, box = box, limits = limits](bool& /*Cancel*/) {
      box->SetText(ValidateDecimalText(box->Text(), limits.defaultValue, limits.maximum, limits.minimum));
      if (box == &txtFrames) ShowFrameEstimate();
    };
  }
  txtFrames.KeyUp = [this](int& /*KeyCode*/, int /*Shift*/) {
    // While a number is half typed the old estimate stays; Validate settles the text when the
    // focus leaves.
    if (modMainStart::IsNumericValue(txtFrames.Text())) ShowFrameEstimate();
  };
  txtPath3.Validate = [this](bool& /*Cancel*/) { ShowFrameEstimate(); };
  const std::pair<tk::CommandButton*, DecimalStepper> steppers[] = {
      {&cmdMasI, DecimalStepper::MoreTime},       {&cmdMenosI, DecimalStepper::LessTime},
      {&cmdMasT, DecimalStepper::MoreTransition}, {&cmdMenosT, DecimalStepper::LessTransition},
      {&cmdMasF, DecimalStepper::MoreFrames},     {&cmdMenosF, DecimalStepper::LessFrames}};
  for (const auto& [button, stepper] : steppers) {
    tk::TextBox& box = button == &cmdMasI || button == &cmdMenosI   ? txtTimeDefault
                       : button == &cmdMasT || button == &cmdMenosT ? txtTimeTransition
                                                                    : txtFrames;
    button->Click = [this, &box, stepper = stepper] { StepDecimalBox(box, static_cast<int>(stepper)); };
  }
  cmdMas.Click = [this] { txtLoop.SetText(SteppedLoopText(txtLoop.Text(), true)); };
  cmdMenos.Click = [this] { txtLoop.SetText(SteppedLoopText(txtLoop.Text(), false)); };
  cmdFolder0.Click = [this] { PickFfmpeg(); };
  cmdFolder1.Click = [this] { PickMusic(); };
  cmdFolder2.Click = [this] { PickOutput(); };
  cmdFolder3.Click = [this] { PickSourceVideo(); };
}

void frmToVideo::StepDecimalBox(tk::TextBox& box, int stepper) {
  std::string text = box.Text();
  for (const char mark : {'.', ','}) {
    // The search resumes behind the inserted separator, otherwise a separator that is itself '.'
    // or ',' would be found again without end. With "," as separator, "1.5" becomes "1,5" in the
    // first pass and the second pass leaves it so.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + DecimalSeparator.size())) {
      text.replace(at, 1, DecimalSeparator);
    }
  }
  box.SetText(text);
  // Text that is no number steps from 0.
  const double v = modMainStart::NumberOf(text).value_or(0);
  box.SetText(platform::FormatFixedNumber(SteppedValue(static_cast<DecimalStepper>(stepper), v), 2));
  bool cancel = false;
  // The box's own handler has the last word on the range, and for txtFrames it also refreshes the
  // estimate.
  box.Validate(cancel);
}

void frmToVideo::ShowFrameEstimate() {
  // Create mode has no source video.
  if (modMainStart::VideoCreateMode) return;
  // This has to come before the caption, since the probe inside it fills ProbedDurationText. A
  // video already probed with success is not probed again, which keeps the call on each key cheap.
  const int n = EstimatedFrameCount(EstimateExtractedFrames(txtPath0.Text(), txtPath3.Text()));
  lblProgreso.SetCaption(EstimateCaption(n, AppLanguage.GetString("FRMVIDEO_IMAGES"),
                                         AppLanguage.GetString("FRMVIDEO_VIDEODURATION"), ProbedDurationText));
}

namespace {

// The picker over the dialog; the dialog takes no clicks meant for the picker.
tk::FileDialogResult Pick(tk::Form& dialog, tk::FileDialogRequest request, bool save) {
  request.owner = &dialog;
  const tk::FileDialogResult chosen = save ? tk::Dialogs().SaveFile(request) : tk::Dialogs().OpenFile(request);
  // Clicks still queued when the picker closes are delivered by DoEvents while the dialog is
  // disabled, and so are lost. Enabling it before the pump would let them through.
  dialog.SetEnabled(false);
  tk::DoEvents();
  dialog.SetEnabled(true);
  return chosen;
}

tk::FileDialogRequest OpenRequest(const std::string& title, const tk::TextBox& box, int type) {
  tk::FileDialogRequest request;
  request.title = title;
  request.initialFolder = modManageFiles::GetFolderOrSelf(box.Text());
  request.filterIndex = type;
  request.fileMustExist = true;
  return request;
}

// An accepted result without a file counts as cancelled, so callers may use files.front() after
// this check.
bool Chosen(const tk::FileDialogResult& chosen) {
  return chosen.accepted && !chosen.files.empty();
}

// An open picker's choice goes into the box only when it exists; the type is remembered anyway.
void TakeOpened(const tk::FileDialogResult& chosen, tk::TextBox& box, int typeSlot) {
  if (!Chosen(chosen)) return;
  // Slot 0 stands for a picker whose type is not remembered.
  if (typeSlot > 0) modMainStart::AppConfig.ChangeSetting(typeSlot, std::to_string(chosen.filterIndex));
  if (!modManageFiles::PathExists(chosen.files.front())) return;
  box.SetText(chosen.files.front());
  box.SetSelStart(tk::CharCount(box.Text()));
}

}  // namespace

void frmToVideo::PickFfmpeg() {
  tk::FileDialogRequest request = OpenRequest(lbl0.Caption(), txtPath0, 1);
  request.filters = {{"ffmpeg", "ffmpeg"}, {"All files", "*"}};
  TakeOpened(Pick(*this, request, false), txtPath0, 0);
}

void frmToVideo::PickMusic() {
  // The remembered type is a position in the filters below, counted from 1, so reordering them
  // changes what a stored number means.
  tk::FileDialogRequest request = OpenRequest(AppLanguage.GetString("FRMVIDEO_ADDMUSIC"), txtPath1,
                                              RememberedType(cfg::kVideoMusicTypeSlot, {2, 3}));
  request.filters = {
      {"Audio(*.m4a;*.mp3;*.wav;*.wma;*.aac)", "*.m4a;*.mp3;*.wav;*.wma;*.aac"},
      {"Audio from video file(*.mp4;*.avi;*.mov;*.mkv*;*.mpeg;*.wmv)", "*.mp4;*.avi;*.mov;*.mkv*;*.mpeg;*.wmv"},
      {"All files(*.*)", "*.*"}};
  TakeOpened(Pick(*this, request, false), txtPath1, cfg::kVideoMusicTypeSlot);
}

void frmToVideo::PickOutput() {
  tk::FileDialogRequest request;
  request.title = lblOutput.Caption();
  request.filters = {{"mp4 file", "*.mp4"},
                     {"avi file", "*.avi"},
                     {"mov file", "*.mov"},
                     {"mkv file", "*.mkv"},
                     {"wmv file", "*.wmv"}};
  request.filterIndex = RememberedType(cfg::kVideoOutputTypeSlot, {1, 2, 3, 4, 5});
  const std::string typed = txtPath2.Text();
  request.initialFolder = modManageFiles::GetFolderOrSelf(typed);
  // The typed name is offered without its extension, and only when its folder exists;
  // PickedVideoOutput later gets the chosen type along with the name.
  if (!typed.empty() && modManageFiles::PathExists(modManageFiles::GetFolderOrSelf(typed)))
    request.fileName = modManageFiles::RemoveExtension(typed);
  request.pathMustExist = true;
  const tk::FileDialogResult chosen = Pick(*this, request, true);
  if (!Chosen(chosen)) return;
  modMainStart::AppConfig.ChangeSetting(cfg::kVideoOutputTypeSlot, std::to_string(chosen.filterIndex));
  txtPath2.SetText(PickedVideoOutput(chosen.files.front(), chosen.filterIndex));
  txtPath2.SetSelStart(tk::CharCount(txtPath2.Text()));
}

void frmToVideo::PickSourceVideo() {
  tk::FileDialogRequest request =
      OpenRequest(lblInput.Caption(), txtPath3, RememberedType(cfg::kVideoSourceTypeSlot, {2}));
  request.filters = {{"*.mp4;*.avi;*.mov;*.mkv*;*.mpeg;*.wmv", "*.mp4;*.avi;*.mov;*.mkv*;*.mpeg;*.wmv"},
                     {"All files(*.*)", "*.*"}};
  TakeOpened(Pick(*this, request, false), txtPath3, cfg::kVideoSourceTypeSlot);
  // The estimate follows at once instead of waiting for the focus to leave txtPath3.
  ShowFrameEstimate();
}
