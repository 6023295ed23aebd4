// The resource window's common fonts, style fonts and icons, and the toolbar's colours.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Screen.h"
#include "ui/LookPictures.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modGetMaxTitleForm.h"

namespace {

// Two lines of this must fit the box below in the common control font.
constexpr const char* kFontSample = "AaBbCcDdEeFfGgLlMmNnPpRrSsTtOoUuZzVv";
// At 96 dpi this is about 246 x 32 pixels, which leaves 16 pixels of height for each of the two
// lines.
constexpr double kFontBoxWidth = 3700, kFontBoxHeight = 480;  // twips

constexpr double kCheckIconTwips = 240;
constexpr uint32_t kBlack = tk::RGB(0, 0, 0);
constexpr uint32_t kWhite = tk::RGB(255, 255, 255);

// Sets Weight along with Bold so that the two agree: 700 for bold, 400 for regular.
tk::FontSpec DesignFont(const char* name, bool bold, bool italic) {
  tk::FontSpec font;
  font.Name = name;
  font.Size = 9.75;
  font.Bold = bold;
  font.Weight = bold ? 700 : 400;
  font.Italic = italic;
  return font;
}

// Red is the lowest byte of a window colour: 0x00FF8040 splits into red 64, green 128 and blue
// 255. System colours must go through TranslateColor first, as their bytes are not channels.
int Red(uint32_t color) {
  return static_cast<int>(color & 0xFF);
}
int Green(uint32_t color) {
  return static_cast<int>((color >> 8) & 0xFF);
}
int Blue(uint32_t color) {
  return static_cast<int>((color >> 16) & 0xFF);
}

// Each channel moved by `step`, stopping at 0 and 255.
uint32_t Shifted(uint32_t color, int step) {
  // Each channel is limited by itself: (10, 128, 240) moved by -25 gives (0, 103, 215), and by 25
  // gives (35, 153, 255). A channel that hits a limit moves less than the others, so the tint can
  // change a little.
  auto move = [step](int channel) { return std::clamp(channel + step, 0, 255); };
  return tk::RGB(move(Red(color)), move(Green(color)), move(Blue(color)));
}

}  // namespace

void frmResources::SetUpLook() {
  for (tk::Label* label : {&lblFont, &lblOrigFont, &lblFontTest, &lblDefault, &lblBat, &lblSpider, &lblHulk, &lblPink,
                           &lblSky, &lblCustom})
    label->SetVisible(false);
  lblOrigFont.SetFont(tk::FontSpec{});  // the toolkit's standard dialog font
  // The label must follow its caption and font in size, because LoadCommonFonts reads its width
  // and height as the measure of the sample.
  lblFontTest.SetAutoSize(true);
  const std::array<std::pair<tk::Label*, tk::FontSpec>, 7> styleFonts = {{
      {&lblDefault, DesignFont("MS Sans Serif", true, true)},
      {&lblBat, DesignFont("Book Antiqua", false, true)},
      {&lblSpider, DesignFont("Comic Sans MS", true, false)},
      {&lblHulk, DesignFont("Impact", false, false)},
      {&lblPink, DesignFont("Garamond", false, false)},
      {&lblSky, DesignFont("Verdana", false, true)},
      {&lblCustom, DesignFont("Garamond", false, false)},
  }};
  for (const auto& [label, font] : styleFonts) label->SetFont(font);
  for (tk::PictureBox* box : {&pctHulk, &pctBat, &pctSpider, &pctPink, &pctSky, &pctCustom}) {
    // Like the scratch surfaces: the menu painter copies the icon's pixels from the drawing.
    box->SetVisible(false);
    box->SetBorderStyle(0);
    box->SetScaleMode(tk::vbPixels);
    box->SetAutoRedraw(true);
    box->SetAutoSize(true);
    box->SetWidth(kCheckIconTwips);
    box->SetHeight(kCheckIconTwips);
    // MakeLookPictures draws each check mark on this colour, so it has to be set before the
    // pictures are made.
    box->SetBackColor(box == &pctSpider ? tk::RGB(255, 0, 0) : kBlack);
  }
  for (int k = 1; k <= ui::kToolbarButtons; ++k) {
    ToolbarIcon(k, false).SetVisible(false);
    ToolbarIcon(k, true).SetVisible(false);
  }
}

