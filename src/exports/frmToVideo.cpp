/*
 * Builds the video dialog and handles its opening, closing and the controls that depend on one
 * another, for both making a video and extracting pages from one. The constructor sets up looks
 * and events once; each Form_Load then frees the controls, arranges the window for
 * modMainStart::VideoCreateMode, finds ffmpeg and loads that mode's settings, which Form_Unload
 * stores again. The enabled state of cmdAceptar doubles as the sign that no job is running: the
 * key handlers and cmdCancelar_Click read it, so whatever starts or ends a job has to keep it
 * right. Cancel therefore either asks a running job to stop or closes the window.
 */
#include "exports/frmToVideo.h"

#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modWeb.h"
#include "exports/VideoDialogRules.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/win32/LocaleInfo.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/modStartViewing.h"

namespace {

constexpr uint32_t kWhiteColour = 0xFFFFFF;
constexpr uint32_t kLinkBlue = 0xFF0000;  // 0x00BBGGRR
constexpr const char* kDownloadPage = "https://ffmpeg.org/download.html";
constexpr const char* kTransitionsPage = "https://trac.ffmpeg.org/wiki/Xfade";
constexpr const char* kSourcePattern = "*.png;*.tif;*.jpg;*.gif;*.bmp;*.jpeg;*.jpe;*.webp;*.jfif";
// Also the limit in SetVideoTexts at or below which a control keeps its own font, so raising it
// would shut more controls out of the common font.
constexpr double kSmallFontPoints = 6;
// The client width the dialog was drawn with: 6410 twips outside, less its fixed border.
constexpr double kToVideoClientWidth = 6320;
// Gaps below the mode's frame: the progress line, the buttons, the window's edge.
constexpr double kGap = 90, kBottomGap = 120;

void PlaceControl(tk::Control& control, double left, double top, double width, double height) {
  control.SetLeft(left);
  control.SetTop(top);
  control.SetWidth(width);
  control.SetHeight(height);
}

tk::FontSpec SmallPrintFont() {
  tk::FontSpec font;
  font.Name = "Small Fonts";
  font.Size = kSmallFontPoints;
  return font;
}

// Changes only the look: the address becomes the tip, and opening the page is left to the label's
// own Click handler, which must use the same constant.
void LookLikeLink(tk::Label& label, const char* address) {
  label.SetBackStyle(0);
  label.SetForeColor(kLinkBlue);
  tk::FontSpec font = label.Font();
  font.Underline = true;
  label.SetFont(font);
  label.SetMousePointer(tk::vbCustom);
  label.SetMouseIcon(tk::MakeCursor("link", tk::CursorShape::PointingHand));
  label.SetToolTipText(address);
}

void PathBox(tk::TextBox& box) {
  box.SetFont(SmallPrintFont());
  box.SetBackColor(kWhiteColour);
}

// The "-" value "+" rows of the number boxes.
void Stepper(tk::CommandButton& minus, tk::TextBox& box, tk::CommandButton& plus, int maxLength) {
  // Sets looks and length only; what the two buttons do is wired in WireValueEntry.
  minus.SetCaption("-");
  plus.SetCaption("+");
  box.SetAlignment(tk::vbCenter);
  box.SetMaxLength(maxLength);
}

// A template so that one helper serves labels, check boxes and buttons alike.
template <class Captioned>
void SetText(Captioned& control, const char* key) {
  control.SetCaption(AppLanguage.GetString(key));
}

void PickerButton(tk::CommandButton& button) {
  button.SetStyle(tk::vbButtonGraphical);
  button.SetPicture(LookPictures::DrawFolderIcon());
}

}  // namespace

