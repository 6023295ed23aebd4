// The extract dialog: its controls, loading, texts and the handlers of its boxes. OK is in
// frmExtractOk.cpp.
#include "containers/jobs/frmExtract.h"

#include <initializer_list>
#include <optional>

#include "containers/jobs/ExtractNames.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modBrowseFolder.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Folders.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

using modMainStart::AppConfig;

// Builds the extract dialog and keeps its boxes in step with each other while it is open. The
// constructor places the controls and connects their events; Form_Load then fills the captions and
// lists, and only after that selects items in them. What it shows comes from modMainStart's values
// for this run and, where the run has none, from the Config slots. The page options go through
// ChooseOption, whose m_iOpcion tells OK which pages to take. The range boxes correct themselves
// on Validate, and the form looks at Enter and Escape before the focused control does.
constexpr int kRangeDigits = 4;
constexpr int kFormats = 5;
// The position in this list is the number kept in ExtractImageFormat, and position 0 is the one
// that needs no quality. A new name therefore goes at the end, with kFormats raised; moving the
// others would change what a stored number selects.
constexpr const char* kFormatNames[kFormats] = {"Original", ".JPG", ".PNG", ".WEBP", ".BMP"};
// Also tied to positions: the index chosen here is what OK writes to kSaveQualitySlot, and
// LoadImageSettings maps it back.
constexpr const char* kQualityKeys[] = {"FRM1_MENU_JPEGQUALITY1", "FRM1_MENU_JPEGQUALITY2", "FRM1_MENU_JPEGQUALITY3"};

bool IsDigit(int key) {
  return key >= '0' && key <= '9';
}

// Drops a typed character unless it is Backspace or `accepted` says yes.
template <class Accepted>
void FilterKey(int& KeyAscii, Accepted accepted) {
  // Setting the referenced key to 0 is what drops it. Backspace arrives as a key press too, so
  // without the exception a box that takes digits only could not be corrected with it.
  if (KeyAscii != tk::vk::kBackspace && !accepted(KeyAscii)) KeyAscii = 0;
}

tk::FontSpec SmallFont() {
  tk::FontSpec font;
  font.Name = "Small Fonts";
  font.Size = 6;
  return font;
}

// Where extraction writes before anything was chosen: the pictures folder, else the home folder.
std::string DefaultDestination() {
  const std::string pictures = platform::PicturesFolder();
  return !pictures.empty() && modManageFiles::PathExists(pictures) ? pictures : platform::HomeFolder();
}

int PageCount() {
  return modMainStart::FileList().ListCount();
}

// Empty when the text is not a whole number, which lets the Validate handlers tell an unusable
// text from a real 0.
std::optional<int32_t> NumberIn(const tk::TextBox& box) {
  return modMainStart::WholeNumberOf(box.Text());
}

// The text is kept when the box is switched off, and OK stores it all the same, so a prefix is
// still there when its check box is ticked again.
void EnableNameBox(tk::TextBox& box, bool on) {
  box.SetEnabled(on);
  box.SetBackColor(on ? tk::vbWindowBackground : tk::vbButtonFace);
}

}  // namespace

