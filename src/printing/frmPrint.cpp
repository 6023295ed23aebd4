/*
 * Runs the print dialog: it fills the controls, keeps them consistent while the user changes them
 * and turns them into a print job. The constructor lays out and wires the form; each load then
 * restores the saved choices or sets first-use ones before previews are let through. Handlers that
 * correct or switch controls do so under a RefreshHold and afterwards ask RefreshPrintPreview for
 * a new picture. OK checks the focused box, selects the printer and stores the job before
 * unloading, and unloading saves the choices, for Cancel too.
 */
#include "printing/frmPrint.h"

#include <exception>
#include <initializer_list>

#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/printing/Printer.h"
#include "platform/toolkit/KeyCodes.h"
#include "printing/PrintDialogRules.h"
#include "printing/modPrint.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"
#include "ui/modToFlat.h"
#include "viewer/PageWindow.h"

namespace {

constexpr double kPrintClientWidth = 9600, kPrintClientHeight = 6060;
constexpr int kNextPageIcon = 1, kPreviousPageIcon = 2;

int TickStateOf(bool on) {
  return on ? tk::vbChecked : tk::vbUnchecked;
}

// A box in a state other than vbChecked counts as not ticked; the centring box is read the other
// way round, as on unless it is vbUnchecked.
bool IsTicked(const tk::CheckBox& box) {
  return box.Value() == tk::vbChecked;
}

int32_t PrintablePageCount() {
  return modMainStart::FileList().ListCount();
}

}  // namespace

