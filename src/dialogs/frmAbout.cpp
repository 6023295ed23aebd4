/*
 * Builds a small window of texts and links that open web pages. The constructor fixes the look,
 * the places and the events, while the texts wait for Form_Load, which asks for the icons, takes
 * the selected language through Uploadlanguage and then fills in the texts that need no
 * translation. Uploadlanguage is also exposed by name, so it can run again on an open window. The
 * two icon handles last from load to unload.
 */
#include "dialogs/frmAbout.h"

#include "core/CoreHooks.h"
#include "core/ProgramBuild.h"
#include "core/modWeb.h"
#include "dialogs/DialogPictures.h"
#include "dialogs/LinkFields.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/frmResources.h"
#include "ui/modSetIcon.h"
#include "ui/modToFlat.h"

namespace {

constexpr const char* kMakerLine = "Orvel  11/2023";

// Changes a copy of the control's font and sets it back whole, so face and size stay as they were.
// With `underlined` false an existing underline is taken away.
void SetBold(tk::Control& control, bool underlined) {
  tk::FontSpec font = control.Font();
  font.Bold = true;
  font.Underline = underlined;
  control.SetFont(font);
}

}  // namespace

frmAbout::frmAbout() : Form("frmAbout") {
  SetBorderStyle(tk::vbFixedSingle);
  SetMinButton(false);
  SetMaxButton(false);
  SetKeyPreview(true);
  SetStartUpPosition(tk::vbStartUpOwner);
  PlaceControls();
  SetBold(Label2, true);
  dialogs::ShowLinkCursor(Label2);
  Label3.SetWordWrap(true);
  lblFacebook.SetWordWrap(true);
  dialogs::MakeLinkField(Label7, false);
  Picture1.SetBorderStyle(0);
  Picture1.SetPicture(dialogs::DonationButtonPicture());
  SetBold(Label5, false);
  Label5.SetAlignment(tk::vbRightJustify);
  dialogs::MakeLinkField(txtlinkDonate, true);
  dialogs::MakeLinkField(Label6, true);
  Label6.SetAlignment(tk::vbRightJustify);

  Load = [this] { Form_Load(); };
  Unload = [this](int& /*Cancel*/) { Form_Unload(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  Label2.Click = [] { modWeb::OpenHomeWebPage(); };
  lblFacebook.Click = [] { modWeb::OpenLinkWebPage(); };
  Picture1.Click = [] { modWeb::OpenLinkWebPage(); };
  dialogs::OnLinkClick(txtlinkDonate, [] { modWeb::OpenLinkWebPage(); });
  dialogs::OnLinkClick(Label6, [] { modWeb::OpenHomeWebPage(); });
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// Places are in design pixels with a margin of 12 on both sides: 12 + 436 = 448 of 460. The frame
// is added because the form's width and height include it. In the last row the donation address
// ends at 12 + 250 = 262, where the home address begins.
void frmAbout::PlaceControls() {
  SetWidth(460 * ui::kDesignPixel + FrameWidth());
  SetHeight(300 * ui::kDesignPixel + FrameHeight());
  ui::PlaceInPixels(Label2, 12, 12, 436, 18);
  ui::PlaceInPixels(Label3, 12, 38, 436, 46);
  ui::PlaceInPixels(Label9, 12, 92, 436, 18);
  ui::PlaceInPixels(Label7, 12, 110, 436, 20);
  ui::PlaceInPixels(lblFacebook, 12, 142, 436, 32);
  ui::PlaceInPixels(Picture1, 121, 178, 218, 47);
  ui::PlaceInPixels(Label5, 12, 236, 436, 18);
  ui::PlaceInPixels(txtlinkDonate, 12, 266, 250, 20);
  ui::PlaceInPixels(Label6, 262, 266, 186, 20);
}

void frmAbout::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_MENU_ABOUT"));
  Label3.SetCaption(AppLanguage.GetString("FRM4_DESCRIPTION2") + " " + AppLanguage.GetString("FRM4_DESCRIPTION"));
  Label9.SetCaption(AppLanguage.GetString("FRM4_DESCRIPTION4"));
  txtlinkDonate.SetText(modWeb::GetLinkWebAddress());
  lblFacebook.SetCaption(AppLanguage.GetString("FRM4_DONATION"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmAbout::Form_Load() {
  // If the icons can't be set, the main window's icon stands in; without a main window the form
  // keeps the one it has.
  if (!modSetIcon::SetIcon(hWnd(), m_hBigIcon, m_hSmallIcon)) {
    if (ui::MainWindowControls* main = ui::MainWindow()) SetIcon(main->MainForm().Icon());
  }
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  Label2.SetCaption(modMainStart::AboutVersionText(modMainStart::ThisBuildVariant()));
  Label5.SetCaption(kMakerLine);
  Label6.SetText(modWeb::DefaultHomeWebAddress());
  Label7.SetText(modWeb::AuthorMailAddress());
  lblFacebook.SetMouseIcon(Label6.MouseIcon());
  lblFacebook.SetMousePointer(Label6.MousePointer());
  Picture1.SetMouseIcon(Label6.MouseIcon());
  Picture1.SetMousePointer(Label6.MousePointer());
}

void frmAbout::Form_Unload() {
  modSetIcon::DestroyIcons(m_hBigIcon, m_hSmallIcon);
}

void frmAbout::Form_KeyDown(int& KeyCode, int Shift) {
  // Ctrl must be the only modifier held. Windows delivers Ctrl+Enter as character 10, not 13, so
  // Form_KeyPress would not take it for Enter.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) tk::Unload(*this);
}

void frmAbout::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kEnter || KeyAscii == tk::vk::kEscape) tk::Unload(*this);
}
