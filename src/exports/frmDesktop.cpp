/*
 * Lets the user choose how the current picture becomes the desktop background, and previews the
 * result. Loading records the wallpaper in place, fills the controls from the settings and starts
 * a one-shot timer for the first preview. Each later choice goes through DrawWallpaperPreview,
 * which has modSetDesktop build the picture and then draws the miniature or applies it to the
 * desktop. Saving and drawing both read that picture from WallpaperBox. While m_bFormLoaded is
 * false, control events build nothing. Form_Unload undoes applied previews unless m_bAccepted was
 * set first.
 */
#include "exports/frmDesktop.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "exports/modSetDesktop.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/TextEncoding.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/Screen.h"
#include "ui/DialogLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modToFlat.h"

namespace {

// 0xFF0000 with blue in the high byte, the order window colours use here.
constexpr uint32_t kPureBlue = 16711680;
constexpr const char* kRefused = "The desktop background cannot be set: ";
// The client area the dialog was drawn for: its outer sizes less the frame of that desktop.
constexpr double kDesktopClientWidth = 6150, kDesktopDesignFrameHeight = 460;

// The two layouts, in twips: the miniature's (full) and the preview on the desktop's (compact).
struct Layout {
  // The compact values are each 2445 less than the full ones, so everything below the miniature
  // moves up by the same amount. The compact frame ends at 2490, just where frmMarco begins, which
  // cuts the miniature off without hiding it. Change the values of a layout together.
  double frame1Height, frame5Top, autoApplyTop, buttonsTop, formHeight;
};
constexpr Layout kFull{4935, 4920, 7845, 8120, 9055};
constexpr Layout kCompact{2490, 2475, 5400, 5675, 6610};

// A slot's whole number within the bar's range, else the default.
int BarValueOf(const std::string& text, int low, int high, int fallback) {
  const std::optional<int32_t> value = modMainStart::WholeNumberOf(text);
  return value && *value >= low && *value <= high ? *value : fallback;
}

// "1" to `last` select that item; anything else the first.
int ItemOf(const std::string& text, int last) {
  const std::optional<int32_t> value = modMainStart::WholeNumberOf(text);
  // The length test admits a single digit only, so a text such as "01" selects the first item
  // whatever number it reads as.
  return text.size() == 1 && value && *value >= 1 && *value <= last ? *value : 0;
}

// Zero has no sign: 50 gives "+50", 0 gives "0" and -35 gives "-35".
std::string LevelText(int value) {
  return (value > 0 ? "+" : "") + std::to_string(value);
}

bool DocumentIsArchiveOrPdf() {
  return modMainStart::OpenMode == modMainStart::OpenModes::Archive ||
         modMainStart::OpenMode == modMainStart::OpenModes::Pdf;
}

// Used to compare file paths without regard to letter case or outer spaces. The unsigned char
// matters: std::tolower is undefined for the negative values a plain char may hold.
std::string LowerTrimmed(const std::string& text) {
  std::string lower(platform::Trimmed(text, " "));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Fits a width x height into a box keeping its shape, when it is larger than the box (or, with
// `alsoEqual`, as large) in either direction.
void FitInto(double& width, double& height, double boxWidth, double boxHeight, bool alsoEqual) {
  const bool beyond = alsoEqual ? width >= boxWidth || height >= boxHeight : width > boxWidth || height > boxHeight;
  if (!beyond) return;
  // The side that passes its box by the larger ratio decides. A 28800 x 16200 screen in a 5505 x
  // 2280 frame has the ratios 5.2 and 7.1, so the height becomes 2280 and the width about 4053. In
  // both branches the other side is worked out first, because its formula needs the old value of
  // the deciding side.
  if (width / boxWidth >= height / boxHeight) {
    height = height * boxWidth / width;
    width = boxWidth;
  } else {
    width = width * boxHeight / height;
    height = boxHeight;
  }
}

// The picture lives on the shared resources form, not in this dialog, so callers must allow for
// its being absent.
tk::PictureBox& WallpaperBox() {
  return tk::FormOf<frmResources>().PictureDesktop[2];
}

void DeleteTemporaryFile() {
  std::string image, temporary;
  modSetDesktop::GetDesktopImagePaths(image, temporary);
  // With an error code the removal does not throw over a file that is missing or locked.
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
}

}  // namespace

// The controls get their ranges and first values before any handler is attached, so setting them
// up starts no event code.
frmDesktop::frmDesktop() : Form("frmDesktop") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// Positions are in twips and relative to the containing control. The full layout is set here;
// ApplyLayout later moves only the parts that differ in the compact one.
void frmDesktop::PlaceControls() {
  SetWidth(kDesktopClientWidth + FrameWidth());
  Frame1.Move(113, 0, 6015, kFull.frame1Height);
  Frame1.SetCaption("");
  lblOrientation.Move(90, 330, 2550, 255);
  cmbOrientation.Move(2685, 300, 3135, 315);
  lblSmooth.Move(90, 750, 2150, 255);
  HScrollSmooth.Move(2685, 750, 3135, 255);
  lblSmoothLevel.Move(2280, 750, 345, 255);
  lblBrightness.Move(90, 1170, 2150, 255);
  HScrollBrightness.Move(2685, 1170, 3135, 255);
  lblBrightnessLevel.Move(2280, 1170, 345, 255);
  lblPalette.Move(90, 1620, 2550, 255);
  cmbPalette.Move(2685, 1590, 3135, 315);
  lblCustom.Move(90, 2040, 2550, 255);
  cmdColour.Move(2685, 1980, 3135, 375);
  frmMarco.Move(60, 2490, 5505, 2280);
  pctHoja.Move(240, 720, 2175, 855);
  Imagen.Move(240, 120, 1695, 1095);
  Frame5.Move(120, kFull.frame5Top, 6015, 2805);
  Frame5.SetCaption("");
  for (int i = 0; i < 3; ++i) Option1[i].Move(90, 180 + 480 * i, 5805, 495);
  Check1.Move(90, 1800, 5805, 255);
  lblType.Move(90, 2310, 2550, 255);
  cmbType.Move(2685, 2280, 3135, 315);
  chkAutoApply.Move(150, kFull.autoApplyTop, 4455, 195);
  cmdApply.Move(120, kFull.buttonsTop, 1140, 340);
  cmdAceptar.Move(3480, kFull.buttonsTop, 1140, 340);
  cmdCancelar.Move(4995, kFull.buttonsTop, 1140, 340);
  frmMarco.SetBorderStyle(0);
  frmMarco.SetCaption("");
  pctHoja.SetBorderStyle(0);
  Imagen.SetBorderStyle(0);
  Imagen.SetScaleMode(tk::vbPixels);
  // Gives the box a lasting bitmap of its own, which DrawMiniature paints into and then takes as
  // the picture.
  Imagen.SetAutoRedraw(true);
  Imagen.SetVisible(false);
  for (tk::ComboBox* list : {&cmbOrientation, &cmbPalette, &cmbType}) list->SetStyle(tk::vbComboDropdownList);
  for (tk::Label* level : {&lblSmoothLevel, &lblBrightnessLevel}) level->SetAlignment(tk::vbRightJustify);
  HScrollSmooth.SetMin(0);
  HScrollSmooth.SetMax(6);
  HScrollSmooth.SetLargeChange(2);
  // Each step is five percent, so the bar covers -100 to +100.
  HScrollBrightness.SetMin(-20);
  HScrollBrightness.SetMax(20);
  HScrollBrightness.SetLargeChange(2);
  cmdColour.SetStyle(tk::vbButtonGraphical);
  cmdColour.SetCaption("");
  tmrLoadMiniPreview.SetInterval(10);
  // Form_Load starts the timer once the controls hold their values.
  tmrLoadMiniPreview.SetEnabled(false);
}

void frmDesktop::WireEvents() {
  Load = [this] { Form_Load(); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmbOrientation.Click = [this] { cmbOrientation_Click(); };
  cmbType.Click = [this] { cmbType_Click(); };
  cmbPalette.Click = [this] { cmbPalette_Click(); };
  Option1.Wire([this](tk::OptionButton& option, int index) { option.Click = [this, index] { Option1_Click(index); }; });
  cmdColour.Click = [this] { cmdColour_Click(); };
  HScrollSmooth.Scroll = [this] { HScrollSmooth_Scroll(); };
  HScrollSmooth.Change = [this] { HScrollSmooth_Change(); };
  HScrollBrightness.Scroll = [this] { HScrollBrightness_Scroll(); };
  HScrollBrightness.Change = [this] { HScrollBrightness_Change(); };
  chkAutoApply.Click = [this] { chkAutoApply_Click(); };
  cmdApply.Click = [this] { cmdApply_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  tmrLoadMiniPreview.Timer = [this] { tmrLoadMiniPreview_Timer(); };
}

void frmDesktop::Uploadlanguage() {
  const bool loaded = m_bFormLoaded;
  m_bFormLoaded = false;  // refilling the lists is no choice of the user's
  SetCaption(AppLanguage.GetString("FRM1_MENU_SETDESKTOPIMAGE"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  cmdApply.SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERAPPLY"));
  chkAutoApply.SetCaption(AppLanguage.GetString("FRMDESKTOP_PREVIEW"));
  lblSmooth.SetCaption(AppLanguage.GetString("FRMDESKTOP_SMOOTH"));
  lblBrightness.SetCaption(AppLanguage.GetString("FRM1_MENU_BRIGHTNESS"));
  lblPalette.SetCaption(AppLanguage.GetString("FRM1_MENU_FILTERCOLOURS"));
  lblOrientation.SetCaption(AppLanguage.GetString("FRMTRANS_ORIENTACION") + ": ");
  lblType.SetCaption(AppLanguage.GetString("FRMSEARCH_TYPE") + " ");
  lblCustom.SetCaption(AppLanguage.GetString("FRMDESKTOP_CUSTOMCOLOUR"));
  Check1.SetCaption(AppLanguage.GetString("FRMDESKTOP_CHANGEDESKTOPONLYCB"));
  const char* options[] = {"FRMDESKTOP_CHANGEDESKTOPOPTION1", "FRMDESKTOP_CHANGEDESKTOPOPTION2",
                           "FRMDESKTOP_CHANGEDESKTOPOPTION3"};
  for (int i = 0; i < 3; ++i) Option1[i].SetCaption(AppLanguage.GetString(options[i]));
  // Clearing a list loses its selection, so the index is taken first and set again after the new
  // texts are in.
  const auto refill = [](tk::ComboBox& list, std::initializer_list<const char*> keys) {
    const int selected = list.ListIndex();
    list.Clear();
    for (const char* key : keys) list.AddItem(AppLanguage.GetString(key));
    list.SetListIndex(selected);
  };
  // The order of the items is part of the stored format, since an item's index is saved as the
  // setting. WallpaperFiltersOf reads 1 as dark, 2 as light, 3 as grey scale and 4 as black and
  // white, and WallpaperTurn reads the orientation list in the same way. Items may be retranslated
  // but not moved.
  refill(cmbPalette, {"FRM1_MENU_FILTERAPPLYRGB", "FRMDESKTOP_CUSTOMCOLOURBLACK", "FRMDESKTOP_CUSTOMCOLOURWHITE",
                      "FRM1_MENU_FILTERAPPLYGREYSCALE", "FRM1_MENU_FILTERAPPLYBLACKWHITE"});
  refill(cmbOrientation, {"FRMDESKTOP_ROTATE_ORIGINAL", "FRMDESKTOP_ROTATE_AUTO", "FRM1_MENU_ROTATECLOCKWISE",
                          "FRM1_MENU_ROTATECOUNTERCLOCKWISE"});
  refill(cmbType, {"FRMDESKTOP_STRETCHED", "FRMDESKTOP_CENTERED", "FRMDESKTOP_TILED"});
  // Put back rather than set to true: Form_Load calls this while the flag is still false and has
  // more controls to fill.
  m_bFormLoaded = loaded;
  core::RunSkipping([this] { tk::FormOf<frmResources>().SetCommonFontsOf(*this); });
}

// The order matters. The present wallpaper is recorded before anything can replace it, and
// Uploadlanguage fills the lists before LoadChoices selects in them. The loaded flag is raised
// only when every control has its value.
void frmDesktop::Form_Load() {
  m_bFormLoaded = false;
  m_bAccepted = false;
  m_bApplied = false;
  m_bRefusalTold = false;
  modMainStart::WallpaperDialogOpen = true;
  m_sPreviousStyle.clear();  // stays "" for a style of the desktop beyond the three
  m_bPreviousKnown = modSetDesktop::GetCurrentWallpaper(m_sPreviousStyle, m_sPreviousWallpaper);
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  LoadChoices();
  // The box applies only to archives and converted documents, and there only when an automatic
  // mode is chosen. For other documents it stays visible but disabled and unchecked.
  if (DocumentIsArchiveOrPdf()) {
    Check1.SetValue(cfg::Flag(cfg::kWallpaperWhileOpenSlot) ? tk::vbChecked : tk::vbUnchecked);
    Check1.SetVisible(!Option1[0].Value());
  } else {
    Check1.SetVisible(true);
    Check1.SetEnabled(false);
    Check1.SetValue(tk::vbUnchecked);
  }
  chkAutoApply.SetValue(cfg::Flag(cfg::kWallpaperPreviewSlot) ? tk::vbChecked : tk::vbUnchecked);
  cmdApply.SetVisible(!PreviewOnDesktop());
  ApplyLayout();
  if (PreviewOnDesktop()) platform::Desktop::ShowDesktop();
  SetTopmost(PreviewOnDesktop() || core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  m_bFormLoaded = true;
  // Last, because the first preview is skipped unless m_bFormLoaded is already true. The timer
  // also leaves the slow build until after loading.
  tmrLoadMiniPreview.SetEnabled(true);
}

// A setting that is missing or out of range falls back to the first item of a list, to 3 for
// smoothing and to 10 for brightness, shown as +50. Handlers that run meanwhile draw nothing, but
// cmbPalette_Click still shows or hides the colour controls to suit the palette.
void frmDesktop::LoadChoices() {
  cmbType.SetListIndex(ItemOf(modMainStart::Setting(cfg::kWallpaperTypeSlot), 2));
  cmbOrientation.SetListIndex(ItemOf(modMainStart::Setting(cfg::kWallpaperOrientationSlot), 3));
  HScrollSmooth.SetValue(BarValueOf(modMainStart::Setting(cfg::kWallpaperSmoothingSlot), 0, 6, 3));
  HScrollBrightness.SetValue(BarValueOf(modMainStart::Setting(cfg::kWallpaperBrightnessSlot), -20, 20, 10));
  ShowLevels();
  cmbPalette.SetListIndex(ItemOf(modMainStart::Setting(cfg::kWallpaperPaletteSlot), 4));
  const std::optional<int32_t> colour = modMainStart::WholeNumberOf(modMainStart::Setting(cfg::kWallpaperColourSlot));
  cmdColour.SetBackColor(colour ? static_cast<uint32_t>(*colour) : kPureBlue);
  Option1[ItemOf(modMainStart::Setting(cfg::kAutoWallpaperSlot), 2)].SetValue(true);
}

void frmDesktop::Form_Unload(int& /*Cancel*/) {
  tmrLoadMiniPreview.SetEnabled(false);
  // Setting the wallpaper comes last in the condition, so the desktop is touched only when the
  // choice was not accepted, the earlier wallpaper is known and a preview was applied. If the
  // desktop refuses, the temporary file stays, as it may still be the one on show.
  if (!m_bAccepted && m_bPreviousKnown && m_bApplied && SetWallpaperTold(m_sPreviousStyle, m_sPreviousWallpaper))
    DeleteTemporaryFile();  // never the wallpaper now: it only stood in for the one put back
  modSetDesktop::EmptyDesktopPicture();
  modMainStart::WallpaperDialogOpen = false;
}

void frmDesktop::Form_KeyDown(int& KeyCode, int Shift) {
  // Ctrl must be the only modifier held; Ctrl+Shift+Enter does nothing here.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmDesktop::Form_KeyPress(int& KeyAscii) {
  m_bAccepted = false;
  if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
}

// Reads the check box and not the stored setting, which chkAutoApply_Click writes only after it
// has used this answer.
bool frmDesktop::PreviewOnDesktop() const {
  return chkAutoApply.Value() == tk::vbChecked;
}

void frmDesktop::ApplyLayout() {
  const Layout& layout = PreviewOnDesktop() ? kCompact : kFull;
  Frame1.SetHeight(layout.frame1Height);
  Frame5.SetTop(layout.frame5Top);
  chkAutoApply.SetTop(layout.autoApplyTop);
  for (tk::CommandButton* button : {&cmdAceptar, &cmdCancelar, &cmdApply}) button->SetTop(layout.buttonsTop);
  // The layout heights include a frame of 460 twips. That part is exchanged for the real frame's
  // height: the full layout keeps 9055 - 460 = 8595 twips of client area under any window style.
  SetHeight(layout.formHeight - kDesktopDesignFrameHeight + FrameHeight());
}

void frmDesktop::ShowLevels() {
  lblSmoothLevel.SetCaption(LevelText(HScrollSmooth.Value()));
  // The bar counts steps and the label shows percent: 10 reads "+50".
  lblBrightnessLevel.SetCaption(LevelText(HScrollBrightness.Value() * 5));
}

// The same text serves as the source for the build and as the stored automatic mode, where
// AutoWallpaperWanted takes "1" as on closing and "2" as on opening. LoadChoices selects the
// button with the same number.
std::string frmDesktop::SourceText() {
  if (Option1[1].Value()) return "1";
  if (Option1[2].Value()) return "2";
  return "0";
}

void frmDesktop::DrawWallpaperPreview() {
  if (!m_bFormLoaded) return;
  // The dialog is disabled during the build so that no further choice can be made in the middle of
  // it.
  SetEnabled(false);
  SetMousePointer(tk::vbHourglass);
  // The choices go over as texts in the form the settings store. The wallpaper's style is not
  // among them, as it matters only when the picture is set on the desktop.
  const bool built = modSetDesktop::BuildDesktopPicture(
      std::to_string(cmbOrientation.ListIndex()), std::to_string(HScrollSmooth.Value()),
      std::to_string(HScrollBrightness.Value()), std::to_string(cmbPalette.ListIndex()),
      std::to_string(cmdColour.BackColor()), SourceText());
  // After a failed build the earlier miniature or wallpaper stays as it was.
  if (built) {
    if (PreviewOnDesktop())
      cmdApply_Click();
    else
      DrawMiniature();
  }
  SetEnabled(true);
  SetMousePointer(tk::vbDefault);
}

// The wallpaper centred on a sheet that stands for the screen, both fitted into the frame.
void frmDesktop::DrawMiniature() {
  const tk::PictureRef wallpaper = WallpaperBox().Picture();
  if (!wallpaper) return;
  const double tppX = tk::Screen::TwipsPerPixelX(), tppY = tk::Screen::TwipsPerPixelY();
  const double screenWidth = tk::Screen::Width(), screenHeight = tk::Screen::Height();
  if (screenWidth <= 0 || screenHeight <= 0) return;
  pctHoja.SetHeight(screenHeight);
  pctHoja.SetWidth(screenWidth);
  // All sizes from here on are in twips, at the screen's full scale. On a 28800 x 16200 screen at
  // 15 twips a pixel, a 1000 x 1500 wallpaper measures 15000 x 22500 and is fitted to 10800 x
  // 16200.
  double p = wallpaper->Width() * tppX, q = wallpaper->Height() * tppY;
  FitInto(p, q, screenWidth, screenHeight, false);
  double sheetWidth = screenWidth, sheetHeight = screenHeight;
  const double frameWidth = frmMarco.Width(), frameHeight = frmMarco.Height();
  FitInto(sheetWidth, sheetHeight, frameWidth, frameHeight, true);
  pctHoja.Move((frameWidth - sheetWidth) / 2, (frameHeight - sheetHeight) / 2, sheetWidth, sheetHeight);
  // Brings the fitted wallpaper down to the sheet's scale. A sheet 4053 wide for a screen of 28800
  // gives about 0.141, so 10800 x 16200 becomes 1520 x 2280 and starts about 1267 from the sheet's
  // left edge.
  const double k = sheetWidth / screenWidth;
  Imagen.SetVisible(false);
  // The old picture goes before the box is resized, so the new one is drawn on a bitmap of the new
  // size.
  Imagen.SetPicture(nullptr);
  Imagen.Move((sheetWidth - p * k) / 2, (sheetHeight - q * k) / 2, p * k, q * k);
  tk::Bitmap32& image = Imagen.Image();
  // A very narrow wallpaper can leave the box without a single pixel to draw on.
  if (image.Empty()) return;
  // HALFTONE averages the source pixels, which keeps a strongly reduced picture readable.
  gdi::StretchBltRetrying(image, 0, 0, image.Width(), image.Height(), *wallpaper, 0, 0, wallpaper->Width(),
                          wallpaper->Height(), gdi::HALFTONE);
  Imagen.SetPicture(Imagen.ImagePicture());
  Imagen.SetVisible(true);
  pctHoja.SetVisible(true);
}

bool frmDesktop::SaveWallpaper(const std::string& path) {
  const tk::PictureRef wallpaper = WallpaperBox().Picture();
  return wallpaper && gdi::SavePicture(*wallpaper, path);
}

bool frmDesktop::SetWallpaperTold(const std::string& style, const std::string& path) {
  std::string reason;
  if (modSetDesktop::SetWallpaper(style, path, &reason)) return true;
  // With the preview on the desktop every change sets the wallpaper, so a desktop that refuses
  // would otherwise bring up a message each time. Form_Load clears the flag. The result is false
  // whether or not the message was shown.
  if (!m_bRefusalTold) {
    m_bRefusalTold = true;
    modVisualFunctions::ShowWarning(kRefused + reason);
  }
  return false;
}

void frmDesktop::cmbOrientation_Click() {
  DrawWallpaperPreview();
}

void frmDesktop::cmbType_Click() {
  // The style does not alter the miniature, which is always drawn centred; with the preview on the
  // desktop the new style takes effect through cmdApply_Click.
  DrawWallpaperPreview();
}

void frmDesktop::cmbPalette_Click() {
  DrawWallpaperPreview();
  // Items 1 and 2 are the dark and light palettes, the two that use a colour.
  const bool custom = cmbPalette.ListIndex() == 1 || cmbPalette.ListIndex() == 2;
  cmdColour.SetVisible(custom);
  lblCustom.SetVisible(custom);
}

void frmDesktop::Option1_Click(int /*Index*/) {
  // For other documents the box keeps the disabled state Form_Load gave it.
  if (DocumentIsArchiveOrPdf()) Check1.SetVisible(!Option1[0].Value());
  DrawWallpaperPreview();
}

void frmDesktop::cmdColour_Click() {
  // The wider type keeps -1, no colour chosen, apart from every 32-bit colour value.
  const int64_t chosen = modColourHelpers::ShowColorDialog(this, true, true, cmdColour.BackColor());
  if (chosen == -1) return;
  cmdColour.SetBackColor(static_cast<uint32_t>(chosen));
  DrawWallpaperPreview();
}

void frmDesktop::HScrollSmooth_Scroll() {
  // While the thumb is being dragged only the number follows. The costly rebuild waits for the
  // Change event.
  ShowLevels();
}

void frmDesktop::HScrollBrightness_Scroll() {
  ShowLevels();
}

void frmDesktop::HScrollSmooth_Change() {
  BarChanged(HScrollSmooth);
}

void frmDesktop::HScrollBrightness_Change() {
  BarChanged(HScrollBrightness);
}

void frmDesktop::BarChanged(tk::HScrollBar& bar) {
  ShowLevels();
  if (!m_bFormLoaded) return;  // set while loading
  core::RunSkipping([&] {
    bar.SetEnabled(false);
    cmdAceptar.SetFocus();
    bar.SetEnabled(true);
    bar.SetFocus();
  });
  DrawWallpaperPreview();
}

void frmDesktop::chkAutoApply_Click() {
  if (!m_bFormLoaded) return;
  // Switching on applies the picture already built. Switching off rebuilds, because the miniature
  // was not redrawn while the preview was on; the applied wallpaper stays on the desktop until the
  // dialog closes.
  if (PreviewOnDesktop())
    cmdApply_Click();
  else
    DrawWallpaperPreview();
  cmdApply.SetVisible(!PreviewOnDesktop());
  // Off again, the dialog keeps its place above others only for the main window's own choice.
  SetTopmost(PreviewOnDesktop() || core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  ApplyLayout();
  cfg::SetFlag(cfg::kWallpaperPreviewSlot, PreviewOnDesktop());
}

// Set on the desktop now; the earlier wallpaper's own file is kept for Cancel.
void frmDesktop::cmdApply_Click() {
  std::string image, temporary;
  modSetDesktop::GetDesktopImagePaths(image, temporary);
  // When the earlier wallpaper is the program's own image file, writing there would destroy what
  // Cancel has to put back, so the preview goes to the temporary file instead.
  const std::string target = LowerTrimmed(m_sPreviousWallpaper) == LowerTrimmed(image) ? temporary : image;
  // A file that could not be written would set the picture it held before.
  if (!SaveWallpaper(target)) return;
  // Set before the desktop is asked, so that Form_Unload puts the earlier wallpaper back even if
  // this attempt is refused halfway.
  m_bApplied = true;
  SetWallpaperTold(std::to_string(cmbType.ListIndex()), target);
  core::RunSkipping([this] {
    platform::Desktop::ShowDesktop();
    if (ui::MainWindowControls* main = ui::MainWindow()) main->MainForm().Hide();
    // Window managers may minimise a dialog together with its hidden owner.
    BringToFront();
    SetFocus();
  });
}

void frmDesktop::cmdAceptar_Click() {
  // The choices are stored first and so are kept even when the picture cannot be written or set.
  auto& config = modMainStart::AppConfig;
  config.ChangeSetting(cfg::kWallpaperTypeSlot, std::to_string(cmbType.ListIndex()));
  config.ChangeSetting(cfg::kWallpaperOrientationSlot, std::to_string(cmbOrientation.ListIndex()));
  config.ChangeSetting(cfg::kWallpaperSmoothingSlot, std::to_string(HScrollSmooth.Value()));
  config.ChangeSetting(cfg::kWallpaperBrightnessSlot, std::to_string(HScrollBrightness.Value()));
  config.ChangeSetting(cfg::kWallpaperPaletteSlot, std::to_string(cmbPalette.ListIndex()));
  config.ChangeSetting(cfg::kWallpaperColourSlot, std::to_string(cmdColour.BackColor()));
  config.ChangeSetting(cfg::kAutoWallpaperSlot, SourceText());
  config.ChangeSetting(cfg::kWallpaperWhileOpenSlot, Check1.Value() == tk::vbChecked ? "1" : "0");
  config.ChangeSetting(cfg::kWallpaperPreviewSlot, PreviewOnDesktop() ? "1" : "0");
  std::string image, temporary;
  modSetDesktop::GetDesktopImagePaths(image, temporary);
  // Unlike a preview, this writes to the lasting image file even if the earlier wallpaper used it,
  // since nothing will be put back now. The temporary file is deleted only afterwards, as a
  // preview may have left the desktop showing it.
  if (SaveWallpaper(image)) SetWallpaperTold(std::to_string(cmbType.ListIndex()), image);
  DeleteTemporaryFile();
  modSetDesktop::EmptyDesktopPicture();
  // Must come before Unload: Form_Unload reads the flag and would otherwise put the earlier
  // wallpaper back.
  m_bAccepted = true;
  tk::Unload(*this);
}

void frmDesktop::cmdCancelar_Click() {
  m_bAccepted = false;
  // Putting the wallpaper back is left to Form_Unload, so closing the window in another way has
  // the same effect.
  tk::Unload(*this);
}

void frmDesktop::tmrLoadMiniPreview_Timer() {
  // Stopped before the drawing, so the timer fires once per opening and cannot fire again during a
  // long build.
  tmrLoadMiniPreview.SetEnabled(false);
  DrawWallpaperPreview();
}
