/*
 * Builds the main window in code: sizes, positions, fonts, captions and starting states of its
 * controls and menus, then the links from toolkit events to the window's handlers. The constructor
 * drives it in two phases, set-up first and wiring second, and the handlers do the real work once
 * events arrive. The ordered button arrays are shared state of a kind: layout, icon choice and
 * lookup by enumerator all read the same order. The destructor withdraws the window from the
 * places where other parts find it, and a free function finds the loaded window for code that
 * holds no pointer to it.
 */
#include "mainwindow/frmMain.h"

#include <algorithm>

#include "language/LanguageMenu.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Units.h"
#include "ui/DialogLayout.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"

namespace {

// The window's design size, in twips.
constexpr double kDesignWidth = 12720;
// At 15 twips to the pixel (96 dpi) the design measures 848 by 595 pixels.
constexpr double kDesignHeight = 8925;
// Toolbar buttons take the size of their 26-pixel icons.
constexpr double kButtonTwips = 390;

using ui::MakeFont;

void Place(tk::Control& control, double left, double top, double width, double height) {
  control.SetLeft(left);
  control.SetTop(top);
  control.SetWidth(width);
  control.SetHeight(height);
}

// A borderless picture box, hidden or shown.
void Plain(tk::PictureBox& box, bool visible) {
  box.SetBorderStyle(0);
  box.SetVisible(visible);
}

// A picture box that draws in pixels and keeps its drawing.
void PixelSurface(tk::PictureBox& box) {
  box.SetScaleMode(tk::vbPixels);
  box.SetAutoRedraw(true);
}

// The text of a page-number or loading overlay: framed, centred, sized to its text.
void OverlayLabel(tk::Label& label) {
  label.SetBorderStyle(1);
  label.SetAlignment(tk::vbCenter);
  // Style 0 is transparent, so the colour of the overlay box shows behind the text.
  label.SetBackStyle(0);
  label.SetAutoSize(true);
  label.SetFont(MakeFont("MS Sans Serif", 8.25, true));
}

}  // namespace

// The SetUp steps come before the Wire steps because they write many properties: with no handler
// assigned yet, none of those writes can run window code on half-prepared controls. A new control
// should follow the same split. The constructor does not register the window anywhere; the
// destructor only undoes a registration that others made.
frmMain::frmMain() : Form("frmMain", tk::FormLifetime::Kept) {
  SetWidth(kDesignWidth);
  SetHeight(kDesignHeight);
  SetWindowState(tk::vbMaximized);
  SetStartUpPosition(tk::vbStartUpManual);
  // Without the preview, a key would go straight to the control that has the focus, and the form's
  // key handlers could miss it.
  SetKeyPreview(true);
  SetUpViewport();
  SetUpToolbar();
  SetUpPanelsAndStrip();
  SetUpMenus();
  WireEvents();
  WireKeysAndMenus();
  WireZoomMenu();
  WireFilterMenu();
  WireRotateMenu();
  WireDoublePageMenu();
  WirePageList();
  WirePageListEdit();
  WireOpenCommands();
  WireDialogCommands();
  WireSettingsTransferCommands();
  WireAssociations();
  WireDrops();
  WireToolbarMenus();
  WireToolbarButtons();
  WireFullScreenMenu();
  WireMagnifierMenu();
  WireBackColourMenu();
  WireLookAndLanguages();
}

// The gate goes first, while the controls still exist, since members are destroyed only after this
// body. The two registrations are plain pointers that would dangle afterwards; each is cleared
// only if it still names this window, so a window registered in the meantime keeps its place.
frmMain::~frmMain() {
  RemoveInputGate();
  if (viewer::AttachedPageWindow() == this) viewer::AttachPageWindow(nullptr);
  if (ui::MainWindow() == this) ui::SetMainWindow(nullptr);
}

// The position in this list is the value of the enumerator, and SetUpToolbar also places the
// buttons by it, from top to bottom. It is not the order in which the members are declared: there
// cmdAnt comes before cmdSig. The array has kToolbarButtons places, and one left unfilled would be
// a null pointer that the callers dereference.
std::array<tk::CommandButton*, ui::kToolbarButtons> frmMain::ToolbarButtons() {
  return {&cmdSig,
          &cmdAnt,
          &cmdAuto,
          &cmdFullScreen,
          &cmdPreviews,
          &cmdDoublePage,
          &cmdDoublePagePairs,
          &cmdAjustarAmbos,
          &cmdAjustar,
          &cmd100,
          &cmdZoomMas,
          &cmdZoomMenos,
          &cmdModoZoom,
          &cmdFilter,
          &cmdTrans,
          &cmdGirarHorario,
          &CmdReduceMargin};
}

