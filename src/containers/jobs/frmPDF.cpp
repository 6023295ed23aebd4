// The PDF window itself: its controls, loading and closing, the option, browse and Cancel
// buttons, the keys, the links and the language texts. The run is in frmPDFConversion.cpp.
#include "containers/jobs/frmPDF.h"

#include <initializer_list>
#include <string>

#include "containers/ArchiveHooks.h"
#include "containers/jobs/PdfConversionRules.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modWeb.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "language/MakerSite.h"
#include "platform/Folders.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

namespace rules = PdfConversionRules;

// Starting through a short timer lets the handler that asked for the run return before the
// conversion loop begins.
constexpr int kStartTimerMs = 10;
constexpr int kProgressTickMs = 1000;
constexpr const char* kCrLf = "\r\n";

// The project's own pages for the tools.
const std::string kToolsPage = "https://" PELMORAD_MAKER_HOST "/toolslinks";
const std::string kToolsPageSpanish = "https://" PELMORAD_MAKER_HOST "/es/toolslinks";
const std::string kPopplerPage = "https://" PELMORAD_MAKER_HOST "/toolslinks#poppler";
const std::string kPdftohtmlPage = "https://" PELMORAD_MAKER_HOST "/toolslinks#pdftohtml";

constexpr const char* kMethodLabel = "Select method (First best compatibility but slower):";
constexpr const char* kMethodLabelSpanish =
    "Selecciona m\u00E9todo (El primero tiene mayor compatibilidad pero es m\u00E1s lento):";

// The path boxes keep this font when the common font is applied.
tk::FontSpec PathBoxFont() {
  return ui::MakeFont("Small Fonts", 6);
}

tk::FontSpec LinkFont() {
  tk::FontSpec font = ui::MakeFont("MS Sans Serif", 8.25);
  font.Underline = true;
  return font;
}

}  // namespace

