/*
 * Builds five rows of a description and a link, and opens a row's page when its link is clicked.
 * The constructor ties each link to its row number. The text shown at load and the address opened
 * at a click both come from RowAddress, so the two share one source. Row numbers start at 1 there,
 * while the arrays from Descriptions and Links start at 0.
 */
#include "dialogs/frmRelatedPackages.h"

#include "core/CoreHooks.h"
#include "core/modPUC.h"
#include "core/modWeb.h"
#include "dialogs/LinkFields.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

// Rows 1 and 3 stand for Windows tools; they lead to the program's own pages about what does their
// work here (EncodeString of "http://<site>/thumbnails.html" and "http://<site>/pdfprinter.html").
constexpr const char* kThumbnailsPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080320477183218327132260447163362138115276426"
    "152";
constexpr const char* kPdfPrinterPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080312465168224375127286480156360138115276426"
    "152";
constexpr const char* kSevenZipPage = "https://www.7-zip.org/";
constexpr const char* kFfmpegPage = "https://ffmpeg.org/download.html";

std::string SevenZipText() {
  switch (AppLanguage.GetLanguageSelected()) {
    case language::kEnglish:
      return "7zip: Needed to open some cb7, 7z, cbt, tar files:";
    case language::kSpanish:
      return "7zip: Necesario para abrir algunos ficheros cb7, 7z, cbt, tar:";
    default:
      // Any other language gets just the file types, which need no translation.
      return "7zip: cb7, 7z, cbt, tar:";
  }
}

}  // namespace

frmRelatedPackages::frmRelatedPackages() : Form("frmRelatedPackages") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  int row = 1;
  for (tk::TextBox* link : Links()) {
    dialogs::MakeLinkField(*link, true);
    // The row is captured by value, so each link keeps its own number while the loop counts on.
    // RowAddress runs at the click, not here.
    dialogs::OnLinkClick(*link, [row] { modWeb::OpenWithShell(RowAddress(row)); });
    ++row;
  }

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmRelatedPackages::PlaceControls() {
  SetWidth(520 * ui::kDesignPixel + FrameWidth());
  SetHeight(314 * ui::kDesignPixel + FrameHeight());
  // Each row takes 52 pixels: 22 for the description, 20 for the link and a gap of 10. Five rows
  // from 12 leave `top` at 272, so the button runs from 278 to 304 within the 314 pixels of
  // height.
  int top = 12;
  for (size_t row = 0; row < Links().size(); ++row) {
    ui::PlaceInPixels(*Descriptions()[row], 12, top, 496, 22);
    Descriptions()[row]->SetWordWrap(true);
    ui::PlaceInPixels(*Links()[row], 24, top + 22, 484, 20);
    top += 52;
  }
  ui::PlaceInPixels(cmdAceptar, 218, top + 6, 84, 26);
}

std::string frmRelatedPackages::RowAddress(int row) {
  // The numbers must stay in step with the order of Links and of the descriptions. A row outside 1
  // to 5 gives an empty address.
  switch (row) {
    case 1:
      return modPUC::DecodeString(kThumbnailsPage, true);
    case 2:
      return "https://" + std::string(modPUC::kMakerHost) +
             (AppLanguage.GetLanguageSelected() == language::kSpanish ? "/es/toolslinks" : "/toolslinks");
    case 3:
      return modPUC::DecodeString(kPdfPrinterPage, false);
    case 4:
      return kSevenZipPage;
    case 5:
      return kFfmpegPage;
    default:
      return "";
  }
}

void frmRelatedPackages::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRMPACK"));
  lblDesc1.SetCaption(AppLanguage.GetString("FRMPACK_CBXSHELLDESC"));
  lblDesc2.SetCaption(AppLanguage.GetString("FRMPACK_PDFTOHTMLDESC"));
  lblDesc3.SetCaption(AppLanguage.GetString("FRMPACK_PDFCREATOR"));
  lblDesc4.SetCaption(SevenZipText());
  lblDesc5.SetCaption("ffmpeg: " + AppLanguage.GetString("RELATEDAPPS_FFMPEG"));
  cmdAceptar.SetCaption(AppLanguage.GetString("CLOSE"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmRelatedPackages::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  int row = 1;
  // The number is passed before it is raised, so the first link gets row 1, as in the constructor.
  for (tk::TextBox* link : Links()) link->SetText(RowAddress(row++));
}

void frmRelatedPackages::Form_KeyDown(int& KeyCode, int Shift) {
  // Setting a command button's value to true presses it, so this takes the same way out as a
  // click.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar.SetValue(true);
}

void frmRelatedPackages::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter || KeyAscii == tk::vk::kEscape) tk::Unload(*this);
}

void frmRelatedPackages::cmdAceptar_Click() {
  tk::Unload(*this);
}