// The mark colours go to the drawing as written, while the back colour is converted by
// PixelOfColor first. A tk::RGB value put in this table would miss that conversion.
void frmResources::MakeLookPictures() {
  const std::array<std::pair<tk::PictureBox*, uint32_t>, 6> checks = {{
      {&pctHulk, 0x50C83C},
      {&pctBat, 0xFAD228},
      {&pctSpider, 0xFFFFFF},
      {&pctPink, 0xFF78BE},
      {&pctSky, 0x6EBEFF},
      {&pctCustom, 0xDCDCDC},
  }};
  for (const auto& [box, mark] : checks)
    box->SetPicture(LookPictures::DrawCheckIcon(mark, tk::PixelOfColor(box->BackColor())));
  for (int k = 1; k <= ui::kToolbarButtons; ++k) {
    ToolbarIcon(k, false).SetPicture(LookPictures::DrawToolbarIcon(k, false));
    ToolbarIcon(k, true).SetPicture(LookPictures::DrawToolbarIcon(k, true));
  }
}

// Numbers outside the range are pulled to the nearest end, so 0 gives the first icon and 99 the
// last. Both tables must have kToolbarButtons entries: if the constant grows without them, the
// added places hold null pointers that are dereferenced below.
tk::Image& frmResources::ToolbarIcon(int k, bool darkSet) {
  const std::array<tk::Image*, ui::kToolbarButtons> light = {&But01, &But02, &But03, &But04, &But05, &But06,
                                                             &But07, &But08, &But09, &But10, &But11, &But12,
                                                             &But13, &But14, &But15, &But16, &But17};
  const std::array<tk::Image*, ui::kToolbarButtons> dark = {&But01b, &But02b, &But03b, &But04b, &But05b, &But06b,
                                                            &But07b, &But08b, &But09b, &But10b, &But11b, &But12b,
                                                            &But13b, &But14b, &But15b, &But16b, &But17b};
  const size_t index = static_cast<size_t>(std::clamp(k, 1, ui::kToolbarButtons) - 1);
  return darkSet ? *dark[index] : *light[index];
}

// The common fonts: the window's own from the desktop's caption font, the controls' from its
// message font at the largest of 10, 9 and 8 pt at which the sample fits its box, or both the
// standard font when the user asked for it. A desktop that tells nothing leaves them as they are.
void frmResources::LoadCommonFonts() {
  if (cfg::Flag(cfg::kOwnFontsSlot)) {
    SetFont(lblOrigFont.Font());
    lblFont.SetFont(lblOrigFont.Font());
    return;
  }
  if (std::optional<tk::FontSpec> caption = modGetMaxTitleForm::GetNonClientFont(*this, false, 1000)) SetFont(*caption);
  lblFontTest.SetCaption(std::string(kFontSample) + "\r\n" + kFontSample);
  // Goes from the largest cap down and stops at the first fit. If no size fits, lblFont keeps the
  // font it had.
  for (double cap : {10.0, 9.0, 8.0}) {
    std::optional<tk::FontSpec> message = modGetMaxTitleForm::GetNonClientFont(*this, true, cap);
    if (!message) continue;
    lblFontTest.SetFont(*message);
    if (lblFontTest.Width() <= kFontBoxWidth && lblFontTest.Height() <= kFontBoxHeight) {
      lblFont.SetFont(*message);
      return;
    }
  }
}

// Changes just the caller's FontSpec. The caller still has to give it back to its control with
// SetFont, as SetCommonFontsOf does.
void frmResources::SetCommonFont(tk::FontSpec& ItemFont) {
  const tk::FontSpec& common = lblFont.Font();
  ItemFont.Charset = common.Charset;
  ItemFont.Name = common.Name;
  ItemFont.Size = common.Size;
}

