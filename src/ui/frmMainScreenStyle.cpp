/*
 * Lets the user choose the window style, its colours and its font while the main window shows the
 * result. Choices go straight into the live settings, and ScreenStyleHooks restyles the window
 * from them. Form_Load remembers the seven entries concerned; OK hands the current values to
 * ChangeSetting, while Cancel hands it the remembered ones and restyles again. The font picker is
 * a frame inside the same dialog, so OK and Cancel first close the picker when it is open and only
 * otherwise the dialog.
 */
#include "ui/frmMainScreenStyle.h"

#include <algorithm>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/CoolMenu.h"
#include "ui/DialogLayout.h"
#include "ui/ScreenStyleHooks.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"
#include "ui/modToFlat.h"

namespace {

// In twips. At 15 to the pixel the shown width is 274 pixels, so the font frame, placed at 300,
// stays out of view.
constexpr double kStyleDesignWidth = 9015, kShownWidth = 4110;
// Style numbers are positions in Combo1: 0 the default, 1 to 5 the named styles, 6 the custom one.
constexpr int kStyleCount = 7, kCustomStyle = 6, kDefaultStyle = 0;
// Positions in Command1 and Label1; 0, 1 and 3 are the menu, control and text colours.
constexpr int kFontButton = 4, kBackColourButton = 2;
// The entries OK stores. They must stay the same seven that Form_Load remembers and
// cmdCancelar_Click restores, or Cancel would leave a change behind.
constexpr int kSettings[] = {cfg::kBackColourSlot,          cfg::kScreenStyleSlot,      cfg::kCustomMenuColourSlot,
                             cfg::kCustomControlColourSlot, cfg::kCustomTextColourSlot, cfg::kCustomFontSlot,
                             cfg::kAutoBackColourSlot};
constexpr const char* kSampleText = "abcdefghijklmnopqrstuvwyz\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Text that is not a whole number counts as 0, which is black.
uint32_t SettingColour(int slot) {
  return static_cast<uint32_t>(modMainStart::WholeNumberOf(modMainStart::Setting(slot)).value_or(0));
}

// Written as a signed number: a system colour such as 0x80000005 becomes -2147483643.
// SettingColour casts back to unsigned.
std::string ColourText(uint32_t colour) {
  return std::to_string(static_cast<int32_t>(colour));
}

// An unreadable entry counts as the default style.
int16_t CurrentStyle() {
  return modMainStart::Integer16Of(modMainStart::Setting(cfg::kScreenStyleSlot)).value_or(0);
}

uint32_t StyleColour(int index) {
  return MenuStyler != nullptr ? MenuStyler->GetSysColor2(index) : 0;
}

}  // namespace

frmMainScreenStyle::frmMainScreenStyle() : Form("frmMainScreenStyle") {
  SetBorderStyle(tk::vbFixedDialog);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  // The form sees keys before the focused control does, which Ctrl+Enter and Escape rely on.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  Combo1.SetStyle(2);
  Image1.SetStretch(true);
  for (int i = 0; i < 5; ++i) Command1[i].SetStyle(1);  // graphical: the swatch shows its back colour
  frmFont.SetVisible(false);
  lblFont.SetAlignment(2);
  PlaceControls();

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Combo1.Click = [this] { Combo1_Click(); };
  // The index is captured by value, because the handler outlives this call.
  Command1.Wire(
      [this](tk::CommandButton& button, int index) { button.Click = [this, index] { Command1_Click(index); }; });
  chkColorAuto.Click = [this] { chkColorAuto_Click(); };
  ListFont.Click = [this] { ListFont_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
  Expose("ShowFont", [this] { ShowFont(); });
}

void frmMainScreenStyle::PlaceControls() {
  SetWidth(kStyleDesignWidth);
  SetHeight(284 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Combo1, 8, 8, 216, 21);
  ui::PlaceInPixels(Image1, 236, 10, 16, 16);
  ui::PlaceInPixels(Frame1, 8, 36, 252, 128);
  // Index 2 is left out: the back colour stands apart below, since it can be changed in every
  // style and the other four only in the custom one.
  const std::pair<int, int> rows[] = {{0, 52}, {1, 78}, {3, 104}, {4, 130}};
  for (const auto& [index, y] : rows) {
    ui::PlaceInPixels(Label1[index], 16, y + 3, 130, 18);
    ui::PlaceInPixels(Command1[index], 150, y, 100, 22);
  }
  ui::PlaceInPixels(frmBackColour, 8, 170, 252, 72);
  ui::PlaceInPixels(Label2, 8, 17, 200, 18);
  ui::PlaceInPixels(chkColorAuto, 220, 15, 20, 20);
  ui::PlaceInPixels(Label1[kBackColourButton], 16, 215, 130, 18);
  ui::PlaceInPixels(Command1[kBackColourButton], 150, 212, 100, 22);
  ui::PlaceInPixels(cmdAceptar, 68, 252, 92, 26);
  ui::PlaceInPixels(cmdCancelar, 168, 252, 92, 26);
  // Right of the part the dialog shows until the picker opens over it.
  ui::PlaceInPixels(frmFont, 300, 0, 268, 246);
  ui::PlaceInPixels(ListFont, 8, 14, 252, 160);
  ui::PlaceInPixels(lblFont, 8, 180, 252, 58);
}

void frmMainScreenStyle::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_CUSTOM"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

// Shortens a font name for the button. Names under 14 characters stay whole; longer ones keep 10
// characters, so "Times New Roman" (15) becomes "Times New ...".
std::string frmMainScreenStyle::FontCaption(const std::string& name) {
  constexpr int kWholeBelow = 14, kShown = 10;
  if (tk::CharCount(name) < kWholeBelow) return name;
  size_t end = 0;
  for (int characters = 0; end < name.size() && characters <= kShown; ++end) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls
    // before a whole character. The loop ends at the start of the 11th.
    if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && ++characters > kShown) break;
  }
  return name.substr(0, end) + "...";
}