frmPDF::frmPDF() : Form("frmPDF") {
  ui::SetFixedDialogStyle(*this);
  SetCaption("*.pdf");
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmPDF::ShowOverMainWindow() {
  tk::FormOf<frmPDF>().Show(tk::vbModal, containers::CurrentArchiveHooks().MainWindow());
}

void frmPDF::PlaceControls() {
  SetWidth(7080 + FrameWidth());
  SetHeight(7455 + FrameHeight());
  Frame2.Move(113, 0, 6855, 1585);
  Label2.Move(120, 150, 6615, 255);
  Label2.SetCaption(kMethodLabel);
  // Rows from the top: PDFToCairo, Complex PDFtoHTML, PDFtoHTML.
  struct Row {
    int method;
    double top;
    tk::TextBox* path;
  };
  // The control arrays are indexed by method number, while the rows follow their own order on
  // screen, so each row names its method.
  for (const Row& row : {Row{rules::kPdfToCairo, 453, &Text2}, Row{rules::kComplexPdfToHtml, 813, &Text1},
                         Row{rules::kPdfToHtml, 1173, &txtPDFTOHTMLPATH}}) {
    Option1[row.method].Move(120, row.top, 1255, 375);
    Option1[row.method].SetCaption("");
    // The button and the path box are placed relative to the row's top: for the PDFToCairo row at
    // 453, the button is at 480 and the box at 498.
    Command1[row.method].Move(row.method == rules::kPdfToHtml ? 490 : 480, row.top + 27, 2040, 320);
    Command1[row.method].SetCaption(rules::MethodName(row.method));
    row.path->Move(2560, row.top + 45, 4160, 285);
    // The paths are for display only; another tool is chosen with the row's button.
    row.path->SetLocked(true);
    row.path->SetBackColor(tk::vbButtonFace);
    row.path->SetFont(PathBoxFont());
  }
  lblProgreso.Move(120, 1620, 6855, 255);
  lblProgreso.SetFont(ui::MakeFont("MS Sans Serif", 8.25, true));
  lblProgreso.SetVisible(false);
  txtOutput.Move(113, 1860, 6855, 2265);
  txtOutput.SetMultiLine(true);
  txtOutput.SetScrollBars(tk::vbBoth);
  txtOutput.SetLocked(true);
  txtOutput.SetBackColor(tk::vbButtonFace);
  Frame1.Move(113, 4140, 6855, 2355);
  lblInfo.Move(120, 150, 6660, 1635);
  lblInfo.SetAlignment(tk::vbCenter);
  lblInfo.SetWordWrap(true);
  const tk::CursorRef hand = tk::MakeCursor("link", tk::CursorShape::OpenHand);
  struct Link {
    tk::Label* label;
    double top;
    std::string caption;
    bool visible;
  };
  for (const Link& link : {Link{&Label3, 1950, kToolsPage + " (Tools Download Links)", true},
                           Link{&Label1, 960, kPopplerPage + " (Download Poppler - PdfToCairo)", false},
                           Link{&Labelpdftohtml, 1320, kPdftohtmlPage + " (Download pdftohtml)", false}}) {
    link.label->Move(0, link.top, 6780, 210);
    // Escaped so that an ampersand in the caption is shown as a character and does not mark an
    // access key.
    link.label->SetCaption(tk::EscapeAccessKeys(link.caption));
    link.label->SetAlignment(tk::vbCenter);
    link.label->SetForeColor(0xFF0000);  // blue
    link.label->SetFont(LinkFont());
    link.label->SetBackStyle(0);
    link.label->SetMouseIcon(hand);
    link.label->SetMousePointer(tk::vbCustom);
    link.label->SetVisible(link.visible);
  }
  chkPlayFinish.Move(120, 6560, 6735, 375);
  cmdCancelar.Move(2970, 7000, 1140, 340);
  FileSourceAux.SetPattern(rules::kImagePatterns);
  FileSourceAuxhtml.SetPattern(rules::kHtmlPatterns);
  // Both lists stay out of sight: they are there to list files matching the image and HTML
  // patterns, not for the user.
  for (tk::FileListBox* list : {&FileSourceAux, &FileSourceAuxhtml}) list->SetVisible(false);
  Timer1.SetInterval(kProgressTickMs);
  Timer1.SetEnabled(false);
  Timer2.SetInterval(kStartTimerMs);
  // The start timer is armed by the first activation and later by the option and browse buttons.
  Timer2.SetEnabled(false);
}

void frmPDF::WireEvents() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int&) { Form_Unload(); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Option1.Wire([this](tk::OptionButton& option, int index) { option.Click = [this, index] { Option1_Click(index); }; });
  Command1.Wire(
      [this](tk::CommandButton& button, int index) { button.Click = [this, index] { Command1_Click(index); }; });
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  chkPlayFinish.Click = [this] { chkPlayFinish_Click(); };
  Label3.Click = [this] { Label3_Click(); };
  Label1.Click = [this] { Label1_Click(); };
  Labelpdftohtml.Click = [this] { Labelpdftohtml_Click(); };
  Timer1.Timer = [this] { Timer1_Timer(); };
  Timer2.Timer = [this] { Timer2_Timer(); };
}