frmExtract::frmExtract() : Form("frmExtract") {
  SetBorderStyle(tk::vbFixedSingle);
  SetControlBox(false);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  // Form_KeyDown and Form_KeyPress depend on this: the keys are typed into the focused control,
  // and the form has to see them first.
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  Command1.SetStyle(tk::vbButtonGraphical);
  Command1.SetPicture(LookPictures::DrawFolderIcon());
  for (tk::TextBox* box : {&txtDesde, &txtHasta}) {
    box->SetAlignment(tk::vbCenter);
    box->SetMaxLength(kRangeDigits);
  }
  // The name is derived from the open container in Uploadlanguage, so it can be read here but not
  // edited.
  txtNameContenedor.SetLocked(true);
  txtNameContenedor.SetBackColor(tk::vbButtonFace);
  cmbFormatoImagenes.SetStyle(tk::vbComboDropdownList);
  cmbCalidadGuardado.SetStyle(tk::vbComboDropdownList);
  for (tk::Frame* frame : {&Frame1, &Frame2, &Frame3}) frame->SetCaption("");
  ConnectEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmExtract::PlaceControls() {
  // The frame's size is added so that the inside measures 420 by 424 design pixels. The widest
  // controls end at 410 (10 + 400, or 382 + 28), which leaves the same margin of 10 on the right
  // as on the left.
  SetWidth(420 * ui::kDesignPixel + FrameWidth());
  SetHeight(424 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Text1, 10, 12, 366, 21);
  ui::PlaceInPixels(Command1, 382, 10, 28, 25);
  ui::PlaceInPixels(Frame1, 10, 42, 400, 114);
  // From here to txtCustom the positions count from Frame1's corner, because these controls are
  // its children; the same holds for those that follow Frame2 and Frame3.
  ui::PlaceInPixels(Option1, 10, 14, 380, 20);
  ui::PlaceInPixels(Option2, 10, 36, 380, 20);
  ui::PlaceInPixels(Option3, 10, 60, 150, 20);
  ui::PlaceInPixels(lblDesde, 160, 63, 42, 17);
  ui::PlaceInPixels(txtDesde, 206, 60, 52, 21);
  ui::PlaceInPixels(lblHasta, 262, 63, 30, 17);
  ui::PlaceInPixels(txtHasta, 296, 60, 52, 21);
  ui::PlaceInPixels(Option4, 10, 86, 204, 20);
  ui::PlaceInPixels(txtCustom, 214, 86, 176, 21);
  ui::PlaceInPixels(Frame2, 10, 162, 400, 118);
  ui::PlaceInPixels(Option6, 10, 14, 200, 20);
  ui::PlaceInPixels(txtNameContenedor, 214, 14, 176, 21);
  ui::PlaceInPixels(Option7, 10, 40, 200, 20);
  ui::PlaceInPixels(txtNamePrefix, 214, 40, 176, 21);
  ui::PlaceInPixels(Option8, 10, 66, 200, 20);
  ui::PlaceInPixels(txtNameSuffix, 214, 66, 176, 21);
  ui::PlaceInPixels(chkOverwrite, 10, 92, 380, 20);
  ui::PlaceInPixels(Frame3, 10, 286, 400, 94);
  ui::PlaceInPixels(chkExtractMejora, 10, 14, 380, 20);
  ui::PlaceInPixels(lblFormatoImagenes, 10, 43, 170, 17);
  ui::PlaceInPixels(cmbFormatoImagenes, 184, 40, 110, 21);
  ui::PlaceInPixels(lblCalidadguardado, 10, 68, 170, 17);
  ui::PlaceInPixels(cmbCalidadGuardado, 184, 65, 150, 21);
  ui::PlaceInPixels(cmdAceptar, 120, 390, 84, 26);
  ui::PlaceInPixels(cmdCancelar, 216, 390, 84, 26);
  // The order of this list is the order of the Tab key. It follows the dialog from top to bottom
  // and leaves out the labels, the frames and the locked txtNameContenedor. A new control has to
  // be put in at its place here.
  const std::initializer_list<tk::Control*> tabOrder = {&Text1,
                                                        &Command1,
                                                        &Option1,
                                                        &Option2,
                                                        &Option3,
                                                        &txtDesde,
                                                        &txtHasta,
                                                        &Option4,
                                                        &txtCustom,
                                                        &Option6,
                                                        &Option7,
                                                        &txtNamePrefix,
                                                        &Option8,
                                                        &txtNameSuffix,
                                                        &chkOverwrite,
                                                        &chkExtractMejora,
                                                        &cmbFormatoImagenes,
                                                        &cmbCalidadGuardado,
                                                        &cmdAceptar,
                                                        &cmdCancelar};
  int tab = 0;
  for (tk::Control* control : tabOrder) control->SetTabIndex(tab++);
}

void frmExtract::ConnectEvents() {
  // The handlers hold `this`. The controls that keep them are members of the form, so neither
  // outlives the other.
  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  Option4.Click = [this] { Option4_Click(); };
  Option7.Click = [this] { Option7_Click(); };
  Option8.Click = [this] { Option8_Click(); };
  chkExtractMejora.Click = [this] { chkExtractMejora_Click(); };
  cmbFormatoImagenes.Click = [this] { cmbFormatoImagenes_Click(); };
  // A choice can be reported as Click or as Change; both lead to the same update, which may run
  // twice without harm.
  cmbFormatoImagenes.Change = [this] { cmbFormatoImagenes_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  txtDesde.Validate = [this](bool& Cancel) { txtDesde_Validate(Cancel); };
  txtHasta.Validate = [this](bool& Cancel) { txtHasta_Validate(Cancel); };
  // The focus flags exist for Form_KeyPress, which has to know whether Enter was typed in one of
  // these boxes or on Cancel.
  txtDesde.GotFocus = [this] { m_bDesdeFocus = true; };
  txtDesde.LostFocus = [this] { m_bDesdeFocus = false; };
  txtHasta.GotFocus = [this] { m_bHastaFocus = true; };
  txtHasta.LostFocus = [this] { m_bHastaFocus = false; };
  txtCustom.GotFocus = [this] { m_bCustomFocus = true; };
  txtCustom.LostFocus = [this] { m_bCustomFocus = false; };
  cmdCancelar.GotFocus = [this] { m_bCancelarFocus = true; };
  cmdCancelar.LostFocus = [this] { m_bCancelarFocus = false; };
  txtDesde.KeyPress = [](int& KeyAscii) { FilterKey(KeyAscii, IsDigit); };
  txtHasta.KeyPress = [](int& KeyAscii) { FilterKey(KeyAscii, IsDigit); };
  // Just the characters of a list such as 1,3,5-9 pass; a typed blank is dropped as well.
  txtCustom.KeyPress = [](int& KeyAscii) {
    FilterKey(KeyAscii, [](int key) { return IsDigit(key) || key == ',' || key == '-'; });
  };
  txtNameContenedor.KeyPress = [](int& KeyAscii) {
    FilterKey(KeyAscii,
              [](int key) { return std::string("\\/*:\"|<>?").find(static_cast<char>(key)) == std::string::npos; });
  };
  // A "/" would put the page outside the destination folder.
  for (tk::TextBox* box : {&txtNamePrefix, &txtNameSuffix})
    box->KeyPress = [](int& KeyAscii) { FilterKey(KeyAscii, [](int key) { return key != '/'; }); };
}

// Can run while the dialog is open as well as during loading, so it rewrites texts but keeps the
// choices made in the two lists.
void frmExtract::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_EXTRACTTOFOLDER"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  Option1.SetCaption(AppLanguage.GetString("FRMEXTRACT_CURRENTIMAGE"));
  Option2.SetCaption(AppLanguage.GetString("FRMEXTRACT_EXTRACTALL"));
  Option3.SetCaption(AppLanguage.GetString("FRMIEXTRACT_EXTRACTRANGE"));
  Option4.SetCaption(AppLanguage.GetString("FRMIEXTRACT_EXTRACTRANGE") + " (1,3,5-9, ...):");
  lblDesde.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_FROM"));
  lblHasta.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_TO"));
  chkExtractMejora.SetCaption(AppLanguage.GetString("FRMIEXTRACT_IMPROVEIMAGE"));
  chkOverwrite.SetCaption(AppLanguage.GetString("FRMPROGRESSEXTRAER_OVERWRITE"));
  Option7.SetCaption(AppLanguage.GetString("FRMIEXTRACT_ADDCUSTOMPREFIX"));
  Option8.SetCaption(AppLanguage.GetString("FRMIEXTRACT_ADDCUSTOMSUFFIX"));
  lblCalidadguardado.SetCaption(AppLanguage.GetString("FRM1_MENU_JPEGQUALITY") + ":       ");
  lblFormatoImagenes.SetCaption(AppLanguage.GetString("FRMCREATE_IMAGEFORMAT") + ":       ");

  std::string container;
  // The mode decides where the container's path is found and how Option6 is worded. In the default
  // case there is no container: the path stays empty and the name box is hidden below.
  switch (modMainStart::OpenMode) {
    case modMainStart::OpenModes::Archive:
      Option6.SetCaption(AppLanguage.GetString("FRMIEXTRACT_ADDCBPREFIX2"));
      container = modMainStart::FileList().Tag();
      break;
    case modMainStart::OpenModes::Pdf:
    case modMainStart::OpenModes::Video:
      Option6.SetCaption(AppLanguage.GetString("FRMIEXTRACT_ADDCBPREFIX3"));
      container = modMainStart::OpenMode == modMainStart::OpenModes::Pdf ? modMainStart::SourceDocumentPath
                                                                         : modMainStart::VideoSourcePath;
      break;
    default:
      Option6.SetCaption(AppLanguage.GetString("FRMIEXTRACT_ADDCBPREFIX"));
      break;
  }
  // This relies on the order of the enum, with Archive first, Video last and Pdf between them.
  // Another mode placed inside that span would show the name box without a case above that gives
  // it a path.
  const bool named = modMainStart::OpenMode >= modMainStart::OpenModes::Archive &&
                     modMainStart::OpenMode <= modMainStart::OpenModes::Video;
  txtNameContenedor.SetVisible(named);
  if (named) {
    // Only the bare name is shown: /books/Vol 1.cbz gives "Vol 1". The tip repeats it for names
    // longer than the box.
    txtNameContenedor.SetText(modManageFiles::RemoveExtension(modManageFiles::GetFileName(container)));
    txtNameContenedor.SetToolTipText(txtNameContenedor.Text());
  }

  // Clear loses the selection, so the index is remembered and set again once the items are back in
  // the new language. During loading the index does not matter yet, as LoadImageSettings sets both
  // lists afterwards.
  const int quality = cmbCalidadGuardado.ListIndex();
  cmbCalidadGuardado.Clear();
  for (const char* key : kQualityKeys) cmbCalidadGuardado.AddItem(AppLanguage.GetString(key));
  cmbCalidadGuardado.SetListIndex(quality);
  const int format = cmbFormatoImagenes.ListIndex();
  cmbFormatoImagenes.Clear();
  for (const char* name : kFormatNames) cmbFormatoImagenes.AddItem(name);
  cmbFormatoImagenes.SetListIndex(format);

  // The common fonts go first, since they are set for the whole form and would replace the small
  // font of these two boxes.
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  Text1.SetFont(SmallFont());
  txtNameContenedor.SetFont(SmallFont());
}

void frmExtract::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  chkOverwrite.SetValue(cfg::Flag(cfg::kExtractOverwriteSlot) ? tk::vbChecked : tk::vbUnchecked);
  // A reference, so the fallbacks below fill the run's own setting: first the folder already used
  // in this run, then the one saved in Config, then the default. LoadDestinations reads it from
  // there and has to come later.
  std::string& destination = modMainStart::ExtractDestFolder;
  if (destination.empty()) destination = AppConfig.Slot(cfg::kExtractFolderSlot);
  if (destination.empty()) destination = DefaultDestination();
  // Nothing to apply: the box cannot promise an improvement.
  const bool improvement = modProcessProgress::JobImprovementWanted(modMainStart::FileList().Tag());
  // When there is no improvement the box is off and unticked whatever Config says. StoreSettings
  // skips a box that is off, so the saved choice survives this.
  chkExtractMejora.SetEnabled(improvement);
  chkExtractMejora.SetValue(improvement && cfg::Flag(cfg::kExtractImprovedSlot) ? tk::vbChecked : tk::vbUnchecked);
  LoadDestinations();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  // LoadRange selects option 1, so the mode of the last extraction is applied after it. Only 2 to
  // 4 need that; any other value leaves the current page chosen.
  LoadRange();
  const int32_t mode = modMainStart::ExtractMode;
  if (mode >= 2 && mode <= 4) ChooseOption(mode);
  txtCustom.SetText(modMainStart::ExtractCustomList);
  // A flag left set would make Form_KeyPress ignore Enter although none of these boxes has the
  // focus.
  m_bDesdeFocus = m_bHastaFocus = m_bCustomFocus = m_bCancelarFocus = false;
  LoadNaming();
  // Comes after chkExtractMejora has its value, because the quality box is switched according to
  // it.
  LoadImageSettings();
}