void frmMainScreenStyle::Form_Load() {
  // Makes the first Combo1_Click only fill in the swatches, without restyling the main window.
  m_bLoaded = false;
  // The back colours of the custom and the default style are kept apart, so that Combo1_Click can
  // bring each back when its style is chosen again. The default style's starts at 0 when another
  // style is in force.
  m_lCustomBackColour = SettingColour(cfg::kBackColourSlot);
  m_lDefaultBackColour = cfg::Is(cfg::kScreenStyleSlot, 0) ? SettingColour(cfg::kBackColourSlot) : 0;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetWidth(kShownWidth);
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());

  Combo1.AddItem(AppLanguage.GetString("FRM1_MENU_CUSTOMDEFAULT"));
  // The order is fixed: an entry's position is the style number that gets stored.
  for (const char* name : {"Bat", "Spider", "Hulky", "Pinky", "Sky"}) Combo1.AddItem(name);
  Combo1.AddItem(AppLanguage.GetString("FRMMAIN_CUSTOMSHORTKEYS2"));
  for (int i = 0; i < 5; ++i) Label1[i].SetCaption(AppLanguage.GetString("FRMMAIN_CUSTOMCOLOUR" + std::to_string(i)));
  Label2.SetCaption(AppLanguage.GetString("FRMMAIN_CUSTOMCOLOUR2") + " " + AppLanguage.GetString("FRM1_MENU_LUPAZ1"));

  // Taken before the list's first choice below, since Combo1_Click already writes to the settings.
  m_sOldBackColour = modMainStart::Setting(cfg::kBackColourSlot);
  m_sOldAutoColour = modMainStart::Setting(cfg::kAutoBackColourSlot);
  m_sOldStyle = modMainStart::Setting(cfg::kScreenStyleSlot);
  m_sOldMenuColour = modMainStart::Setting(cfg::kCustomMenuColourSlot);
  m_sOldControlColour = modMainStart::Setting(cfg::kCustomControlColourSlot);
  m_sOldTextColour = modMainStart::Setting(cfg::kCustomTextColourSlot);
  m_sOldFont = modMainStart::Setting(cfg::kCustomFontSlot);

  chkColorAuto.SetValue(!cfg::Is(cfg::kAutoBackColourSlot, 0) ? tk::vbChecked : tk::vbUnchecked);
  const bool manual = chkColorAuto.Value() == tk::vbUnchecked;
  Command1[kBackColourButton].SetEnabled(manual);
  Label1[kBackColourButton].SetEnabled(manual);

  // The first choice runs Combo1_Click once, also where the entry is already the chosen one.
  const std::optional<int16_t> style = modMainStart::Integer16Of(modMainStart::Setting(cfg::kScreenStyleSlot));
  // A missing style, or one outside 0 to 6, chooses nothing here.
  if (!style || *style < 0 || *style >= kStyleCount) return;
  if (Combo1.ListIndex() == *style)
    Combo1_Click();
  else
    Combo1.SetListIndex(*style);
}

// Stores the style, restyles the window, then refreshes the dialog. The back colour is written
// before the restyling; styles 1 to 5 leave that entry alone here, and the true passed to
// UpdateCustomizedConf asks for the style's own.
void frmMainScreenStyle::Combo1_Click() {
  const int s = Combo1.ListIndex();
  if (s < 0) return;
  modMainStart::Setting(cfg::kScreenStyleSlot) = std::to_string(s);
  if (s == kCustomStyle) modMainStart::Setting(cfg::kBackColourSlot) = ColourText(m_lCustomBackColour);
  if (s == kDefaultStyle) modMainStart::Setting(cfg::kBackColourSlot) = ColourText(m_lDefaultBackColour);
  if (m_bLoaded) ui::CurrentScreenStyleHooks().UpdateCustomizedConf(static_cast<int16_t>(s), true);
  ShowStyleSwatches(s);
  EnableForStyle(s);
  // Set last: during the first run ShowStyleSwatches must still see false, so that it shows the
  // stored back colour instead of the style's.
  m_bLoaded = true;
}