void frmPDF::Uploadlanguage() {
  // This label has only two built-in texts: Spanish, and English for every other language.
  Label2.SetCaption(AppLanguage.GetLanguageSelected() == language::kSpanish ? kMethodLabelSpanish : kMethodLabel);
  lblInfo.SetCaption(AppLanguage.GetString("FRMPDF_LABELPDFTOHTMLINFO"));
  cmdCancelar.SetCaption(AppLanguage.GetString("CANCEL"));
  chkPlayFinish.SetCaption(AppLanguage.GetString("FRMVIDEO_PLAYWHENFINISH"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  // The common fonts have just replaced the small one that the path boxes use, so it is set again.
  for (tk::TextBox* path : {&Text2, &Text1, &txtPDFTOHTMLPATH}) path->SetFont(PathBoxFont());
}

void frmPDF::Form_Load() {
  chkPlayFinish.SetVisible(modMainStart::PdfToOpen == 1);
  // Clearing activated before the saved method is selected below matters: Option1_Click ignores
  // clicks until the first activation, so loading neither saves the setting again nor starts a
  // run.
  conversion_done = activated = running = false;
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  core::OpenerHooks& opener = core::CurrentOpenerHooks();
  if (opener.IsAutoShowChecked()) opener.menuAutoShow_Click();
  ConfigStore& config = modMainStart::AppConfig;
  // A saved value that matches no method selects nothing here; SelectedMethod then falls back to
  // PDFToCairo.
  for (const int method : {rules::kPdfToHtml, rules::kComplexPdfToHtml, rules::kPdfToCairo})
    if (cfg::Is(cfg::kPdfMethodSlot, method)) Option1[method].SetValue(true);
  SetCaption(modManageFiles::GetFileName(modMainStart::SourceDocumentPath));
  // This is a reference into the configuration, so the assignment below changes the setting
  // itself.
  std::string& cairo = config.Slot(rules::kToolSlots[rules::kPdfToCairo]);
  // A saved path that exists is kept. Otherwise the copy found from the program's folder takes its
  // place, and if there is none the old text stays.
  if (!modManageFiles::PathExists(cairo)) {
    const std::string own = rules::ProgramFolderCairo(platform::ProgramFolder());
    if (!own.empty()) cairo = own;
  }
  // Must follow the replacement above, or the box would show the old PDFToCairo path.
  ShowToolPaths();
  chkPlayFinish.SetValue(cfg::Flag(config, cfg::kPdfWhenDoneSlot) ? tk::vbChecked : tk::vbUnchecked);
}

void frmPDF::Form_Activate() {
  // A window can be activated many times, and only the first time after loading may start the
  // conversion.
  if (activated) return;
  activated = true;
  Timer2.SetEnabled(true);
}

// The window has no close box, but the desktop may still ask it to close: that is Cancel while
// Cancel can be pressed, and nothing otherwise; a run loop never loses its window.
void frmPDF::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // The form's own tk::Unload calls are let through; the tests below are for requests from
  // outside.
  if (UnloadMode == tk::vbFormCode) return;
  // The unload is refused because the loop still uses this window. While it is active,
  // cmdCancelar_Click only records the request, and the loop has to end first.
  if (loop_active) {
    Cancel = 1;
    if (cmdCancelar.Enabled()) cmdCancelar_Click();
  } else if (!cmdCancelar.Enabled()) {
    Cancel = 1;
  }
}

void frmPDF::Form_Unload() {
  // Stopped so that a start still waiting does not fire after the window has closed.
  Timer2.SetEnabled(false);
  Timer1.SetEnabled(false);
  // Saved on each unload, whether the conversion finished or was cancelled.
  cfg::SetFlag(cfg::kPdfWhenDoneSlot, chkPlayFinish.Value() == tk::vbChecked);
}

void frmPDF::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEscape) return;
  KeyAscii = 0;
  // Presses the button by code, so Escape takes the same path as a click, and does nothing while
  // Cancel is disabled.
  if (cmdCancelar.Enabled()) cmdCancelar.SetValue(true);
}

void frmPDF::Option1_Click(int /*Index*/) {
  if (!activated || suppress_option_click) return;
  // Saved before the running test, so a new choice is kept whether it starts a run now or waits
  // for the restart.
  modMainStart::AppConfig.ChangeSetting(cfg::kPdfMethodSlot, rules::MethodSetting(SelectedMethod()));
  if (!running) {
    Timer2.SetEnabled(true);
    return;
  }
  // A run in progress is not switched in place: the request is noted, the controls are blocked,
  // and the new method is used when the loop starts again.
  restart_requested = true;
  DisableForStop(true);
}

void frmPDF::Command1_Click(int Index) {
  if (!activated) return;
  if (!running) {
    // Leaving the browse dialog without a tool returns false, and no run is started.
    if (BrowseForPdfTool(Index)) Timer2.SetEnabled(true);
    return;
  }
  // The dialog has to wait until the current run has stopped, so the button's index is kept for
  // the loop to use then.
  restart_requested = browse_after_stop = true;
  browse_index = Index;
  DisableForStop(false);
}