// One order serves three uses: the lookup by enumerator, the place from left to right on the
// strip, and the icon number given to DrawMusicIcon. Moving an entry changes all three.
std::array<tk::CommandButton*, 6> frmMain::MusicButtons() {
  return {&CmdWinampPlay, &CmdWinampPause, &CmdWinampRev, &CmdWinampFw, &CmdWinampVolumeDown, &CmdWinampVolumeUp};
}

// The enumerator's value is used directly as the index, without a range check, so it must be below
// kToolbarButtons.
tk::CommandButton& frmMain::ToolbarButtonOf(ui::ToolbarButton button) {
  return *ToolbarButtons()[static_cast<size_t>(button)];
}

tk::CommandButton& frmMain::MusicButtonOf(ui::MusicButton button) {
  return *MusicButtons()[static_cast<size_t>(button)];
}

// The plain colour is read from cmdSig at each call, so a change of style is followed without
// storing a colour. This needs cmdSig to stay unlit: once lit, its active colour would count as
// plain for every later call.
void frmMain::LightButton(tk::Control& button, bool lit) {
  const uint32_t plain = cmdSig.BackColor();
  button.SetBackColor(lit ? frmResources::GetColorActivado(plain) : plain);
}

void frmMain::SetUpViewport() {
  Plain(pctImageVisible, true);
  Place(pctImageVisible, 0, 0, 12015, 2535);
  Plain(ImageVisible, false);
  PixelSurface(ImageVisible);
  Place(ImageVisible, 0, 0, 1695, 1095);
  for (tk::PictureBox* overlay : {&pctNumeroImagen, &pctLoading}) {
    Plain(*overlay, false);
    Place(*overlay, 0, 0, 1125, 225);
  }
  OverlayLabel(lblNumeroImagen);
  OverlayLabel(lblLoading);
  Plain(ImageTrans, false);
  PixelSurface(ImageTrans);
  // A placeholder size of one pixel at 96 dpi; the surface is hidden until a transition needs it.
  Place(ImageTrans, 0, 0, 15, 15);
}

void frmMain::SetUpToolbar() {
  frmControles.SetBorderStyle(0);
  frmControles.SetVisible(false);
  Place(frmControles, 0, 0, 520, 8055);
  // The shape starts 15 twips outside the frame and ends exactly at its right and bottom edges
  // (-15 + 535 = 520, -15 + 8070 = 8055), so its left and top borders fall out of sight.
  Place(Shape1, -15, -15, 535, 8070);
  // At design the buttons stand as on a left-hand bar: next page first, then groups.
  const auto order = ToolbarButtons();
  // Indexes into the button order before which a wider gap stands: cmdFullScreen, cmdAjustarAmbos
  // and cmdFilter. Inserting a button earlier in the order shifts these numbers.
  const int groupStarts[] = {3, 7, 13};
  double top = 0.1 * kButtonTwips;
  for (int i = 0; i < ui::kToolbarButtons; ++i) {
    if (i > 0) {
      bool newGroup = std::find(std::begin(groupStarts), std::end(groupStarts), i) != std::end(groupStarts);
      // A step is the button's 390 twips plus a gap of 39, or of 156 before a group. The tops run
      // 39, 468, 897, then 1443 for index 3; the last of the 17 buttons stands at 7254 and ends at
      // 7644, inside the frame's 8055.
      top += newGroup ? 546 : 429;
    }
    tk::CommandButton& button = *order[i];
    button.SetStyle(tk::vbButtonGraphical);
    // Tab skips the buttons, but a click may still focus one, which is why cmdHaveFocus exists to
    // take the focus back.
    button.SetTabStop(false);
    Place(button, 58, top, kButtonTwips, kButtonTwips);
  }
  // The casts give both pointers one type, which the braced list needs for its element type to be
  // deduced.
  for (tk::ScrollBar* bar : {static_cast<tk::ScrollBar*>(&VScroll1), static_cast<tk::ScrollBar*>(&HScroll1)}) {
    bar->SetVisible(false);
    bar->SetEnabled(false);
    bar->SetTabStop(false);
    bar->SetMin(0);
    // Positions are units of the range 0 to 48, not twips or pixels: twelve small steps of 4 cross
    // it.
    bar->SetMax(48);
    bar->SetSmallChange(4);
    bar->SetLargeChange(20);
  }
  // The bars touch the viewport's right and bottom edges, so these numbers repeat its 12015 by
  // 2535 from SetUpViewport and must change with it.
  Place(VScroll1, 12015, 0, 180, 2535);
  Place(HScroll1, 0, 2535, 12015, 180);
}