// The swatches read the colours after the restyling: the new style's.
void frmMainScreenStyle::ShowStyleSwatches(int style) {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::FontSpec font;
  if (style != kDefaultStyle) {
    tk::PictureBox* icon = resources.GetpctIcon(style);
    // The custom style has no icon, so the picture is cleared.
    Image1.SetPicture(style == kCustomStyle || icon == nullptr ? nullptr : icon->Picture());
    Command1[0].SetBackColor(StyleColour(4));
    Command1[1].SetBackColor(StyleColour(41));
    Command1[kBackColourButton].SetBackColor(m_bLoaded ? StyleColour(40) : SettingColour(cfg::kBackColourSlot));
    Command1[3].SetBackColor(StyleColour(7));
    // Without a label for the style, the font stays a default FontSpec.
    if (tk::Label* label = resources.GetLblFont(style)) font = label->Font();
  } else {
    Image1.SetPicture(nullptr);
    // The default style uses system colours and does not ask the menu styler.
    Command1[0].SetBackColor(tk::vbMenuBar);
    Command1[1].SetBackColor(tk::vbButtonFace);
    Command1[kBackColourButton].SetBackColor(SettingColour(cfg::kBackColourSlot));
    Command1[3].SetBackColor(tk::vbWindowText);
    font = resources.lblFont.Font();
  }
  Command1[kFontButton].SetFont(font);
  Command1[kFontButton].SetCaption(FontCaption(font.Name));
}

// Opens the four colour and font rows for the custom style only. The back colour does not depend
// on the style: it can be changed whenever the automatic colour is off.
void frmMainScreenStyle::EnableForStyle(int style) {
  const bool custom = style == kCustomStyle;
  Frame1.SetEnabled(custom);
  for (int i : {0, 1, 3, 4}) {
    Label1[i].SetEnabled(custom);
    Command1[i].SetEnabled(custom);
  }
  const bool manual = chkColorAuto.Value() == tk::vbUnchecked;
  Command1[kBackColourButton].SetEnabled(manual);
  Label1[kBackColourButton].SetEnabled(manual);
}

void frmMainScreenStyle::Command1_Click(int Index) {
  if (Index == kFontButton) {
    ShowFont();
    return;
  }
  const int64_t picked = modColourHelpers::ShowColorDialog(this, true, true, Command1[Index].BackColor());
  // The result is 64 bits wide, so -1, meaning nothing was picked, cannot be confused with a
  // 32-bit colour.
  if (picked == -1) return;
  const uint32_t c = static_cast<uint32_t>(picked);
  switch (Index) {
    case 0:
      modMainStart::Setting(cfg::kCustomMenuColourSlot) = ColourText(c);
      break;
    case 1:
      modMainStart::Setting(cfg::kCustomControlColourSlot) = ColourText(c);
      break;
    case 3:
      modMainStart::Setting(cfg::kCustomTextColourSlot) = ColourText(c);
      break;
    case kBackColourButton:
      modMainStart::Setting(cfg::kBackColourSlot) = ColourText(c);
      // Also remembered for its style: a colour picked under the custom style comes back when the
      // user tries another style and returns to 6.
      if (cfg::Is(cfg::kScreenStyleSlot, 6)) m_lCustomBackColour = c;
      if (cfg::Is(cfg::kScreenStyleSlot, 0)) m_lDefaultBackColour = c;
      break;
    default:
      return;
  }
  Command1[Index].SetBackColor(c);
  // False keeps the stored back colour; true would replace the one just picked with the style's
  // own.
  ui::CurrentScreenStyleHooks().UpdateCustomizedConf(CurrentStyle(), false);
}

// Switching the automatic colour off makes the colour on the swatch the fixed one. It is stored
// before the restyling, which reads that entry. Switching it on leaves the entry as it is.
void frmMainScreenStyle::chkColorAuto_Click() {
  const bool manual = chkColorAuto.Value() == tk::vbUnchecked;
  modMainStart::Setting(cfg::kAutoBackColourSlot) = manual ? "0" : "1";
  if (manual) modMainStart::Setting(cfg::kBackColourSlot) = ColourText(Command1[kBackColourButton].BackColor());
  ui::CurrentScreenStyleHooks().UpdateCustomizedConf(CurrentStyle(), false);
  Command1[kBackColourButton].SetEnabled(manual);
  Label1[kBackColourButton].SetEnabled(manual);
}