void frmPDF::cmdCancelar_Click() {
  // With no loop active there is nothing to stop, and Cancel simply closes the window.
  if (!loop_active) {
    tk::Unload(*this);
    return;
  }
  // Disabling the button blocks a second press, and Form_QueryUnload reads the same state to see
  // that a stop is already under way.
  cmdCancelar.SetEnabled(false);
  cmdCancelar.SetMousePointer(tk::vbHourglass);
  cancel_requested = true;
  AppendOutput(kCrLf + AppLanguage.GetString("FRMPDF_CANCELLING"));
}

void frmPDF::chkPlayFinish_Click() {
  // Ticking the box after the conversion has finished closes the window at once; while the loop is
  // active it only changes the box.
  if (chkPlayFinish.Value() == tk::vbChecked && conversion_done && !loop_active) tk::Unload(*this);
}

void frmPDF::Label3_Click() {
  modWeb::OpenWithShell(AppLanguage.GetLanguageSelected() == language::kSpanish ? kToolsPageSpanish : kToolsPage);
}

void frmPDF::Label1_Click() {
  modWeb::OpenWithShell(kPopplerPage);
}

void frmPDF::Labelpdftohtml_Click() {
  modWeb::OpenWithShell(kToolsPage);
}

// The timer never ticks inside its own handler, so a start asked for while the loop runs waits
// for the loop, which takes it as its restart.
void frmPDF::Timer2_Timer() {
  // Switched off before the loop, not after it: a click during the loop can enable the timer
  // again, and switching it off afterwards would lose that request.
  Timer2.SetEnabled(false);
  RunConversionLoop();
}

void frmPDF::RestoreNormalPointers() {
  SetMousePointer(tk::vbDefault);
  cmdCancelar.SetMousePointer(tk::vbDefault);
  for (int method = 0; method < rules::kMethodCount; ++method) Option1[method].SetMousePointer(tk::vbDefault);
  // The PDFToCairo button is left out because DisableForStop never gives it the hourglass.
  Command1[rules::kPdfToHtml].SetMousePointer(tk::vbDefault);
  Command1[rules::kComplexPdfToHtml].SetMousePointer(tk::vbDefault);
}

// A restart asked for during a run: the options (and, for an option's click, the two pdftohtml
// buttons) wait for the next run; the PDFToCairo button stays as it is.
void frmPDF::DisableForStop(bool optionClicked) {
  for (int method = 0; method < rules::kMethodCount; ++method) {
    // An option's click gives the options the hourglass and disables the two pdftohtml buttons; a
    // browse click gives those buttons the hourglass and leaves them enabled. The options are
    // disabled in both cases.
    if (optionClicked) Option1[method].SetMousePointer(tk::vbHourglass);
    Option1[method].SetEnabled(false);
  }
  for (int method : {rules::kPdfToHtml, rules::kComplexPdfToHtml}) {
    if (optionClicked)
      Command1[method].SetEnabled(false);
    else
      Command1[method].SetMousePointer(tk::vbHourglass);
  }
  // With Cancel disabled, Form_QueryUnload also refuses a close request until the restart is dealt
  // with. Unlike cmdCancelar_Click, this does not set cancel_requested, since the run is to begin
  // again.
  cmdCancelar.SetEnabled(false);
  AppendOutput(kCrLf + AppLanguage.GetString("FRMPDF_CANCELLING"));
}

void frmPDF::AppendOutput(const std::string& text) {
  txtOutput.SetText(txtOutput.Text() + text);
}

int frmPDF::SelectedMethod() {
  for (int method = 0; method < rules::kMethodCount; ++method) {
    if (Option1[method].Value()) return method;
  }
  // Reached when no option is selected, as after loading a setting that names no known method.
  return rules::kPdfToCairo;
}

void frmPDF::ShowToolPaths() {
  const ConfigStore& config = modMainStart::AppConfig;
  // The boxes are separate controls, so the pairing is written out by hand and must match the rows
  // in PlaceControls: Text1 belongs to Complex PDFtoHTML and Text2 to PDFToCairo.
  txtPDFTOHTMLPATH.SetText(config.Slot(rules::kToolSlots[rules::kPdfToHtml]));
  Text1.SetText(config.Slot(rules::kToolSlots[rules::kComplexPdfToHtml]));
  Text2.SetText(config.Slot(rules::kToolSlots[rules::kPdfToCairo]));
}