void frmResources::SetCommonFontForm(tk::FontSpec& ItemFont) {
  const tk::FontSpec& common = Font();
  ItemFont.Charset = common.Charset;
  ItemFont.Name = common.Name;
  ItemFont.Size = common.Size;
}

void frmResources::SetCommonFontsOf(tk::Form& window) {
  tk::FontSpec font = window.Font();
  SetCommonFontForm(font);
  window.SetFont(font);
  for (tk::Control* control : window.Controls()) {
    if (!control->HasFont()) continue;
    // Starts again from this control's own font, so the bold or italic of the previous control
    // does not carry over.
    font = control->Font();
    SetCommonFont(font);
    control->SetFont(font);
  }
}

// Styles 0 and 3 share one box, so seven styles need six. The box belongs to the window and
// callers must not delete it.
tk::PictureBox* frmResources::GetpctIcon(int iType) {
  switch (iType) {
    case 0:
    case 3:
      return &pctHulk;
    case 1:
      return &pctBat;
    case 2:
      return &pctSpider;
    case 4:
      return &pctPink;
    case 5:
      return &pctSky;
    case 6:
      return &pctCustom;
    default:
      return nullptr;
  }
}

tk::Label* frmResources::GetLblFont(int iType) {
  switch (iType) {
    case 0:
      return &lblDefault;
    case 1:
      return &lblBat;
    case 2:
      return &lblSpider;
    case 3:
      return &lblHulk;
    case 4:
      return &lblPink;
    case 5:
      return &lblSky;
    // The name is read from the settings at each call, so asking for this label also updates it.
    // Just the name changes; the size of 9.75 pt and the other traits stay.
    case 6: {
      // A name the system does not know keeps the label's previous font.
      const std::string& name = modMainStart::AppConfig.Slot(cfg::kCustomFontSlot);
      if (tk::Screen::FontInstalled(name)) {
        tk::FontSpec font = lblCustom.Font();
        font.Name = name;
        lblCustom.SetFont(font);
      }
      return &lblCustom;
    }
    default:
      return nullptr;
  }
}

uint32_t frmResources::TranslateColor(uint32_t a_lColor) {
  return modColourHelpers::TranslateOleColour(a_lColor);
}

// The weights add up to 1, so a grey keeps its value: 80 counts as dark and 81 as light. Green
// weighs most: pure green gives 180 and is light, while pure red gives 57 and pure blue 18, both
// dark.
bool frmResources::EsColorClaro(uint32_t a_lColor) {
  const uint32_t c = TranslateColor(a_lColor);
  const double grey = std::nearbyint(0.222 * Red(c) + 0.707 * Green(c) + 0.071 * Blue(c));
  return grey > 80;
}

uint32_t frmResources::GetColorActivado(uint32_t a_lColor) {
  const bool light = EsColorClaro(a_lColor);
  const uint32_t c = TranslateColor(a_lColor);
  const int targetGreen = light ? 255 : 0;
  // Sums the channel differences to cyan (light input) or blue (dark input), and that colour is
  // used if it is far enough away. Grey 192 gives 192 + 63 + 63 = 318, so cyan. White gives 255 +
  // 0 + 0 = 255, which is under 280, so the pale red is taken instead.
  const int distance = Red(c) + std::abs(targetGreen - Green(c)) + (255 - Blue(c));
  if (distance >= 280) return tk::RGB(0, targetGreen, 255);
  return light ? tk::RGB(255, 128, 128) : tk::RGB(255, 0, 0);
}