// Opens the picker over the dialog's left part and fills it with the installed fonts. The controls
// beneath are disabled until CloseFontPicker.
void frmMainScreenStyle::ShowFont() {
  // DoEvents below handles waiting clicks, and one on OK or Cancel would close the picker before
  // its list is filled.
  cmdAceptar.SetEnabled(false);
  cmdCancelar.SetEnabled(false);
  ListFont.SetVisible(false);
  lblFont.SetVisible(false);
  Combo1.SetEnabled(false);
  Frame1.SetEnabled(false);
  frmBackColour.SetEnabled(false);
  frmFont.SetLeft(0);
  frmFont.SetTop(0);
  frmFont.SetVisible(true);
  tk::DoEvents();

  std::vector<std::string> families = tk::ScreenDevice().FontFamilies();
  std::sort(families.begin(), families.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it.
  families.erase(std::unique(families.begin(), families.end()), families.end());
  ListFont.Clear();
  for (const std::string& family : families) ListFont.AddItem(family);
  if (ListFont.ListCount() > 0) {
    const auto same = std::find(families.begin(), families.end(), Command1[kFontButton].Font().Name);
    // The list was filled in the order of families, so a position there is also the list index. A
    // font that is not installed selects the first entry.
    ListFont.SetListIndex(same != families.end() ? static_cast<int>(same - families.begin()) : 0);
  }

  cmdAceptar.SetEnabled(true);
  cmdCancelar.SetEnabled(true);
  lblFont.SetVisible(true);
  ListFont.SetVisible(true);
}

// Only changes the sample; the setting waits for OK, so Cancel has nothing to undo.
void frmMainScreenStyle::ListFont_Click() {
  const int index = ListFont.ListIndex();
  if (index < 0) return;
  tk::FontSpec font = lblFont.Font();
  font.Name = ListFont.List(index);
  font.Size = 8;
  lblFont.SetFont(font);
  lblFont.SetCaption(kSampleText);
}

// Enables again what ShowFont disabled, except OK and Cancel, which ShowFont has already enabled
// itself.
void frmMainScreenStyle::CloseFontPicker() {
  frmFont.SetVisible(false);
  Combo1.SetEnabled(true);
  Frame1.SetEnabled(true);
  frmBackColour.SetEnabled(true);
}

void frmMainScreenStyle::cmdAceptar_Click() {
  // With the picker open, OK takes over the font and leaves the dialog open. The font is then a
  // live setting like the colours, and cancelling the dialog still restores the old one.
  if (frmFont.Visible()) {
    CloseFontPicker();
    const int index = ListFont.ListIndex();
    if (index >= 0) {
      modMainStart::Setting(cfg::kCustomFontSlot) = ListFont.List(index);
      tk::FontSpec font = Command1[kFontButton].Font();
      font.Name = modMainStart::Setting(cfg::kCustomFontSlot);
      Command1[kFontButton].SetFont(font);
      Command1[kFontButton].SetCaption(FontCaption(font.Name));
    }
    ui::CurrentScreenStyleHooks().UpdateCustomizedConf(CurrentStyle(), false);
    return;
  }
  // The menu ticks change only here, so Cancel need not put them back.
  ui::CurrentScreenStyleHooks().SetAutomaticBackColourChecked(cfg::Flag(cfg::kAutoBackColourSlot));
  for (int slot : kSettings) modMainStart::AppConfig.ChangeSetting(slot, modMainStart::Setting(slot));
  tk::Unload(*this);
}

void frmMainScreenStyle::cmdCancelar_Click() {
  if (frmFont.Visible()) {
    CloseFontPicker();
    return;
  }
  // The entries of kSettings by number, each with the value Form_Load remembered.
  const std::pair<int, const std::string*> remembered[] = {
      {22, &m_sOldBackColour},     {232, &m_sOldAutoColour}, {99, &m_sOldStyle}, {221, &m_sOldMenuColour},
      {222, &m_sOldControlColour}, {223, &m_sOldTextColour}, {224, &m_sOldFont}};
  for (const auto& [slot, value] : remembered) modMainStart::AppConfig.ChangeSetting(slot, *value);
  // Runs after all entries are back, because CurrentStyle reads the restored style.
  ui::CurrentScreenStyleHooks().UpdateCustomizedConf(CurrentStyle(), false);
  tk::Unload(*this);
}

void frmMainScreenStyle::Form_KeyDown(int& KeyCode, int Shift) {
  // The modifiers must be exactly Ctrl; with Shift or Alt as well, the key passes through.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) {
    // Clears the key so that the focused control does not act on it too.
    KeyCode = 0;
    cmdAceptar_Click();
  }
}

// Escape acts as Cancel: with the font picker open the first press closes the picker, the next one
// the dialog.
void frmMainScreenStyle::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) {
    KeyAscii = 0;
    cmdCancelar_Click();
  }
}