// The form is of the Kept lifetime, so this runs once for many openings. Only what holds for both
// modes belongs here; whatever depends on the mode or the configuration must be set again in
// Form_Load.
frmToVideo::frmToVideo() : Form("frmToVideo", tk::FormLifetime::Kept) {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  frameCreateVideo.SetCaption("");
  frameExtractFromVideo.SetCaption("");
  for (tk::ComboBox* list : {&cmbFormat, &cmbTransitionType, &cmbSound}) list->SetStyle(tk::vbComboDropdownList);
  for (tk::TextBox* box : {&txtPath0, &txtPath1, &txtPath2, &txtPath3}) PathBox(*box);
  for (tk::CommandButton* button : {&cmdFolder0, &cmdFolder1, &cmdFolder2, &cmdFolder3}) PickerButton(*button);
  Stepper(cmdMenosI, txtTimeDefault, cmdMasI, 8);
  Stepper(cmdMenosT, txtTimeTransition, cmdMasT, 8);
  // Two characters limit the loop count to 99.
  Stepper(cmdMenos, txtLoop, cmdMas, 2);
  Stepper(cmdMenosF, txtFrames, cmdMasF, 8);
  for (tk::TextBox* box : {&txtCustomW, &txtCustomH}) {
    box->SetAlignment(tk::vbCenter);
    // Four characters limit a custom width or height to 9999.
    box->SetMaxLength(4);
  }
  lblCustomX.SetCaption("X");
  lblCustomX.SetAlignment(tk::vbCenter);
  Label1.SetCaption("Sound:");
  lblWeb.SetAlignment(tk::vbRightJustify);
  LookLikeLink(lblWeb, kDownloadPage);
  LookLikeLink(Label2, kTransitionsPage);
  lblProgreso.SetAlignment(tk::vbCenter);
  Imagen.SetVisible(false);
  Imagen.SetScaleMode(tk::vbPixels);
  Imagen.SetAutoRedraw(true);
  Imagen.SetBorderStyle(0);
  FileSourceAux.SetVisible(false);
  FileSourceAux.SetPattern(kSourcePattern);

  Load = [this] { Form_Load(); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  chkTransition.Click = [this] { chkTransition_Click(); };
  chkLoops.Click = [this] { chkLoops_Click(); };
  cmbFormat.Click = [this] { cmbFormat_Click(); };
  cmbSound.Click = [this] { cmbSound_Click(); };
  // Shares Click's handler so that the music controls follow the selection whichever of the two
  // events reports it.
  cmbSound.Change = [this] { cmbSound_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  chkCustomTimes.Click = [this] { chkCustomTimes_Click(); };
  cmdCustomTimes.Click = [this] { cmdCustomTimes_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Label2.Click = [this] { Label2_Click(); };
  lblWeb.Click = [this] { lblWeb_Click(); };
  txtPath0.Validate = [this](bool& Cancel) { txtPath0_Validate(Cancel); };
  WireValueEntry();
}

void frmToVideo::PlaceControls() {
  PlaceControl(lblinfo, 90, 180, 6165, 255);
  PlaceControl(lbl0, 90, 525, 2925, 375);
  PlaceControl(lblWeb, 3285, 525, 2940, 210);
  PlaceControl(cmdFolder0, 120, 780, 540, 510);
  PlaceControl(txtPath0, 705, 900, 5515, 270);
  PlaceControl(frameCreateVideo, 90, 1305, 6135, 6690);
  // Parked to the right of the 6320 twips wide client area, out of sight until PlaceForMode moves
  // it to the other frame's left edge.
  PlaceControl(frameExtractFromVideo, 6720, 1440, 6135, 1800);
  // The tops given to this line and the two buttons below are provisional, as PlaceForMode works
  // them out from the visible frame. Their left edges and sizes stay as set here.
  PlaceControl(lblProgreso, 30, 8160, 6350, 255);
  PlaceControl(cmdAceptar, 1267, 8520, 1620, 340);
  PlaceControl(cmdCancelar, 3427, 8520, 1620, 340);

  // From here to chkPlayFinish the controls are children of frameCreateVideo, so their positions
  // count from that frame's corner.
  PlaceControl(lblFormat, 120, 270, 1815, 255);
  PlaceControl(txtCustomW, 2040, 255, 615, 285);
  PlaceControl(lblCustomX, 2600, 290, 255, 255);
  PlaceControl(txtCustomH, 2800, 255, 615, 285);
  PlaceControl(cmbFormat, 3525, 240, 2415, 315);
  PlaceControl(chkRatio, 125, 600, 5920, 255);
  PlaceControl(chkUseDouble, 125, 975, 5920, 255);
  PlaceControl(lblDefault, 120, 1470, 3975, 255);
  PlaceControl(cmdMenosI, 4140, 1425, 420, 348);
  PlaceControl(txtTimeDefault, 4610, 1455, 850, 285);
  PlaceControl(cmdMasI, 5520, 1425, 420, 348);
  PlaceControl(chkCustomTimes, 125, 1845, 3615, 255);
  PlaceControl(cmdCustomTimes, 3765, 1785, 2175, 375);
  PlaceControl(chkTransition, 125, 2310, 5895, 255);
  PlaceControl(lblTransition, 525, 2700, 3615, 255);
  PlaceControl(cmdMenosT, 4140, 2655, 420, 348);
  PlaceControl(txtTimeTransition, 4610, 2685, 850, 285);
  PlaceControl(cmdMasT, 5520, 2655, 420, 348);
  PlaceControl(lblTransitionType, 525, 3045, 3540, 255);
  PlaceControl(cmbTransitionType, 3525, 3015, 2415, 315);
  PlaceControl(Label2, 0, 3390, 5940, 210);
  PlaceControl(chkLoops, 125, 3900, 3900, 255);
  PlaceControl(cmdMenos, 4140, 3855, 420, 348);
  PlaceControl(txtLoop, 4610, 3885, 850, 280);
  PlaceControl(cmdMas, 5520, 3870, 420, 348);
  PlaceControl(Label1, 120, 4410, 2655, 255);
  PlaceControl(cmbSound, 2805, 4380, 3135, 315);
  PlaceControl(cmdFolder1, 165, 4665, 540, 510);
  PlaceControl(txtPath1, 765, 4770, 5175, 270);
  PlaceControl(lblOutput, 120, 5355, 5775, 375);
  PlaceControl(cmdFolder2, 165, 5610, 540, 510);
  PlaceControl(txtPath2, 765, 5730, 5175, 270);
  PlaceControl(Imagen, 4560, 6000, 300, 300);
  PlaceControl(chkPlayFinish, 125, 6270, 5775, 375);

  // These belong to frameExtractFromVideo and move along with it when PlaceForMode shifts the
  // frame.
  PlaceControl(lblInput, 120, 240, 5895, 375);
  PlaceControl(cmdFolder3, 165, 495, 540, 510);
  PlaceControl(txtPath3, 765, 600, 5290, 270);
  PlaceControl(Label3, 120, 1245, 4090, 255);
  PlaceControl(cmdMenosF, 4260, 1200, 420, 348);
  PlaceControl(txtFrames, 4725, 1230, 850, 285);
  PlaceControl(cmdMasF, 5640, 1200, 420, 348);
}

// Stacks the progress line, the buttons and the window's bottom edge under whichever frame is
// shown. In create mode the frame ends at 1305 + 6690 = 7995, so the progress line goes to 8085,
// the buttons to 8430 and the client area ends at 8890. In extract mode the same sums start from
// 1440 + 1800 = 3240 and give 3330, 3675 and 4135.
void frmToVideo::PlaceForMode() {
  const bool create = modMainStart::VideoCreateMode;
  frameCreateVideo.SetVisible(create);
  frameExtractFromVideo.SetVisible(!create);
  if (!create) frameExtractFromVideo.SetLeft(frameCreateVideo.Left());
  const tk::Frame& anchor = create ? frameCreateVideo : frameExtractFromVideo;
  lblProgreso.SetTop(anchor.Top() + anchor.Height() + kGap);
  // Reads the top just given to lblProgreso, so the order of these statements matters.
  cmdAceptar.SetTop(lblProgreso.Top() + lblProgreso.Height() + kGap);
  cmdCancelar.SetTop(cmdAceptar.Top());
  SetHeight(cmdAceptar.Top() + cmdAceptar.Height() + kBottomGap + FrameHeight());
}

void frmToVideo::SetVideoTexts() {
  const bool create = modMainStart::VideoCreateMode;
  SetCaption(AppLanguage.GetString(create ? "FRMVIDEO_CREATEVIDEO" : "FRMVIDEO_OPENVIDEO"));
  cmdAceptar.SetCaption(AppLanguage.GetString(create ? "FRMVIDEO_CREATEVIDEO2" : "OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CLOSE"));
  SetText(lblinfo, "FRMVIDEO_DOWNLOAD0");
  SetText(lbl0, "FRMVIDEO_FFMPEGPATH");
  SetText(lblWeb, "FRMVIDEO_DOWNLOAD1");
  SetText(lblFormat, "FRMVIDEO_FORMAT");
  SetText(chkRatio, "FRM1_NODEFORMARAJUSTAR");
  SetText(chkUseDouble, "FRMIMPRIMIR_DOUBLEPAGECONFIG");
  SetText(lblDefault, "FRMVIDEO_DEFAULTIME");
  SetText(chkCustomTimes, "FRMVIDEO_CUSTOMIZETIME");
  SetText(cmdCustomTimes, "FRMVIDEO_CUSTOMIZETIMESET");
  SetText(chkTransition, "FRMVIDEO_ADDTRANSITION");
  SetText(lblTransition, "FRMVIDEO_TRANSITIONTIME");
  SetText(lblTransitionType, "FRMVIDEO_TRANSITIONTYPE");
  SetText(Label2, "FRMVIDEO_TRANSITIONINFO");
  SetText(chkLoops, "FRMVIDEO_LOOP");
  SetText(lblOutput, "FRMVIDEO_OUTPUTFILE");
  SetText(chkPlayFinish, "FRMVIDEO_PLAYWHENFINISH");
  SetText(lblInput, "FRMVIDEO_VIDEOSOURCE");
  SetText(Label3, "FRMVIDEO_IMAGESPERSEC");
  // The path boxes keep their small font.
  frmResources& resources = tk::FormOf<frmResources>();
  core::RunSkipping([&] {
    // The font is copied, adjusted and set back as a whole, here and for each control below.
    tk::FontSpec font = Font();
    resources.SetCommonFontForm(font);
    SetFont(font);
  });
  for (tk::Control* control : Controls()) {
    core::RunSkipping([&] {
      // HasFont is asked before Font is read. The return leaves only the lambda, so the loop goes
      // on with the next control; boxes at exactly 6 points are passed over.
      if (!control->HasFont() || control->Font().Size <= kSmallFontPoints) return;
      tk::FontSpec font = control->Font();
      resources.SetCommonFont(font);
      control->SetFont(font);
    });
  }
}

void frmToVideo::Form_Load() {
  // The object outlives its window, so this is still true from the last opening and has to be
  // cleared before the controls are filled.
  m_bFormLoaded = false;
  FreeControls();
  SetWidth(kToVideoClientWidth + FrameWidth());
  PlaceForMode();
  txtPath0.SetText(exports::FindFfmpeg(modMainStart::AppConfig.Slot(exports::kSlotFfmpeg), platform::ProgramFolder()));
  // Has to follow the line above, since it judges the text just put in the box.
  ShowFfmpegPathState();
  lblProgreso.SetCaption("");
  // Reduced to two cases: a separator containing a point gives ".", and anything else, even an
  // empty text, gives ",".
  DecimalSeparator = platform::UserDecimalSeparator().find('.') != std::string::npos ? "." : ",";
  modToFlat::ToFlat(Controls(), 1, hWnd());
  SetVideoTexts();
  if (modMainStart::VideoCreateMode)
    LoadCreateSettings();
  else
    LoadExtractSettings();
  m_bFormLoaded = true;
}

void frmToVideo::Form_Unload(int& /*Cancel*/) {
  modMainStart::AppConfig.ChangeSetting(exports::kSlotFfmpeg, txtPath0.Text());
  // The mode is read afresh here, so VideoCreateMode must not change while the dialog is open: the
  // other mode's controls would be stored instead of the ones the user filled in.
  if (modMainStart::VideoCreateMode)
    StoreCreateSettings();
  else
    StoreExtractSettings();
}

void frmToVideo::ShowFfmpegPathState() {
  // The white is borrowed from txtPath1, so a new background for that box would change this signal
  // too.
  txtPath0.SetBackColor(platform::IsExecutableFile(txtPath0.Text()) ? BackColor() : txtPath1.BackColor());
}

// Keys act only while no job runs: a job's only way out is Cancel.
void frmToVideo::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask && cmdAceptar.Enabled()) cmdAceptar_Click();
}

void frmToVideo::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape && cmdAceptar.Enabled()) tk::Unload(*this);
}