// Events are wired last, so the handlers below do not run while the design values are being set.
frmPrint::frmPrint() : Form("frmPrint") {
  ui::SetFixedDialogStyle(*this);
  SetShowInTaskbar(false);
  PlaceControls();
  SetDesignValues();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmPrint::PlaceControls() {
  // The constants are the inner size, so the window's own frame is added. The controls reach 5520
  // + 3945 = 9465 across and 5520 + 410 = 5930 down, which fits inside 9600 x 6060.
  SetWidth(kPrintClientWidth + FrameWidth());
  SetHeight(kPrintClientHeight + FrameHeight());
  lblImpresora.Move(120, 135, 1000, 255);
  cmbImpresoras.Move(1140, 90, 2940, 315);
  cmdConfigurar.Move(4200, 75, 1200, 345);

  Frame21.Move(120, 540, 5280, 3060);
  // Positions of controls in a frame count from the frame's corner, which is why the first control
  // of Frame21, Frame22 and Frame3 has the same 150, 240.
  Option1.Move(150, 240, 4980, 255);
  Option2.Move(150, 540, 4980, 255);
  Option3.Move(150, 840, 1560, 255);
  lblDesde.Move(1740, 870, 420, 255);
  txtDesde.Move(2190, 825, 600, 285);
  lblHasta.Move(2880, 870, 300, 255);
  txtHasta.Move(3210, 825, 600, 285);
  Option4.Move(150, 1170, 4980, 255);
  txtInputPages.Move(420, 1470, 4710, 285);
  chkUseDouble.Move(150, 1860, 4980, 255);
  chkSoloImpares.Move(150, 2160, 2400, 255);
  chkSoloPares.Move(2640, 2160, 2400, 255);
  lblNumeroCopias.Move(150, 2610, 2100, 255);
  cmdMenos.Move(2310, 2535, 375, 375);
  txtNumeroCopias.Move(2745, 2580, 600, 285);
  cmdMas.Move(3405, 2535, 375, 375);

  Frame22.Move(120, 3720, 2940, 1140);
  OptionVertical.Move(150, 240, 2640, 255);
  OptionHorizontal.Move(150, 510, 2640, 255);
  chkCentrar.Move(150, 780, 2640, 255);

  Frame3.Move(3180, 3720, 2220, 1140);
  lblZoom.Move(150, 240, 1920, 255);
  cmdZoomMenos.Move(150, 600, 375, 375);
  txtZoom.Move(585, 645, 1050, 285);
  cmdZoomMas.Move(1695, 600, 375, 375);

  frmMarco.Move(5520, 347, 3945, 5145);
  cmdAnt.Move(6600, 5520, 425, 410);
  txtPagina.Move(7065, 5580, 855, 280);
  cmdSig.Move(7980, 5520, 425, 410);

  cmdAceptar.Move(1380, 5520, 1200, 375);
  cmdCancelar.Move(2760, 5520, 1200, 375);
}

void frmPrint::SetDesignValues() {
  cmbImpresoras.SetStyle(tk::vbComboDropdownList);
  for (tk::Frame* frame : {&Frame21, &Frame22, &Frame3}) frame->SetCaption("");
  for (tk::TextBox* box : {&txtDesde, &txtHasta, &txtNumeroCopias, &txtZoom, &txtPagina})
    box->SetAlignment(tk::vbCenter);
  txtDesde.SetMaxLength(4);
  txtHasta.SetMaxLength(4);
  // SetFirstUseChoices leaves this box and the centring tick alone, so the values given here are
  // what a first use shows.
  txtInputPages.SetText("1,3");
  cmdMenos.SetCaption("-");
  cmdMas.SetCaption("+");
  // Two characters hold the stepper's top of 99 copies, and the zoom box's three hold 999, the
  // highest its stepper reaches (994 + 5).
  txtNumeroCopias.SetMaxLength(2);
  txtNumeroCopias.SetText("1");
  OptionVertical.SetValue(true);
  chkCentrar.SetValue(tk::vbChecked);
  cmdZoomMenos.SetCaption("-");
  cmdZoomMas.SetCaption("+");
  txtZoom.SetMaxLength(3);
  txtZoom.SetText("100");

  frmMarco.SetCaption("");
  frmMarco.SetBorderStyle(0);
  // No border: the sheet shown is the paper, edge to edge, at the preview's scale. It only shows.
  pctHoja.SetBorderStyle(0);
  pctHoja.SetTabStop(false);
  pctHoja.SetBackColor(tk::vbWindowBackground);
  pctHoja.SetVisible(false);
  Imagen.SetScaleMode(tk::vbPixels);
  Imagen.SetAutoRedraw(true);
  Imagen.SetBorderStyle(0);
  Imagen.SetTabStop(false);
  Imagen.SetVisible(false);
  cmdSig.SetStyle(tk::vbButtonGraphical);
  cmdSig.SetPicture(LookPictures::DrawToolbarIcon(kNextPageIcon, false));
  cmdAnt.SetStyle(tk::vbButtonGraphical);
  cmdAnt.SetPicture(LookPictures::DrawToolbarIcon(kPreviousPageIcon, false));
  txtPagina.SetLocked(true);
  txtPagina.SetBackColor(tk::vbButtonFace);
}

void frmPrint::WireEvents() {
  Load = [this] { Form_Load(); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  // The mode is captured by value, so each option's handler keeps its own number after the loop
  // variable has moved on.
  for (int16_t mode = kOnScreen; mode <= kTypedList; ++mode)
    RangeOption(mode).Click = [this, mode] { RangeOption_Click(mode); };
  chkSoloImpares.Click = [this] { FilterBox_Click(chkSoloImpares, chkSoloPares); };
  chkSoloPares.Click = [this] { FilterBox_Click(chkSoloPares, chkSoloImpares); };
  // The list type is spelled out because check boxes and option buttons have different pointer
  // types, from which no common element type could be deduced. These controls need no correction,
  // so a click goes straight to the preview.
  for (tk::Control* change :
       std::initializer_list<tk::Control*>{&chkCentrar, &chkUseDouble, &OptionHorizontal, &OptionVertical})
    change->Click = [this] { RefreshPrintPreview(true); };
  for (tk::TextBox* box : {&txtDesde, &txtHasta, &txtNumeroCopias, &txtZoom})
    box->KeyPress = [this](int& KeyAscii) { TextBox_KeyPress(KeyAscii, false); };
  txtInputPages.KeyPress = [this](int& KeyAscii) { TextBox_KeyPress(KeyAscii, true); };
  txtDesde.Validate = [this](bool& Cancel) { txtDesde_Validate(Cancel); };
  txtHasta.Validate = [this](bool& Cancel) { txtHasta_Validate(Cancel); };
  // The typed list is not corrected on leaving the box; StorePrintJob refuses one that yields no
  // page.
  txtInputPages.Validate = [this](bool&) { RefreshPrintPreview(true); };
  txtNumeroCopias.Validate = [this](bool& Cancel) { txtNumeroCopias_Validate(Cancel); };
  txtZoom.Validate = [this](bool& Cancel) { txtZoom_Validate(Cancel); };
  cmbImpresoras.Validate = [this](bool& Cancel) { cmbImpresoras_Validate(Cancel); };
  cmdMas.Click = [this] { StepCopies(true); };
  cmdMenos.Click = [this] { StepCopies(false); };
  cmdZoomMas.Click = [this] { StepZoom(true); };
  cmdZoomMenos.Click = [this] { StepZoom(false); };
  cmdConfigurar.Click = [this] { cmdConfigurar_Click(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  cmdAnt.Click = [this] { cmdAnt_Click(); };
  cmdSig.Click = [this] { cmdSig_Click(); };
  txtPagina.GotFocus = [this] { txtPagina_GotFocus(); };
}

// Sets captions and fonts and leaves the choices alone, so it can run again while the dialog is in
// use; Form_Load also calls it at each load.
void frmPrint::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMIMPRIMIR_TITLE"));
  lblImpresora.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_PRINTER"));
  cmdConfigurar.SetCaption(AppLanguage.GetString("FRM1_MENU_MENUCONFIG"));
  Option1.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_PRINTCURRENTIMAGE"));
  Option2.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_PRINTALL"));
  Option3.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_PRINTRANGE"));
  lblDesde.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_FROM"));
  lblHasta.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_TO"));
  Option4.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_PRINTINPUTPAGES"));
  chkUseDouble.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_DOUBLEPAGECONFIG"));
  chkSoloImpares.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_SOLOIMPARES"));
  chkSoloPares.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_SOLOPARES"));
  lblNumeroCopias.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_COPIES"));
  OptionHorizontal.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_LANDSCAPE"));
  OptionVertical.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_VERTICAL"));
  chkCentrar.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_CENTER"));
  lblZoom.SetCaption(AppLanguage.GetString("FRMIMPRIMIR_ZOOM"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

// A failure shows its reason and leaves the dialog as far as it got, the preview off.
void frmPrint::Form_Load() {
  // Filling the controls can set off their handlers, which ask for previews of a half-filled
  // dialog. Both flags stay down until everything is in place, and the return after a failure
  // leaves them down.
  m_bFormLoaded = m_bRefreshAllowed = false;
  try {
    modToFlat::ToFlat(Controls(), 1, hWnd());
    Uploadlanguage();
    SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
    m_iPreviewPage = 0;
    m_viewPlan.reset();  // the view may have paired its pages anew since
    LoadChoices();
    const bool doubleView = viewer::CurrentViewSettings().doublePage;
    chkUseDouble.SetEnabled(doubleView);
    // This has to follow LoadChoices, which may have ticked the box: SetFirstUseChoices does so
    // whatever the view is.
    if (!doubleView) chkUseDouble.SetValue(tk::vbUnchecked);
    SizeArrows();
  } catch (const std::exception& error) {
    modVisualFunctions::ShowWarning(error.what());
    return;
  }
  m_bFormLoaded = m_bRefreshAllowed = true;
  RefreshPrintPreview(true);
}

void frmPrint::LoadChoices() {
  cmbImpresoras.Clear();
  for (const std::string& name : platform::printing::CurrentPrinter().PrinterNames()) cmbImpresoras.AddItem(name);
  // The state starts from what the controls show and carries the printer names with it, so the
  // combo box must be filled before this line. Where nothing is restored, the first-use choices
  // are set instead.
  modPrint::PrintDialogState choices = ChoicesShown();
  if (modPrint::RestorePrintSettings(choices, PrintablePageCount()))
    ShowChoices(choices);
  else
    SetFirstUseChoices();
}

void frmPrint::SetFirstUseChoices() {
  chkUseDouble.SetValue(tk::vbChecked);
  if (cmbImpresoras.ListCount() > 0) {
    // The first printer is the fallback; it stays selected when the current printer's name is not
    // in the list.
    cmbImpresoras.SetListIndex(0);
    const std::string current = platform::printing::CurrentPrinter().DeviceName();
    for (int i = 0; i < cmbImpresoras.ListCount(); ++i) {
      if (cmbImpresoras.List(i) == current) {
        cmbImpresoras.SetListIndex(i);
        break;
      }
    }
  }
  // The flag read here is the one StoreAllPagesChoice writes when the dialog is closed with OK or
  // Cancel.
  SelectRangeOption(cfg::Flag(cfg::kPrintAllPagesSlot) ? kAllPages : kOnScreen);
  txtZoom.SetText("100");
  OptionVertical.SetValue(true);
  txtDesde.SetText("1");
  txtHasta.SetText(std::to_string(PrintablePageCount()));
  txtNumeroCopias.SetText("1");
}

modPrint::PrintDialogState frmPrint::ChoicesShown() {
  modPrint::PrintDialogState shown;
  for (int i = 0; i < cmbImpresoras.ListCount(); ++i) shown.printers.push_back(cmbImpresoras.List(i));
  shown.printerIndex = cmbImpresoras.ListIndex();
  shown.printer = cmbImpresoras.Text();
  // The loop ends at the first option that is on. With none on, the mode stays 0, which
  // ShowChoices passes over as out of range.
  for (int16_t mode = kOnScreen; mode <= kTypedList && shown.rangeMode == 0; ++mode)
    if (RangeOption(mode).Value()) shown.rangeMode = mode;
  shown.landscape = OptionHorizontal.Value();
  shown.centre = chkCentrar.Value() != tk::vbUnchecked;
  shown.zoom = txtZoom.Text();
  // The enabled state travels with the tick because Form_Load clears the tick when the view shows
  // single pages; an empty box is then not the user's choice.
  shown.useDoubleEnabled = chkUseDouble.Enabled();
  shown.useDouble = IsTicked(chkUseDouble);
  shown.from = txtDesde.Text();
  shown.to = txtHasta.Text();
  shown.copies = txtNumeroCopias.Text();
  shown.oddOnly = IsTicked(chkSoloImpares);
  shown.evenOnly = IsTicked(chkSoloPares);
  shown.pageList = txtInputPages.Text();
  return shown;
}

void frmPrint::ShowChoices(const modPrint::PrintDialogState& choices) {
  if (!choices.printers.empty()) cmbImpresoras.SetListIndex(choices.printerIndex);
  // The range comes before the filter ticks: its handler clears them for modes without filters,
  // and would wipe ticks set earlier.
  if (choices.rangeMode >= kOnScreen && choices.rangeMode <= kTypedList) SelectRangeOption(choices.rangeMode);
  (choices.landscape ? OptionHorizontal : OptionVertical).SetValue(true);
  chkCentrar.SetValue(TickStateOf(choices.centre));
  txtZoom.SetText(choices.zoom);
  chkUseDouble.SetValue(TickStateOf(choices.useDouble));
  txtDesde.SetText(choices.from);
  txtHasta.SetText(choices.to);
  txtNumeroCopias.SetText(choices.copies);
  chkSoloImpares.SetValue(TickStateOf(choices.oddOnly));
  chkSoloPares.SetValue(TickStateOf(choices.evenOnly));
  txtInputPages.SetText(choices.pageList);
}

// OK and Cancel both unload the form, so the choices are kept even when nothing is printed.
void frmPrint::Form_Unload(int& /*Cancel*/) {
  modPrint::SavePrintSettings(ChoicesShown());
}

void frmPrint::Form_KeyDown(int& KeyCode, int Shift) {
  // The comparison is exact, so Ctrl+Shift+Enter does not print.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmPrint::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEscape) cmdCancelar_Click();
}

// A value outside the named modes falls to the typed list's option, so callers check the range of
// a restored mode first, as ShowChoices does.
tk::OptionButton& frmPrint::RangeOption(int16_t mode) {
  switch (mode) {
    case kOnScreen:
      return Option1;
    case kAllPages:
      return Option2;
    case kFromTo:
      return Option3;
    default:
      return Option4;
  }
}

// Moves the whole dialog to one range mode: the option buttons, the boxes that belong to the mode,
// the filters and the pairing. The inner block ends the hold before the refresh at the end, so the
// many changes lead to one preview.
void frmPrint::RangeOption_Click(int16_t mode) {
  {
    RefreshHold hold(*this);
    m_iRangeMode = mode;
    for (int16_t other = kOnScreen; other <= kTypedList; ++other) RangeOption(other).SetValue(other == mode);
    // Odd and even count positions of a range; the page on screen and a typed list have none.
    const bool filters = mode == kAllPages || mode == kFromTo;
    for (tk::CheckBox* box : {&chkSoloImpares, &chkSoloPares}) {
      // Clearing before disabling matters for the typed list: StorePrintJob still reads the filter
      // boxes in that mode and relies on finding them off.
      if (!filters) box->SetValue(tk::vbUnchecked);
      box->SetEnabled(filters);
    }
    txtDesde.SetEnabled(mode == kFromTo);
    txtHasta.SetEnabled(mode == kFromTo);
    txtInputPages.SetEnabled(mode == kTypedList);
  }
  // A typed list pairs its own entries.
  modPrint::PrintPairingMode = mode == kTypedList ? "0" : modMainStart::AppConfig.Slot(cfg::kPairingSlot);
  RefreshPrintPreview(false);
}

// The mode's handler has to run in both cases. Switching an option on raises its Click, but one
// that is already on would raise none, and the enabled boxes and the pairing mode would be left
// from before; the handler is then called directly.
void frmPrint::SelectRangeOption(int16_t mode) {
  tk::OptionButton& option = RangeOption(mode);
  if (option.Value())
    RangeOption_Click(mode);
  else
    option.SetValue(true);
}

// Odd-only and even-only exclude each other, but both may be off. The other box is cleared only
// when this one was ticked, so a Click raised by the clearing changes nothing further.
void frmPrint::FilterBox_Click(tk::CheckBox& box, tk::CheckBox& other) {
  {
    RefreshHold hold(*this);
    if (IsTicked(box)) other.SetValue(tk::vbUnchecked);
  }
  RefreshPrintPreview(false);
}

void frmPrint::TextBox_KeyPress(int& KeyAscii, bool pageList) {
  // Setting the code to 0 through the reference drops the key. This covers single keystrokes; the
  // Validate handlers check the finished text.
  if (!modPrint::KeyAllowed(KeyAscii, pageList)) KeyAscii = 0;
}

// Cancel stays untouched here and in the other Validate handlers: a bad value is replaced and the
// focus may leave. With "8" here and "5" as the last page, this box becomes "5" and the other
// keeps its text.
void frmPrint::txtDesde_Validate(bool& /*Cancel*/) {
  {
    RefreshHold hold(*this);
    txtDesde.SetText(modPrint::ValidFrom(txtDesde.Text(), txtHasta.Text()));
  }
  RefreshPrintPreview(false);
}

void frmPrint::txtHasta_Validate(bool& /*Cancel*/) {
  {
    RefreshHold hold(*this);
    txtHasta.SetText(modPrint::ValidTo(txtHasta.Text(), txtDesde.Text(), PrintablePageCount()));
  }
  RefreshPrintPreview(false);
}

// The number of copies does not alter the sheet shown, so neither this handler nor StepCopies asks
// for a preview.
void frmPrint::txtNumeroCopias_Validate(bool& /*Cancel*/) {
  txtNumeroCopias.SetText(modPrint::ValidCopies(txtNumeroCopias.Text()));
}

void frmPrint::txtZoom_Validate(bool& /*Cancel*/) {
  {
    RefreshHold hold(*this);
    txtZoom.SetText(modPrint::ValidZoom(txtZoom.Text()));
  }
  RefreshPrintPreview(true);
}

void frmPrint::cmbImpresoras_Validate(bool& /*Cancel*/) {
  SelectPrinterOfList();
}

// The text is rewritten only when the number moves. An empty box counts as 0, so "+" gives "1" and
// "-" leaves it empty; at 99 "+" does nothing.
void frmPrint::StepCopies(bool up) {
  const int32_t copies = modPrint::BoxNumber(txtNumeroCopias.Text());
  const int32_t stepped = modPrint::StepCopies(copies, up);
  if (stepped != copies) txtNumeroCopias.SetText(std::to_string(stepped));
}

// Steps from the number in the box, not from a stored zoom: "100" goes to "105" or "95". The hold
// covers the change of text, and the preview is asked for once it has ended.
void frmPrint::StepZoom(bool up) {
  {
    RefreshHold hold(*this);
    const int32_t zoom = modPrint::BoxNumber(txtZoom.Text());
    const int32_t stepped = modPrint::StepZoom(zoom, up);
    if (stepped != zoom) txtZoom.SetText(std::to_string(stepped));
  }
  RefreshPrintPreview(true);
}

// The system's print service has no driver dialogs: the printer's own settings (paper size and
// source) stand in for them.
void frmPrint::cmdConfigurar_Click() {
  try {
    // Selecting first makes the settings belong to the printer in the list, even if the combo box
    // has not been validated yet. The preview follows because the paper may have changed; a
    // failure is shown and the dialog stays open.
    SelectPrinterOfList();
    platform::printing::CurrentPrinter().ShowPrinterSettings(this);
    RefreshPrintPreview(true);
  } catch (const std::exception& error) {
    modMainStart::ShowGuardedBox(error.what(), tk::vbCritical);
  }
}

void frmPrint::SelectPrinterOfList() {
  const std::string name = cmbImpresoras.Text();
  // With no printer in the list the text is empty, and the current printer is left as it is.
  if (!name.empty()) platform::printing::CurrentPrinter().SelectPrinter(name);
}

void frmPrint::StoreAllPagesChoice() {
  cfg::SetFlag(cfg::kPrintAllPagesSlot, Option2.Value());
}

// Ctrl+Enter leaves the focus where it is, so the box there is checked first: the job gets only
// values the boxes guarantee.
void frmPrint::ValidateFocusedBox() {
  // The handlers need a Cancel argument, but none of them sets it, so the value is not looked at
  // afterwards. The typed list is missing from the chain because StorePrintJob parses it itself.
  bool cancel = false;
  const tk::Control* focused = ActiveControl();
  if (focused == &txtDesde)
    txtDesde_Validate(cancel);
  else if (focused == &txtHasta)
    txtHasta_Validate(cancel);
  else if (focused == &txtNumeroCopias)
    txtNumeroCopias_Validate(cancel);
  else if (focused == &txtZoom)
    txtZoom_Validate(cancel);
}

// The order matters: the focused box is corrected before the job reads it, and the printer is
// selected before the job is stored. A refused job leaves the dialog open, though the printer and
// the all-pages flag have been set by then.
void frmPrint::cmdAceptar_Click() {
  ValidateFocusedBox();
  SelectPrinterOfList();
  StoreAllPagesChoice();
  if (StorePrintJob()) tk::Unload(*this);
}

void frmPrint::cmdCancelar_Click() {
  StoreAllPagesChoice();
  tk::Unload(*this);
}

void frmPrint::ShowPageNotValid() {
  modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_PAGENOTVALID"), tk::vbInformation,
                               AppLanguage.GetString("Error"));
}

// False when a typed list holds no page: the dialog stays open.
bool frmPrint::StorePrintJob() {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::ListBox* pages = &resources.ListFilesToLoad;
  // These starting values are the all-pages job, which is why that mode needs no case of its own
  // and goes through the default.
  int32_t from = 1, to = PrintablePageCount();
  bool filters = true;
  switch (m_iRangeMode) {
    case kOnScreen:
      from = modMainStart::CurrentPage[0];
      // The second entry is below 1 when one page is on screen; the range is then that single
      // page, from and to being equal.
      to = modMainStart::CurrentPage[1] >= 1 ? modMainStart::CurrentPage[1] : from;
      filters = false;
      break;
    case kFromTo:
      from = modPrint::BoxNumber(txtDesde.Text());
      to = modPrint::BoxNumber(txtHasta.Text());
      break;
    case kTypedList:
      ui::ParsePageList(txtInputPages.Text(), m_aiListPages);
      // The count is tested right after parsing, before the job is touched, so a refusal leaves
      // the job stored earlier as it was.
      if (resources.CustomFileSource.ListCount() == 0) {
        ShowPageNotValid();
        return false;
      }
      pages = &resources.CustomFileSource;
      // With a typed list the job counts positions in CustomFileSource, not page numbers: a list
      // of three entries runs from 1 to 3 whichever pages they are.
      to = resources.CustomFileSource.ListCount();
      break;
    default:
      break;
  }
  // ToInt16 clamps where a plain cast would wrap: 40000 pages become 32767, not a negative number.
  // The even-only flag goes before the odd-only one, and the filters variable keeps both off for
  // the pages on screen.
  modProcessProgress::SetPrintJob(
      *pages, modPrint::ToInt16(from), modPrint::ToInt16(to),
      modPrint::ToInt16(modPrint::BoxNumber(txtNumeroCopias.Text())), OptionVertical.Value(),
      chkCentrar.Value() != tk::vbUnchecked, modPrint::ToInt16(modPrint::BoxNumber(txtZoom.Text())),
      filters && IsTicked(chkSoloPares), filters && IsTicked(chkSoloImpares), IsTicked(chkUseDouble));
  return true;
}