void frmExtract::LoadDestinations() {
  const std::string& destination = modMainStart::ExtractDestFolder;
  Text1.Clear();
  // The current destination heads the list, and the saved ones follow in their order. All are
  // compared without the trailing separator, so /a/b/ and /a/b give one item.
  Text1.AddItem(modManageFiles::RemoveTrailingSeparator(destination));
  for (int i = 0; i < containers::kLastDestinations; ++i) {
    const std::string place = modManageFiles::RemoveTrailingSeparator(AppConfig.Slot(cfg::kExtractFoldersSlot + i));
    // An empty slot counts as listed already, which skips both the search and the adding.
    bool listed = place.empty();
    for (int item = 0; item < Text1.ListCount() && !listed; ++item) listed = Text1.List(item) == place;
    if (!listed) Text1.AddItem(place);
  }
  Text1.SetText(destination);
}

void frmExtract::LoadRange() {
  // The range is filled in although option 1 is chosen, so that it is ready when the user turns to
  // option 3.
  ChooseOption(1);
  const int32_t pages = PageCount();
  const auto [first, last] = modMainStart::ExtractRange;
  // Remembered numbers may belong to another, longer container, so each is checked against the
  // present one. With 20 pages, 5 to 30 becomes 5 to 20, 8 to 3 becomes 8 to 20, and 0 to 0
  // becomes 1 to 20.
  const int32_t from = first >= 1 && first <= pages ? first : 1;
  txtDesde.SetText(std::to_string(from));
  txtHasta.SetText(std::to_string(last >= 1 && last <= pages && last >= from ? last : pages));
}