void frmMain::SetUpPanelsAndStrip() {
  Plain(pct_FP, false);
  Place(pct_FP, 8640, 0, 3855, 2055);
  Place(List_FP, 120, 120, 3375, 1710);
  // Two rows can be marked at once, which a double page needs for its pair.
  List_FP.SetMultiSelect(tk::vbMultiSelectSimple);
  // The list keeps the exact height it is given instead of shrinking to whole rows.
  List_FP.SetIntegralHeight(false);
  Place(cmdListActions, 120, 1800, 3375, 220);
  cmdListActions.SetCaption("+");
  cmdListActions.SetAlignment(tk::vbCenter);
  cmdListActions.SetBorderStyle(1);
  cmdListActions.SetFont(MakeFont("MS Sans Serif", 8.25, true));

  pctLupa.SetBorderStyle(1);
  pctLupa.SetVisible(false);
  pctLupa.SetBackColor(tk::vbButtonShadow);
  Place(pctLupa, 0, 0, 3000, 2250);
  Plain(ImageLupa, true);
  PixelSurface(ImageLupa);
  Place(ImageLupa, 0, 0, 1695, 1095);

  Plain(pctWinamp, false);
  Place(pctWinamp, 0, 8160, 5205, 270);
  // The strip's glyphs are drawn in its text colour, so no symbol font is needed.
  double left = 0;
  for (size_t i = 0; i < MusicButtons().size(); ++i) {
    tk::CommandButton& button = *MusicButtons()[i];
    button.SetStyle(tk::vbButtonGraphical);
    button.SetTabStop(false);
    // The icons take the title's text colour as it is at this moment; a later change of that
    // colour does not reach pictures already drawn.
    button.SetPicture(LookPictures::DrawMusicIcon(static_cast<int>(i), LblWinamptitulo.ForeColor()));
    Place(button, left, 0, 270, 270);
    left += 270;
  }
  // Six buttons of 270 twips end at 1620, so the title begins 15 twips after the last one.
  Place(LblWinamptitulo, 1635, 0, 3300, 195);
  LblWinamptitulo.SetBackStyle(0);
  LblWinamptitulo.SetAutoSize(true);
  LblWinamptitulo.SetFont(MakeFont("Tahoma", 8.25));
  LblWinamptitulo.SetCaption("-");
  Place(imgWinamp, 4890, -60, 240, 300);
  imgWinamp.SetBackStyle(0);
  imgWinamp.SetFont(MakeFont("DejaVu Sans", 12));
  imgWinamp.SetCaption("\u266B");

  Plain(cmdHaveFocus, true);
  // The box spans -30 to -15, wholly left of the window's edge. It is still marked visible,
  // because a hidden control cannot take the keyboard focus.
  Place(cmdHaveFocus, -30, 1200, 15, 15);
}