// Disabling keeps the time and type already entered, so ticking the box again brings them back.
void frmToVideo::chkTransition_Click() {
  const bool on = chkTransition.Value() == tk::vbChecked;
  txtTimeTransition.SetEnabled(on);
  cmbTransitionType.SetEnabled(on);
}

void frmToVideo::chkLoops_Click() {
  const bool on = chkLoops.Value() == tk::vbChecked;
  // The element type is spelled out because a text box and two buttons have different types, from
  // which a plain braced list could not be deduced.
  for (tk::Control* control : std::initializer_list<tk::Control*>{&txtLoop, &cmdMenos, &cmdMas})
    control->SetEnabled(on);
}

void frmToVideo::cmbFormat_Click() {
  // The custom size is taken to be the last entry, so new formats must be added before it. With
  // five formats, index 4 shows the width and height boxes and 0 to 3 hide them.
  const bool custom = cmbFormat.ListIndex() == cmbFormat.ListCount() - 1;
  for (tk::Control* control : std::initializer_list<tk::Control*>{&txtCustomW, &txtCustomH, &lblCustomX})
    control->SetVisible(custom);
}

void frmToVideo::cmbSound_Click() {
  // Compares a list position with the constant, so the order in which cmbSound is filled must
  // agree with it.
  const bool music = cmbSound.ListIndex() == exports::kVideoSoundMusic;
  txtPath1.SetEnabled(music);
  cmdFolder1.SetEnabled(music);
}

void frmToVideo::cmdCancelar_Click() {
  // A disabled OK button means a job is running, and then this button only asks it to stop.
  if (!cmdAceptar.Enabled()) {
    VideoJobCancelled = true;
    // The request is made once and the window stays open, because the job still has to notice the
    // flag and wind up. The return also keeps the work folder from being deleted while the job may
    // be writing to it.
    cmdCancelar.SetEnabled(false);
    return;
  }
  // Only a work folder of ours in the temporary folder is ever deleted.
  if (viewer::IsDisposableWorkFolder(ExtractionFolder, modManageFiles::GetSystemTempFolder(), modMainStart::TempFolder))
    modManageFiles::DeleteFolderTree(ExtractionFolder, false);
  tk::Unload(*this);
}

void frmToVideo::Label2_Click() {
  modWeb::OpenWithShell(kTransitionsPage);
}

void frmToVideo::lblWeb_Click() {
  modWeb::OpenWithShell(kDownloadPage);
}

// Cancel is left as it is, so a path that names no executable shows by its colour but does not
// hold the focus in the box.
void frmToVideo::txtPath0_Validate(bool& /*Cancel*/) {
  ShowFfmpegPathState();
}