void frmExtract::LoadNaming() {
  Option6.SetValue(cfg::Flag(cfg::kExtractContainerPrefixSlot) ? tk::vbChecked : tk::vbUnchecked);
  txtNameContenedor.SetEnabled(Option6.Value() == tk::vbChecked);
  Option7.SetValue(cfg::Flag(cfg::kExtractCustomPrefixSlot) ? tk::vbChecked : tk::vbUnchecked);
  Option8.SetValue(cfg::Flag(cfg::kExtractCustomSuffixSlot) ? tk::vbChecked : tk::vbUnchecked);
  // The boxes are switched here from the values just set, so their state does not depend on
  // whether SetValue raises Click.
  EnableNameBox(txtNamePrefix, Option7.Value() == tk::vbChecked);
  EnableNameBox(txtNameSuffix, Option8.Value() == tk::vbChecked);
  txtNamePrefix.SetText(AppConfig.Slot(cfg::kExtractPrefixTextSlot));
  txtNameSuffix.SetText(AppConfig.Slot(cfg::kExtractSuffixTextSlot));
}

void frmExtract::LoadImageSettings() {
  const int16_t format = modMainStart::ExtractImageFormat;
  // A number outside the list falls back to 0, "Original". The selection has to be made before
  // UpdateQualityEnabled, which reads it.
  cmbFormatoImagenes.SetListIndex(format >= 0 && format < kFormats ? format : 0);
  UpdateQualityEnabled();
  // Anything but 0 or 1 in the slot, an unset one included, selects the third quality.
  cmbCalidadGuardado.SetListIndex(cfg::Is(cfg::kSaveQualitySlot, 0) ? 0 : cfg::Is(cfg::kSaveQualitySlot, 1) ? 1 : 2);
}