void frmMain::SetUpMenus() {
  // A caption of a single dash turns a menu item into a separator line. menuBarra661 and
  // menubarra233 are also in the hidden list below, as only pop-ups show them.
  for (tk::Menu* separator :
       {&menuBarraArchivo1, &menuBarraArchivo2,     &menuBarraArchivo3,  &menuBarraArchivo4,  &MenuBarraBookmark,
        &menuBarra1d,       &menuBarraAcciones1,    &menuBarraAcciones2, &menuBarraAcciones3, &menuBarraFullScreen,
        &menuBarraZoom1,    &menuBarraZoom2,        &menuBarra661,       &menuBarraRotate1,   &menuBarraRotate2,
        &menuBarraLupa,     &menuBarraVer1,         &menuBarraConfig1,   &menuBarraPosicion,  &menubarra233,
        &menuBarraConfig2,  &menuBarraConfig3,      &menuBarraConfig4,   &menuBarraInfo1,     &mnuPopupBarra1,
        &mnuPopupBarra2,    &mnuPopupBarraPosicion, &mnuPopupBarra3,     &mnuPopupBarra4,     &mnuPopupBarra5,
        &menuListFPBarra1})
    separator->SetCaption("-");
  menuZoomIndex.SetCaption("Zoom");
  // Item i takes entry i of the language table, so the table and the menu array must keep the same
  // order, with nine entries each in use.
  for (int i = 0; i < 9; ++i) mnuIdiomaItem[i].SetCaption(std::string(language::kLanguageMenu[i].caption));

  // Hidden at design: the pop-up holders, the new-version item, entries that are filled later,
  // and the items that only the toolbar's pop-ups show.
  for (tk::Menu* hidden : {&mnupopup,
                           &MenuListFPPopUp,
                           &mnupopupnextcb0,
                           &mnupopupprevcb0,
                           &mnuNewVersion,
                           &menuCambiarColorMain,
                           &menuBorrarBookmarks,
                           &mnuCopiarPortapapelesASCII,
                           &mnuPopUpCopiarPortapapelesASCII,
                           &menuBarra661,
                           &menudoublepagseparation,
                           &menudoublepagShadow,
                           &mnuDoublePageIgualarSize,
                           &menuDoublePageV,
                           &menuDoublePageShowLast,
                           &MenuMangaDoublePage,
                           &mnuDoublePageNativas,
                           &menubarra233,
                           &mnuBarraAumentar2,
                           &menuListFPSubir,
                           &menuListFPBajar})
    hidden->SetVisible(false);
  for (int i = 0; i < 9; ++i) menuGetBookmark[i].SetVisible(false);
  // The bounds 9 and 20 repeat the array sizes given in the class and must follow them.
  for (int i = 0; i < 20; ++i) MenuReciente[i].SetVisible(false);

  // Disabled until a document is shown.
  for (tk::Menu* off : {&mnuNewVersion,         &MenuSiguiente,        &MenuAnterior,        &MenuPagina,
                        &menuAutoShow,          &mnuPrevCBFile,        &mnuNextCBFile,       &mnuPreviews,
                        &menuSetDesktop,        &menuCrearComprimido,  &menuExtraerACarpeta, &menuCrearVideo,
                        &mnuCopiarPortapapeles, &menuImprimir,         &menuFileInfo,        &menuBookMark,
                        &MenuFullScreen,        &menuVerAmbos,         &MenuVerAncho,        &MenuVerAlto,
                        &MenuVerSalto,          &MenuVista100,         &MenuAumentar,        &MenuReducir,
                        &menuGirarHorario,      &menuGirarAntihorario, &mnuLupaActivate,     &menuListFPBorrarDelDisco,
                        &menuListFPRenameImage, &menuListFPAddImage})
    off->SetEnabled(false);
  // The starting mode agrees with the strip, which SetUpPanelsAndStrip leaves hidden.
  mnuWinampNone.SetChecked(true);
}