// The buttons' present colours are the only record used here of which functions are on. Each state
// is therefore read against a reference button before that button or the group is repainted.
// Without a main window nothing happens.
void frmResources::SetButtonIcons() {
  ui::MainWindowControls* window = ui::MainWindow();
  if (window == nullptr) return;
  using ui::ToolbarButton;
  auto button = [window](ToolbarButton which) -> tk::CommandButton& { return window->ToolbarButtonOf(which); };

  const uint32_t frame = window->ToolbarFrame().BackColor();
  // Sets the buttons off from their frame: a light frame of (240, 240, 240) gives (215, 215, 215),
  // a dark one of (40, 40, 40) gives (65, 65, 65).
  const uint32_t plain = Shifted(TranslateColor(frame), EsColorClaro(frame) ? -25 : 25);
  // cmdSig has no on state, so its colour before repainting is the old plain colour. It must be
  // saved before the next line overwrites it, or the two-state test below would compare with the
  // new one.
  const uint32_t old = button(ToolbarButton::cmdSig).BackColor();
  button(ToolbarButton::cmdSig).SetBackColor(plain);
  const uint32_t lit = GetColorActivado(plain);

  for (ToolbarButton single :
       {ToolbarButton::cmdAnt, ToolbarButton::cmdPreviews, ToolbarButton::cmdDoublePagePairs, ToolbarButton::cmdZoomMas,
        ToolbarButton::cmdZoomMenos, ToolbarButton::cmdTrans, ToolbarButton::cmdGirarHorario})
    button(single).SetBackColor(plain);
  window->ListActionsLabel().SetBackColor(plain);
  window->ListPanel().SetBackColor(plain);
  // A two-state button whose colour was not the plain one has its function on.
  for (ToolbarButton twoState :
       {ToolbarButton::cmdAuto, ToolbarButton::cmdFullScreen, ToolbarButton::cmdDoublePage,
        ToolbarButton::CmdReduceMargin, ToolbarButton::cmdAjustarAmbos, ToolbarButton::cmdAjustar,
        ToolbarButton::cmd100, ToolbarButton::cmdFilter, ToolbarButton::cmdModoZoom})
    button(twoState).SetBackColor(button(twoState).BackColor() == old ? plain : lit);

  using ui::MusicButton;
  auto music = [window](MusicButton which) -> tk::CommandButton& { return window->MusicButtonOf(which); };
  // The forward button plays the part of cmdSig for the music strip. All three colours are read
  // before the loop below paints the strip evenly.
  const uint32_t stripBase = music(MusicButton::CmdWinampFw).BackColor();
  const bool playLit = music(MusicButton::CmdWinampPlay).BackColor() != stripBase;
  const bool pauseLit = music(MusicButton::CmdWinampPause).BackColor() != stripBase;
  uint32_t strip = plain;
  // Raises a dark colour until it counts as light: (40, 40, 40) takes five passes to (90, 90, 90).
  // Channels from 175 up jump to 255, and as white is light the loop ends.
  while (!EsColorClaro(strip)) {
    auto lighten = [](int channel) { return channel >= 175 ? 255 : channel + 10; };
    strip = tk::RGB(lighten(Red(strip)), lighten(Green(strip)), lighten(Blue(strip)));
  }
  for (MusicButton each : {MusicButton::CmdWinampFw, MusicButton::CmdWinampPause, MusicButton::CmdWinampPlay,
                           MusicButton::CmdWinampRev, MusicButton::CmdWinampVolumeDown, MusicButton::CmdWinampVolumeUp})
    music(each).SetBackColor(strip);
  // The highlight is worked out again from the strip colour, which can be lighter than the
  // toolbar's, so `lit` might not stand out here.
  if (playLit) music(MusicButton::CmdWinampPlay).SetBackColor(GetColorActivado(strip));
  if (pauseLit) music(MusicButton::CmdWinampPause).SetBackColor(GetColorActivado(strip));

  // Tests the buttons and not the frame, since the shift can cross the limit: a frame of (90, 90,
  // 90) is light, but its buttons at (65, 65, 65) are dark and need the other icon set.
  const bool lightButtons = EsColorClaro(plain);
  // Icons count from 1 and the enum from 0, so the order of ToolbarButton must match the icon
  // numbers.
  for (int k = 1; k <= ui::kToolbarButtons; ++k)
    button(static_cast<ToolbarButton>(k - 1)).SetPicture(ToolbarIcon(k, !lightButtons).Picture());
  window->ListActionsLabel().SetForeColor(lightButtons ? kBlack : kWhite);
}