// Sets all four buttons itself, so exactly one is on: option 3 turns on Option3 and the two range
// boxes and turns off the rest. The number must be 1 to 4, since another would leave no button
// chosen; Form_Load checks it before calling.
void frmExtract::ChooseOption(int option) {
  m_iOpcion = option;
  txtDesde.SetEnabled(option == 3);
  txtHasta.SetEnabled(option == 3);
  txtCustom.SetEnabled(option == 4);
  tk::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4};
  for (int i = 0; i < 4; ++i) options[i]->SetValue(i + 1 == option);
}

void frmExtract::Option1_Click() {
  ChooseOption(1);
}
void frmExtract::Option2_Click() {
  ChooseOption(2);
}
void frmExtract::Option3_Click() {
  ChooseOption(3);
}
void frmExtract::Option4_Click() {
  ChooseOption(4);
}

void frmExtract::Option7_Click() {
  EnableNameBox(txtNamePrefix, Option7.Value() == tk::vbChecked);
}

void frmExtract::Option8_Click() {
  EnableNameBox(txtNameSuffix, Option8.Value() == tk::vbChecked);
}

void frmExtract::UpdateQualityEnabled() {
  // Quality counts when the picture is written anew, in another format or with the improvement
  // applied. "Original" without improvement switches it off, and so does an empty selection (-1).
  // OK stores the quality only while this box is on.
  const bool on = cmbFormatoImagenes.ListIndex() > 0 || chkExtractMejora.Value() == tk::vbChecked;
  lblCalidadguardado.SetEnabled(on);
  cmbCalidadGuardado.SetEnabled(on);
}