// Each handler is a lambda that captures this and forwards to a method of the window, so the
// window must outlive any event it can receive. Coordinates pass through in the scale of the
// control that sent them.
void frmMain::WireEvents() {
  Load = [this] { Form_Load(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  Resize = [this] { Form_Resize(); };
  // The focus handler runs before the activation handler. It is also reached from GotFocus, and
  // Form_LostFocus from both Deactivate and LostFocus, so neither can count on running once per
  // change of window.
  Activate = [this] {
    Form_GotFocus();
    Form_Activate();
  };
  Deactivate = [this] { Form_LostFocus(); };
  GotFocus = [this] { Form_GotFocus(); };
  LostFocus = [this] { Form_LostFocus(); };
  pctImageVisible.MouseDown = [this](int b, int s, double x, double y) { pctImageVisible_MouseDown(b, s, x, y); };
  ImageVisible.MouseDown = [this](int b, int s, double x, double y) { ImageVisible_MouseDown(b, s, x, y); };
  ImageLupa.MouseDown = [this](int b, int s, double x, double y) { ImageLupa_MouseDown(b, s, x, y); };
  pctLupa.MouseDown = [this](int b, int s, double x, double y) { pctLupa_MouseDown(b, s, x, y); };
  pctImageVisible.DblClick = [this] { pctImageVisible_DblClick(); };
  ImageVisible.DblClick = [this] { ImageVisible_DblClick(); };
  ImageLupa.DblClick = [this] { ImageLupa_DblClick(); };
  pctLupa.DblClick = [this] { pctLupa_DblClick(); };
  pctImageVisible.MouseMove = [this](int b, int s, double x, double y) { pctImageVisible_MouseMove(b, s, x, y); };
  ImageVisible.MouseMove = [this](int b, int s, double x, double y) { ImageVisible_MouseMove(b, s, x, y); };
  pctLupa.MouseMove = [this](int b, int s, double x, double y) { pctLupa_MouseMove(b, s, x, y); };
  ImageLupa.MouseMove = [this](int b, int s, double x, double y) { ImageLupa_MouseMove(b, s, x, y); };
  pctImageVisible.MouseUp = [this](int b, int s, double x, double y) { pctImageVisible_MouseUp(b, s, x, y); };
  // The frame of a transition covers the viewport while a page turns: what is pressed on it is the
  // viewport's (it draws in pixels, the viewport counts twips from the same corner).
  ImageTrans.MouseDown = [this](int b, int s, double x, double y) {
    // At 15 twips per pixel, a press at pixel 100 reaches the viewport's handler as 1500.
    pctImageVisible_MouseDown(b, s, x * tk::Screen::TwipsPerPixelX(), y * tk::Screen::TwipsPerPixelY());
  };
  ImageTrans.DblClick = [this] { pctImageVisible_DblClick(); };
  ImageTrans.MouseUp = [this](int b, int s, double x, double y) { pctImageVisible_MouseUp(b, s, x, y); };
  ImageVisible.MouseUp = [this](int b, int s, double x, double y) { ImageVisible_MouseUp(b, s, x, y); };
  pctLupa.MouseUp = [this](int b, int s, double x, double y) { pctLupa_MouseUp(b, s, x, y); };
  ImageLupa.MouseUp = [this](int b, int s, double x, double y) { ImageLupa_MouseUp(b, s, x, y); };
  MouseMove = [this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); };
  VScroll1.Change = [this] { VScroll1_Change(); };
  VScroll1.Scroll = [this] { VScroll1_Scroll(); };
  // The key code travels by reference, so the handler can set it to 0 and keep the bar from acting
  // on the key.
  VScroll1.KeyDown = [this](int& key, int shift) { VScroll1_KeyDown(key, shift); };
  HScroll1.Change = [this] { HScroll1_Change(); };
  HScroll1.Scroll = [this] { HScroll1_Scroll(); };
  HScroll1.KeyDown = [this](int& key, int shift) { HScroll1_KeyDown(key, shift); };
  menuVerNumeroPagNo.Click = [this] { menuVerNumeroPagNo_Click(); };
  menuVerNumeroPagYes.Click = [this] { menuVerNumeroPagYes_Click(); };
  menuVerNumeroPagAuto.Click = [this] { menuVerNumeroPagAuto_Click(); };
  mnuFullLoading.Click = [this] { mnuFullLoading_Click(); };
  mnuWinampNone.Click = [this] { mnuWinampNone_Click(); };
  mnuWinampAutohideEvents.Click = [this] { mnuWinampAutohideEvents_Click(); };
  mnuWinampVisible.Click = [this] { mnuWinampVisible_Click(); };
  menuCrearComprimido.Click = [this] { menuCrearComprimido_Click(); };
  menuExtraerACarpeta.Click = [this] { menuExtraerACarpeta_Click(); };
  mnuOpenCbInSameInstance.Click = [this] { mnuOpenCbInSameInstance_Click(); };
  mnuNewVersion.Click = [this] { mnuNewVersion_Click(); };
  // These four groups are wired from here and not from the constructor's list.
  WireNavigation();
  WireMusicStrip();
  WireRecentMenu();
  WireBookmarkMenus();
}

// With nothing attached, or a page window of another type, the cast yields null and the search
// goes on through the open forms, where the first frmMain wins. The result is null when there is
// none, so callers have to test it.
frmMain* mainwindow::LoadedMainWindow() {
  // The window the page engine works on is the loaded one: one pointer, where the scan below would
  // run several times for every page shown.
  if (auto* attached = dynamic_cast<frmMain*>(viewer::AttachedPageWindow())) return attached;
  for (tk::Form* form : tk::Forms()) {
    if (auto* main = dynamic_cast<frmMain*>(form)) return main;
  }
  return nullptr;
}