void frmExtract::chkExtractMejora_Click() {
  UpdateQualityEnabled();
}

void frmExtract::cmbFormatoImagenes_Click() {
  UpdateQualityEnabled();
}

void frmExtract::Command1_Click() {
  // The picker gets the text now in the box. An empty answer means no folder was chosen, and
  // everything stays as it was.
  const std::string folder =
      modBrowseFolder::BrowseForFolder(false, *this, AppLanguage.GetString("FRM1_MENU_EXTRACTTOFOLDER"), Text1.Text());
  if (folder.empty()) return;
  Text1.SetText(folder);
  modMainStart::ExtractDestFolder = folder;
}

// Corrects the text instead of setting Cancel, so the focus can always leave the box. Nothing, 0
// or a text that is no number becomes 1; with 9 in the other box, 12 becomes 9. If the other box
// holds no number, there is nothing to compare with and the value stays.
void frmExtract::txtDesde_Validate(bool& /*Cancel*/) {
  const std::optional<int32_t> from = NumberIn(txtDesde);
  if (!from || *from <= 0) {
    txtDesde.SetText("1");
  } else if (const std::optional<int32_t> to = NumberIn(txtHasta); to && *to < *from) {
    txtDesde.SetText(txtHasta.Text());
  }
}

// The counterpart for the end of the range, which also knows the number of pages. With 20 pages
// and a start of 5, 30 or an empty box becomes 20, and 3 becomes 5.
void frmExtract::txtHasta_Validate(bool& /*Cancel*/) {
  const std::optional<int32_t> to = NumberIn(txtHasta);
  if (!to || *to > PageCount()) {
    txtHasta.SetText(std::to_string(PageCount()));
  } else if (const std::optional<int32_t> from = NumberIn(txtDesde); from && *from > *to) {
    txtHasta.SetText(txtDesde.Text());
  }
}

void frmExtract::Form_KeyDown(int& KeyCode, int Shift) {
  // Ctrl+Enter accepts from every control, the page boxes included, where Enter alone does not.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmExtract::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter) {
    // Enter in the page boxes ends the typing only; on Cancel it presses Cancel.
    if (m_bDesdeFocus || m_bHastaFocus || m_bCustomFocus || m_bCancelarFocus) return;
    // The key is cleared before the handler runs, so the focused control does not act on it as
    // well. Enter in the prefix or suffix box gets here too, as those have no focus flag.
    KeyAscii = 0;
    cmdAceptar_Click();
  } else if (KeyAscii == tk::vk::kEscape) {
    KeyAscii = 0;
    cmdCancelar_Click();
  }
}

void frmExtract::cmdCancelar_Click() {
  tk::Unload(*this);
}
