#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "dialogs/SettingsPartsForm.h"
#include "imaging/PageRotation.h"
#include "mainwindow/commands/PageListEditRules.h"
#include "mainwindow/input/MouseRules.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/ControlArray.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/ScrollBar.h"
#include "ui/MainWindowControls.h"
#include "ui/ToolbarLayout.h"
#include "viewer/PageWindow.h"
#include "viewer/ReaderAsks.h"

namespace modMainStart {
class IFileList;
}
namespace viewer {
struct LayoutInput;
enum class AskKind;
}  // namespace viewer
namespace mainwindow {
struct PlayerCommands;
struct SlideFrame;

// What an input asks of the pages, for when it must wait, and whether it opens a menu, which opens
// at once.
struct InputAsk {
  viewer::AskKind kind = viewer::AskKind::Other;
  uintptr_t same = 0;  // ties asks of a kind (viewer/ReaderAsks.h)
  bool opensMenu = false;
  std::optional<int16_t> page;  // a jump's page, where the input tells it
  bool command = false;         // a command's key, menu item, button or mouse action (viewer::AskTies)
};

}  // namespace mainwindow

// The main window: the viewport with the page, the toolbar, the page-list panel, the magnifier,
// the music strip and the whole menu tree (with the hidden holders of the pop-up menus). It is
// loaded once; its unload ends the program. Members are declared in stacking order: what comes
// later lies above what comes earlier. The program installs it as the main window that the shared
// look works on when it makes it (ui::MainWindow()).
class frmMain : public tk::Form, public ui::MainWindowControls, public viewer::PageWindow {
 public:
  static constexpr const char* kProgramCaption = "Pelmorad 2.82.00";

  frmMain();
  ~frmMain() override;

  // --- What the shared look, the modal guard and the page engine's door reach (frmMain.cpp) ---
  tk::Form& MainForm() override { return *this; }
  tk::Control& ToolbarFrame() override { return frmControles; }
  tk::CommandButton& ToolbarButtonOf(ui::ToolbarButton button) override;
  tk::CommandButton& MusicButtonOf(ui::MusicButton button) override;
  tk::PictureBox& ListPanel() override { return pct_FP; }
  tk::Label& ListActionsLabel() override { return cmdListActions; }
  tk::ScrollBar& VerticalScrollBar() override { return VScroll1; }
  tk::ScrollBar& HorizontalScrollBar() override { return HScroll1; }
  std::array<tk::Control*, 4> DropTargets() override { return {this, &pctImageVisible, &ImageVisible, &List_FP}; }

  // --- What the page engine reaches (the rest of viewer::PageWindow is above) ---
  // The view menu's ticks, the only place they are read for the engine
  // (display/frmMainViewSettings.cpp).
  viewer::ViewSettings Settings() override;
  // The room the window leaves the page, from its controls and its full screen (beside Settings).
  viewer::WindowRoom Room() override;
  tk::PictureBox& Viewport() override { return pctImageVisible; }
  tk::PictureBox& PagePicture() override { return ImageVisible; }
  tk::PictureBox& TransitionSurface() override { return ImageTrans; }
  // What a show decided, applied: caption, page list, commands, page number
  // (display/frmMainPagesShown.cpp).
  void Notice(const viewer::PagesNotice& notice) override;
  // The window's part of starting a new list: its commands, view and toolbar for the new document
  // (commands/frmMainStartList.cpp).
  void StartList(const viewer::ListStart& step) override;
  tk::PictureBox& Magnifier() override { return pctLupa; }
  tk::PictureBox& MagnifiedPicture() override { return ImageLupa; }

  // --- Start-up, focus and activation (shell/frmMainLoad.cpp) ---
  void Form_Load();
  void Form_GotFocus();
  void Form_LostFocus();
  void Form_Activate();
  // The option states from the settings: group A (language, options, toolbar colours),
  // group B, and the double-page re-check of every activation (shell/OptionStates.cpp).
  void ApplyOptionStatesA();
  void ApplyOptionStatesB();
  void RecheckDoublePageOptions();
  void FillRecentMenu();
  // Every menu title, item and tooltip in the selected language (shell/frmMainTexts.cpp).
  void Uploadlanguage();

  // --- Layout (display/frmMainLayout.cpp) ---
  void Form_Resize();
  // `force` lays the page out again at its zoom even when no fit is checked. Virtual so that tests
  // can record it.
  virtual void Form_Resize2(bool force);

  // --- Caption and overlays (display/frmMainCaption.cpp) ---
  std::string GetFileNameCaption(int16_t NumPag, int16_t NumPagDouble);
  std::string GetFileNameCaptionSingle(int16_t NumPag);
  void SetFrmMainCaption(const std::string& FileName, bool bLoading, int16_t PagNumber, int16_t PagNumberDouble);
  void SetFullScreenNumeroImagen(bool b_loading);
  void ShowFullNumberLoading();
  void HideFullNumberLoading();
  void menuVerNumeroPagNo_Click();
  void menuVerNumeroPagYes_Click();
  void menuVerNumeroPagAuto_Click();
  void mnuFullLoading_Click();

  // --- The music strip (players/frmMainMusicStrip.cpp) ---
  // The three display modes; each stores its mode in the settings.
  void mnuWinampAutohideEvents_Click();
  void mnuWinampVisible_Click();
  void mnuWinampNone_Click();
  // Re-places the strip while it is shown; virtual so that tests can record it.
  virtual void AjustarPosicionPctWinamp();
  // In the auto-hide mode: shows the strip when a player runs (stopping the hider first), and
  // hides it unless the hider still runs.
  void SacarPctWinamp();
  void MeterPctWinamp();
  // The resource window's music poll: asks the players and brings the strip's title and buttons up
  // to date.
  void tmrWinampCaption_Timer();
  // The pointer at (x, y) over the page area, in the window's twips: near the bottom-left corner
  // it shows the strip in the auto-hide mode, elsewhere it hides it.
  void PctWinampFollowsPointer(double x, double y, bool overPicture = false);
  void CmdWinampVolumeDown_Click();
  void CmdWinampVolumeUp_Click();
  void LblWinamptitulo_Change();
  void pctWinamp_MouseMove(int Button, int Shift, double X, double Y);

  // --- The unload, which ends the program (shell/frmMainUnload.cpp) ---
  void Form_Unload(int& Cancel);
  // The closing's steps not begun yet, in order; withoutDisplay: only those that need no window
  // (the display has gone; see mainwindow::EndWithoutDisplay).
  void RunClosingSteps(bool withoutDisplay);

  // --- Service menu items beside the hidden command box (shell/frmMainHiddenCommand.cpp) ---
  // Stores entry 292 at once; with a comic, PDF or video open, this window becomes the receiver
  // of later instances' paths (unless one is stored) or stops being it.
  void mnuOpenCbInSameInstance_Click();
  // Asks; Yes opens the download page and unloads the window, which ends the program.
  void mnuNewVersion_Click();

  // --- The screen style (shell/frmMainLook.cpp) ---
  // Style NewType (0..6) on the menus, panels, list, strip and overlays, stored in entry 99; the
  // viewing area takes the style's own colour when ChangeBackColour, else entry 22's.
  void UpdateCustomizedConf(int16_t NewType, bool ChangeBackColour);
  void menuCustom_Click();

  // --- The language menu (shell/frmMainLanguages.cpp) ---
  // Each selects its language unless its item is ticked already: the item ticked alone, every
  // loaded window relabelled, then entry 1 stored.
  void mnuIdiomaItem_Click(int Index);
  void mnuIngles_Click();
  void mnuespañol_Click();
  void mnuPortugues_Click();
  void mnuAleman_Click();
  void mnuFrances_Click();
  void mnuCheco_Click();
  void mnuSerbio_Click();
  void mnuItaliano_Click();
  void mnuHolandes_Click();

  // --- The mouse on the page and the magnifier (input/frmMainMouse.cpp, input/frmMainMouseMove.cpp) ---
  // Each in its box's scale (twips for pctImageVisible and pctLupa, pixels for the two pictures);
  // buttons 5 and 6 are the extra ones. The press handlers wait for the double click.
  void pctImageVisible_MouseDown(int Button, int Shift, double X, double Y);
  void ImageVisible_MouseDown(int Button, int Shift, double X, double Y);
  void ImageLupa_MouseDown(int Button, int Shift, double X, double Y);
  void pctLupa_MouseDown(int Button, int Shift, double X, double Y);
  void pctImageVisible_DblClick();
  void ImageVisible_DblClick();
  void ImageLupa_DblClick();
  void pctLupa_DblClick();
  void pctImageVisible_MouseUp(int Button, int Shift, double X, double Y);
  void ImageVisible_MouseUp(int Button, int Shift, double X, double Y);
  void ImageLupa_MouseUp(int Button, int Shift, double X, double Y);
  void pctLupa_MouseUp(int Button, int Shift, double X, double Y);
  void pctImageVisible_MouseMove(int Button, int Shift, double X, double Y);
  void ImageVisible_MouseMove(int Button, int Shift, double X, double Y);
  void pctLupa_MouseMove(int Button, int Shift, double X, double Y);
  void ImageLupa_MouseMove(int Button, int Shift, double X, double Y);
  void Form_MouseMove(int Button, int Shift, double X, double Y);
  // A drag press on the picture: held, where it grabbed (twips inside the picture), and whether it
  // turned the page vertically, horizontally, at all.
  bool b_imagevisible_mousedown = false;
  int32_t XInit = 0, Yinit = 0;
  bool bMoved = false, bMovedX = false, bPassed = false;

  // --- The scroll bars (display/frmMainScroll.cpp) ---
  // The page picture to the bar's value: gliding there, unless InstantScroll is set, and back only
  // once it stands there; nothing while a drag pans the page. Virtual so that tests can record them.
  virtual void VScroll1_Scroll();
  virtual void HScroll1_Scroll();
  void VScroll1_Change();
  void HScroll1_Change();
  // Keys while a bar has the focus: Up and Down on the horizontal one scroll the page or turn it at
  // its edges (the key code is set to 0); Left and Right on the vertical one scroll across.
  void HScroll1_KeyDown(int& KeyCode, int Shift);
  void VScroll1_KeyDown(int& KeyCode, int Shift);

  // --- Recent files and bookmarks (commands/frmMainRecent.cpp, commands/frmMainBookmarks.cpp) ---
  // Every opening puts its path first here: the list is read back from the settings file, so
  // other running copies' paths stay, and written at once. Ignored for "" and while recent files
  // are not kept.
  void AñadirReciente(const std::string& a_sRuta);
  void MenuReciente_Click(int Index);
  void menuBorrarRecientes_Click();
  void mnuDoNotSaveRecent_Click();
  // Empties every entry, hides the items and writes the settings at once.
  void ClearRecentFiles();
  // Sets bookmark Index to the shown document and its first shown page, asking before it replaces
  // a set one.
  void MenuSetBookmark_Click(int Index);
  void menuGetBookmark_Click(int Index);
  void menuBorrarBookmarks_Click();
  // Both bookmark menus from the settings.
  void ActualizarBookmarks();

  // --- The page-list panel: showing, placing, sizing and its lines (commands/frmMainPageList.cpp),
  // the mouse, keys and pop-up on it (input/frmMainPageListInput.cpp) ---
  // Virtual so that tests can record it.
  virtual void FP_Mostrar();
  void FP_Ocultar();
  // `delta` in twips: the strip's move since the press (negative widens the panel).
  void FP_Redimensionar(float delta);
  // Places the panel at the right edge and its list and "+" label in it; nothing while hidden.
  void ColocarPanelFP();
  void ShowListFP();
  // Every line built anew from `ListSource` (the page list), or only the lines that changed
  // (after a move or a rename; the list keeps its length).
  void FP_CargarListBox(const modMainStart::IFileList& ListSource);
  virtual void FP_CargarListBox();
  void FP_ActualizarListBox(const modMainStart::IFileList& ListSource);
  // The rows of pages `first` and `second` (-1: none) marked, every other row unmarked.
  void SelectPagesInListFP(int16_t first, int16_t second);
  void pct_FP_MouseDown(int Button, int Shift, double X, double Y);
  void pct_FP_MouseMove(int Button, int Shift, double X, double Y);
  void pct_FP_MouseUp(int Button, int Shift, double X, double Y);
  void List_FP_MouseDown(int Button, int Shift, double X, double Y);
  void List_FP_MouseMove(int Button, int Shift, double X, double Y);
  void List_FP_MouseUp(int Button, int Shift, double X, double Y);
  void List_FP_KeyDown(int& KeyCode, int Shift);
  void RemoveListPageByKey(int Shift);
  void List_FP_LostFocus();
  void cmdListActions_MouseDown(int Button, int Shift, double X, double Y);
  void menuListFPVerLista_Click();

  // --- Full screen and always on top (display/frmMainFullScreen.cpp) ---
  // Does not look at MenuFullScreen.Enabled: callers that act for the user test it first.
  virtual void menuFullScreen_Click();
  void mnuInitFullScreen_Click();
  void MenuFullScreenMultiMonitor_Click();
  void mnuSiempreEncima_Click();

  // --- The boss key and the control-size probes (display/frmMainBossKey.cpp) ---
  // The largest width and height (twips) a picture control takes.
  int32_t GetMaxControlWidth();
  int32_t GetMaxControlHeight();

  // --- Keys, the pop-up menu and the menu bar (input/frmMainKeys.cpp, input/frmMainMenus.cpp) ---
  // The window previews every key; each key leaves Form_KeyDown with both arguments 0, so no
  // control acts on it besides the dispatcher.
  void Form_KeyDown(int& KeyCode, int& Shift);
  void Form_KeyUp(int& KeyCode, int Shift);
  // Of the keys let go, only Alt alone acts (it may bring the menu bar back in full screen).
  static bool KeyUpActs(int KeyCode, int Shift);
  // The picture's pop-up menu with the state of the main items, at the pointer.
  void MostrarMenuPopup();
  // Hides (true) or shows (false) the five menus of the bar; a lone Alt then opens File.
  void MostrarMenuPrincipal(bool hide);
  void frmControles_MouseMove(int Button, int Shift, double X, double Y);

  // --- Commands that the keys, the pop-up menus and the mouse reach. Virtual so that tests can
  // record which one ran. ---
  // Opening (commands/frmMainOpen.cpp): a comic, images, a folder, a PDF, a video's frames, a
  // comic of the comic manager, and a video made of the pages. Each opens through OpenPath or
  // OpenFolder, or the window of another part opens the document itself.
  virtual void MenuUnaImagen_Click();
  virtual void MenuDirectorio_Click();
  virtual void MenuAbrirComprimido_Click();
  virtual void MenuAbrirPDF_Click();
  virtual void MenuAbrirVideo_Click();
  virtual void menuCrearVideo_Click();
  virtual void menuSearch_Click();
  // The image-file picker (commands/frmMainOpen.cpp).
  virtual void MenuListaArchivos_Click();
  // Thumbnails, the shown page on the clipboard, the two toggles and the name-order test
  // (commands/frmMainOpenExtras.cpp).
  virtual void mnuCopiarPortapapeles_Click();
  virtual void mnuPreviews_Click();
  virtual void menuVerLista_Click();
  void mnuShowFileInfo_Click();
  // True when the page names (each page's text after its last "/", or "\" too inside an archive)
  // stand in the order of a sorted list (case-insensitive, digits as text: "10.jpg" before
  // "9.jpg") and no name comes twice; archive creation numbers the pages of a list that is not.
  // `list` holds a page at least.
  bool IsFilesInListSorted(const modMainStart::IFileList& list);
  bool IsFilesInListSorted(const tk::ListBox& list);
  // The comic before or after the open one in its folder (commands/frmMainNextComic.cpp).
  virtual void mnuPrevCBFile_Click();
  virtual void mnuNextCBFile_Click();
  // Files dropped on the window or on one of its drop targets (commands/frmMainDrop.cpp): all
  // reach Form_OLEDragDrop, which opens each; X and Y are not used.
  void Form_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void frmControles_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void pctImageVisible_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void ImageVisible_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void ImageLupa_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void List_FP_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  void pctLupa_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y);
  // Creating a comic archive of the pages and extracting pages to a folder, through the extract
  // dialog (commands/frmMainCreate.cpp, commands/frmMainExtract.cpp).
  virtual void menuCrearComprimido_Click();
  virtual void menuExtraerACarpeta_Click();
  // Editing the page list (commands/frmMainPageListEdit.cpp). The target is the page the preview
  // names (`custompage`, `customizedPage` from 1), else the panel's current row (the Only... flag),
  // else the marked row or pair. None tests its own item: the callers that act for the user do.
  // Removal and deletion keep at least one page in the list; the view shows the page that took the
  // removed place, or from the preview keeps its picture.
  virtual void menuListFPEliminarSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage);
  // The files deleted for good after the question, then their lines removed; a file the system
  // refuses to delete is told with its reason and keeps its line.
  virtual void menuListFPBorrarDelDiscoSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage);
  // The rename dialog for the shown page (and then its pair partner), a given page, or all pages;
  // only while a list of images is open.
  virtual void menuListFPRenameImageSub(bool bRenameOnlyListIndex, bool bRenameAll, bool bCustomRenamePage = false,
                                        int16_t iCustomRenamePage = 0);
  // The shown page or pair, or the preview's page, into the last extraction folder, without the
  // dialog; nothing while menuExtraerACarpeta is disabled.
  virtual void menuListFPExtraerDirect_click();
  void menuListFPEliminar_Click();
  void menuListFPBorrarDelDisco_Click();
  void menuListFPRenameImage_Click();
  void menuListFPRenameImageAll_Click();
  void menuListFPExtraer_Click();
  // Images chosen in the image dialog go in right after the shown page or pair.
  void menuListFPAddImage_Click();
  // The marked page or pair one place earlier or later (a pair by a whole pair while there is
  // room), shown again.
  void menuListFPSubir_Click();
  void menuListFPBajar_Click();
  // Fit and zoom (display/frmMainZoom.cpp): each lays the page out anew and refreshes the caption;
  // the five fits remember themselves for archives and PDF. They do not look at their items'
  // Enabled state: callers that must respect it test it first.
  virtual void MenuAumentar_Click();
  virtual void MenuReducir_Click();
  virtual void MenuVista100_Click();
  virtual void MenuVerAncho_Click();
  virtual void MenuVerAlto_Click();
  virtual void MenuVerSalto_Click();
  virtual void menuVerAmbos_Click();
  // Line jumps and their settings (display/frmMainLineJump.cpp): each does nothing while another
  // runs or a page is being shown.
  virtual void SaltoDeLinea();
  virtual void SaltoDeLineaInverso();
  virtual void mnuSaltoDeLinea_Click();
  // Full screen on or off (it does not test the present state), the boss key; the magnifier and the
  // background colour (display/frmMainMagnifier.cpp, display/frmMainBackColour.cpp).
  virtual void PantallaCompleta(bool bOn);
  virtual void OcultarPrograma();
  virtual void cmdModoZoom_Click();
  virtual void DesactivarLupa();
  virtual void ResetLupa();
  virtual void menuCambiarColorAutomatic_Click();
  virtual void menuCambiarColor_Click();
  // The toolbar: its side, its buttons' size and its modes (display/frmMainToolbar.cpp), and its
  // slides into view and out of it (display/frmMainToolbarSlides.cpp).
  virtual void SacarfrmControles();
  virtual void MeterfrmControles();
  // The parts the toolbar layout works on.
  ui::ToolbarParts Toolbar();
  // The toolbar's buttons in the order of ui::ToolbarButton.
  std::array<tk::CommandButton*, ui::kToolbarButtons> ToolbarButtons();
  // Whether the pointer at x, y (client twips) counts as near the toolbar.
  bool IsCloseFrmControles(double x, double y);
  // The pointer moved over a page area to x, y (client twips): a hiding toolbar comes out when it
  // comes near and goes when it leaves.
  void ToolbarFollowsPointer(double x, double y);
  // The toolbar's fixed state that the checked mode and full screen give (ToolbarFixed's rule).
  bool ComputeToolbarFixed() const;
  // After ToolbarFixed changed: a toolbar that now hides slides away and is cut to its buttons;
  // one that is now fixed takes its whole length and slides into view.
  void SlideToolbarForMode(bool relayout);
  // The page-number overlay beside a fixed right or bottom toolbar, else clear of the scroll bars.
  void PlacePageNumberOverlay();
  virtual void mnuMostrarBarra_Click();
  virtual void mnuAutoOcultarBarra_Click();
  virtual void mnuAutoOcultarBarraSoloFullScreen_Click();
  virtual void mnuBarraPos_Click(int Index);  // 0 left, 1 right, 2 top, 3 bottom
  virtual void mnuPopupBarraPos_Click(int Index);
  virtual void mnuBarraAumentar_Click();
  void mnuBarraAumentar2_Click();
  void mnuPopUpBarraAumentar_Click();
  void menuListFPBarraAumentar_Click();
  // The toolbar's buttons (display/frmMainToolbarButtons.cpp): a left click runs the button's
  // command, a right press opens its sub-menu or runs a related command; of a press only the
  // button (1 left, 2 right, 4 middle) counts. The frame's right press opens the toolbar menu.
  void ToolbarButton_Click(ui::ToolbarButton button);
  void ToolbarButton_MouseDown(ui::ToolbarButton button, int Button);
  void cmdSig_Click();
  void cmdAnt_Click();
  void frmControles_MouseDown(int Button, int Shift, double X, double Y);
  // Double page and its options (display/frmMainDoublePage.cpp). Each keeps its setting equal to
  // its tick; while nothing is shown they only store and set the controls.
  virtual void menuDoublePage_Click();
  virtual void menuDoublePageChangePairs_Click();
  virtual void MenuMangaDoublePage_Click();
  void menudoublepagseparation_Click();
  void menudoublepagShadow_Click();
  void mnuDoublePageIgualarSize_Click();
  void menuDoublePageV_Click();
  void menuDoublePageShowLast_Click();
  void mnuDoublePageNativas_Click();
  // The double-page button's colour and the nine controls that work only in double page.
  void ShowDoublePageState(bool on);
  // A toolbar button in the active colour, or back in the plain one (cmdSig's).
  void LightButton(tk::Control& button, bool lit);
  // Turning, colour improvement, margins, the ASCII-art copy.
  virtual void menuGirarHorario_Click();
  virtual void menuGirarAntihorario_Click();
  virtual void menuGirarTodasiHorario_Click();
  virtual void menuGirarTodasAntiHorario_Click();
  void menuGuardarGirada_Click();
  void mnuAutoSaveRotated_Click();
  // Enables the save-turned-page command exactly when the shown turned page(s) may be written.
  void ApplySaveRotatedRule();
  // Colour improvement, margin cropping, the ASCII-art view and the settings dialogs they open
  // (display/frmMainFilters.cpp). Each switch reloads the shown page when something is open.
  virtual void mnuConfNorm_Click();
  virtual void mnuNormColor_Click();
  virtual void mnuTrans_Click();
  void mnuReduceMargin_Click();
  void mnuReduceMarginOnlyCb_Click();
  // The toolbar button and the margin shortcut: cropping on or off for the reader's last choice.
  virtual void ToggleReduceMargin();
  // The margin button's colour, and the shortcut text beside the item the toggle would act on.
  virtual void UpdateMenuReduceMargin();
  // A page job whose margin crop failed switched the setting off where the window cannot be
  // told: after the job the items follow the setting.
  void MarginItemsFollowSetting();
  void menuToASCII_Click();
  void menuToASCIIConfig_Click();
  // The ASCII-art view's check in force: the library test when it is on (false, with the check
  // taken back and a message, when the library cannot be called), the copy items and the
  // library's unload timer. Reloads nothing.
  bool ApplyAsciiViewState();
  virtual void mnuCopiarPortapapelesASCII_Click();
  // The music strip, the hidden command box (shell/frmMainHiddenCommand.cpp), the menus' screen
  // style.
  virtual void CmdWinampRev_Click();
  virtual void CmdWinampFw_Click();
  virtual void CmdWinampPlay_Click();
  virtual void CmdWinampPause_Click();
  virtual void ComandoOculto();
  virtual void SetMenuStyle(int16_t NewType);

  // --- Commands that open a dialog of another part, modal over the window
  // (commands/frmMainDialogs.cpp), and the file associations (commands/frmMainAssociations.cpp) ---
  void menuFileInfo_Click();
  void menuSetDesktop_Click();
  void MenuTeclasAttemps_Click();
  void menuRelatedPackages_Click();
  void menuStatistics_Click();
  void MenuMouseConfig_Click();
  // The print dialog, then the progress window when the dialog stored a job.
  void menuImprimir_Click();
  void menuExportAll_Click();
  void menuImportAll_Click();
  void menuReset_Click();
  SettingsPartsForm::Written RunSettingsDialog(SettingsPartsForm& dialog);
  void FinishSettingsDialog();
  void menuSelecIntervaloAutoShow_Click();
  void MenuTeclasRapidas_Click();
  void MenuAcerca_Click();
  // The comic kinds (and entry 297 "1"), the image kinds, or both, opened by this program.
  void menuAsociarcb_Click();
  void menuAsociarImagenes_Click();
  void AssociateAllFiles();

  // --- Turning pages, the slideshow and the reading options (commands/frmMainNavigation.cpp) ---
  // None tests its own item's Enabled: the callers that act for the user do. Virtual where tests
  // of those callers record them.
  virtual void MenuSiguiente_Click();
  // Shows the page kept turns got to without showing it, for a kept turn or wheel notch that has no
  // page of its own to show; true when the pages they count from are on screen.
  bool ShowTurnPassed();
  virtual void MenuAnterior_Click();
  // The previous page for a caller that acts for the user, where the command is there for the page
  // the turns count from; where it is not, the page kept turns got to comes.
  void PreviousPageByReader();
  virtual void PrimeraPagina();
  // The go-to-page dialog, modal, with the slideshow and the cursor hider held off around it.
  void MenuPagina_Click();
  virtual void menuAutoShow_Click();
  void menuAutoShowByLine_Click();
  void mnuGuardarPosicion_Click();
  // Checked with nothing open, it opens the document of the last run at its page.
  void mnuContinuarUltVisionado_Click();
  void MenuSalir_Click();

  // --- The fitting options of the Zoom menu (display/frmMainZoom.cpp) ---
  void menuPermitirDeformarAlAjustar_Click();
  void menuPermitirAmpliarAlAjustar_Click();
  void menuHCentrarZoom_Click();
  void menuVCentrarZoom_Click();
  // Runs the handler of the first of fit width, fit height, fit for line jumps and fit page that
  // is enabled and checked; nothing when none is (100 %, a free zoom, nothing open).
  void ReapplyFitInForce();

  // --- The magnifier (display/frmMainMagnifier.cpp) ---
  // Magnifier mode on, with the magnified picture prepared again when `force` or not prepared yet.
  virtual void ActivarLupa(bool force);
  void mnuLupaActivate_Click();
  // Prepares the magnified picture of the shown page(s) and sizes the window, or empties the
  // picture while the magnifier is not in use; the window is hidden until the next placement.
  // Every layout pass runs it; virtual so that tests can record it.
  virtual void RecargarLupa(bool b_force_recarga);
  // Places and shows the window centred on a main-window point (twips) once the pointer has moved
  // far enough; hides it away from the page.
  virtual void MoverLupa(double X, double Y);
  // A move with no button held lets a magnifier go that only a press keeps (on click, or the
  // mode off while a button's action holds it).
  void LetGoLupaWithoutButton(int Button);
  void mnuLupaZoomOnClick_Click();
  void menuLupaZoom1_Click();
  void menuLupaZoom2_Click();
  void menuLupaZoom3_Click();
  void menuLupaSize1_Click();
  void menuLupaSize2_Click();
  void menuLupaSize3_Click();

  // --- Public state ---
  bool m_bFullScreen = false;
  bool m_bPasandoAFullScreen = false;  // a switch into or out of full screen runs
  bool m_bModoZoom = false;            // the magnifier follows the mouse
  bool Button45DoubleClick = false;
  int32_t MaxFormTitle = 999999999;  // twips left for the caption text
  bool VerSaltoActivo = false;
  bool pct_FPVisible = false;       // the page-list panel is shown
  bool b_show_last_folder = false;  // the panel's lines name their pages' folders
  bool m_ExitAfterImportCfg = false, m_ExitAfterImportRat = false, m_ExitAfterImportPos = false;
  std::string ImportdlgFileName;    // the settings export file chosen to import
  std::string m_sOpenFileSearched;  // the comic chosen in the comic manager, opened once it has closed

  // --- State the window's parts share ---
  bool ToolbarShownByHover = false;  // the pointer came near the toolbar or over it, and has not left
  bool ToolbarSliding = false;       // a toolbar slide runs
  bool m_bMostrandoMenu = false;     // the menu bar is being shown or hidden (MostrarMenuPrincipal runs)
  int32_t MenuBarHeight = 1;         // twips: the top band that brings the menu bar back in full screen
  bool MenuBarByAlt = false;         // the menu bar is asked for by a lone Alt
  bool AltAlone = false;             // the last key pressed was Alt by itself
  bool AltCombined = false;          // a key was pressed while Alt was held, since Alt was last released
  bool bResizingFP = false;          // the page-list panel's edge is being dragged
  int32_t iResizeStartX = 0;         // where that drag began, in the panel (twips)
  bool m_bProgramaOculto = false;    // the boss key hid the program
  intptr_t m_hBigIcon = 0, m_hSmallIcon = 0;
  size_t m_ClosingStepsBegun = 0;  // of the closing's steps, since the load
  bool PanInProgress = false;
  int16_t m_iEdgePresses = 0;  // Up or Down presses at a scroll limit that have not turned the page yet
  // The page list is being changed (a drag step, a removal, a move): nothing else changes it.
  bool bListBusy = false;
  bool bListReleaseDone = true;  // the next left release on the list does nothing
  bool bListMouseUp = false;     // a left release came since the last left press on the list
  // The rows of the page or pair the last left press on the list showed (-1: none); they follow
  // its drag.
  int16_t iDragFirst = -1, iDragSecond = -1;
  std::string m_sCaptionDate;  // four blanks and the shown image's date, for image lists
  // The name part of the caption, given while the shown pages loaded.
  std::string PageNameCaption;
  // The caption before a show began, put back when a show ends with no page on screen at all.
  std::string m_sCaptionBeforeShow;
  // The window procedures the picture boxes had before the picture-box procedure.
  intptr_t m_lpPrevWndProcImageVisible = 0, m_lpPrevWndProcpctImageVisible = 0, m_lpPrevWndProcImageLupa = 0,
           m_lpPrevWndProcpctLupa = 0;

  // --- The viewport and the page ---
  tk::PictureBox pctImageVisible{this, "pctImageVisible"};
  tk::PictureBox ImageVisible{&pctImageVisible, "ImageVisible"};
  // The leaving frame of a page-turn transition, over the page while one plays.
  tk::PictureBox ImageTrans{&pctImageVisible, "ImageTrans"};
  tk::PictureBox pctNumeroImagen{&pctImageVisible, "pctNumeroImagen"};
  tk::Label lblNumeroImagen{&pctNumeroImagen, "lblNumeroImagen"};
  tk::PictureBox pctLoading{&pctImageVisible, "pctLoading"};
  tk::Label lblLoading{&pctLoading, "lblLoading"};

  // --- The toolbar ---
  tk::Frame frmControles{this, "frmControles"};
  tk::Shape Shape1{&frmControles, "Shape1"};
  tk::CommandButton cmdAnt{&frmControles, "cmdAnt"};
  tk::CommandButton cmdSig{&frmControles, "cmdSig"};
  tk::CommandButton cmdAuto{&frmControles, "cmdAuto"};
  tk::CommandButton cmdFullScreen{&frmControles, "cmdFullScreen"};
  tk::CommandButton cmdPreviews{&frmControles, "cmdPreviews"};
  tk::CommandButton cmdDoublePage{&frmControles, "cmdDoublePage"};
  tk::CommandButton cmdDoublePagePairs{&frmControles, "cmdDoublePagePairs"};
  tk::CommandButton cmdAjustarAmbos{&frmControles, "cmdAjustarAmbos"};
  tk::CommandButton cmdAjustar{&frmControles, "cmdAjustar"};
  tk::CommandButton cmd100{&frmControles, "cmd100"};
  tk::CommandButton cmdZoomMas{&frmControles, "cmdZoomMas"};
  tk::CommandButton cmdZoomMenos{&frmControles, "cmdZoomMenos"};
  tk::CommandButton cmdModoZoom{&frmControles, "cmdModoZoom"};
  tk::CommandButton cmdFilter{&frmControles, "cmdFilter"};
  tk::CommandButton cmdTrans{&frmControles, "cmdTrans"};
  tk::CommandButton cmdGirarHorario{&frmControles, "cmdGirarHorario"};
  tk::CommandButton CmdReduceMargin{&frmControles, "CmdReduceMargin"};

  // --- Scroll bars, above the toolbar frame's outer strip ---
  tk::VScrollBar VScroll1{this, "VScroll1"};
  tk::HScrollBar HScroll1{this, "HScroll1"};

  // --- The page-list panel ---
  tk::PictureBox pct_FP{this, "pct_FP"};
  tk::ListBox List_FP{&pct_FP, "List_FP"};
  tk::Label cmdListActions{&pct_FP, "cmdListActions"};

  // --- The magnifier ---
  tk::PictureBox pctLupa{this, "pctLupa"};
  tk::PictureBox ImageLupa{&pctLupa, "ImageLupa"};

  // --- The music strip ---
  tk::PictureBox pctWinamp{this, "pctWinamp"};
  tk::CommandButton CmdWinampPlay{&pctWinamp, "CmdWinampPlay"};
  tk::CommandButton CmdWinampPause{&pctWinamp, "CmdWinampPause"};
  tk::CommandButton CmdWinampRev{&pctWinamp, "CmdWinampRev"};
  tk::CommandButton CmdWinampFw{&pctWinamp, "CmdWinampFw"};
  tk::CommandButton CmdWinampVolumeDown{&pctWinamp, "CmdWinampVolumeDown"};
  tk::CommandButton CmdWinampVolumeUp{&pctWinamp, "CmdWinampVolumeUp"};
  tk::Label LblWinamptitulo{&pctWinamp, "LblWinamptitulo"};
  tk::Label imgWinamp{&pctWinamp, "imgWinamp"};

  // Takes the keyboard focus back from toolbar, scroll bars and dialogs; off the visible area.
  tk::PictureBox cmdHaveFocus{this, "cmdHaveFocus"};

  // --- File menu ---
  tk::Menu MenuArchivo{this, "MenuArchivo"};
  tk::Menu MenuUnaImagen{&MenuArchivo, "MenuUnaImagen"};
  tk::Menu MenuListaArchivos{&MenuArchivo, "MenuListaArchivos"};
  tk::Menu MenuDirectorio{&MenuArchivo, "MenuDirectorio"};
  tk::Menu MenuAbrirComprimido{&MenuArchivo, "MenuAbrirComprimido"};
  tk::Menu MenuAbrirPDF{&MenuArchivo, "MenuAbrirPDF"};
  tk::Menu MenuAbrirVideo{&MenuArchivo, "MenuAbrirVideo"};
  tk::Menu menuSearch{&MenuArchivo, "menuSearch"};
  tk::Menu menuBarraArchivo1{&MenuArchivo, "menuBarraArchivo1"};
  tk::Menu menuCrearComprimido{&MenuArchivo, "menuCrearComprimido"};
  tk::Menu menuExtraerACarpeta{&MenuArchivo, "menuExtraerACarpeta"};
  tk::Menu menuCrearVideo{&MenuArchivo, "menuCrearVideo"};
  tk::Menu menuBarraArchivo2{&MenuArchivo, "menuBarraArchivo2"};
  tk::Menu mnuCopiarPortapapeles{&MenuArchivo, "mnuCopiarPortapapeles"};
  tk::Menu mnuCopiarPortapapelesASCII{&MenuArchivo, "mnuCopiarPortapapelesASCII"};
  tk::Menu menuImprimir{&MenuArchivo, "menuImprimir"};
  tk::Menu menuFileInfo{&MenuArchivo, "menuFileInfo"};
  tk::Menu menuBarraArchivo3{&MenuArchivo, "menuBarraArchivo3"};
  tk::Menu menuBookMark{&MenuArchivo, "menuBookMark"};
  tk::ControlArray<tk::Menu> MenuSetBookmark{&menuBookMark, "MenuSetBookmark", 9};
  tk::Menu menuGBookmark{&MenuArchivo, "menuGBookmark"};
  tk::ControlArray<tk::Menu> menuGetBookmark{&menuGBookmark, "menuGetBookmark", 9};
  tk::Menu MenuBarraBookmark{&menuGBookmark, "MenuBarraBookmark"};
  tk::Menu menuBorrarBookmarks{&menuGBookmark, "menuBorrarBookmarks"};
  tk::Menu MenuRecientes{&MenuArchivo, "MenuRecientes"};
  tk::ControlArray<tk::Menu> MenuReciente{&MenuRecientes, "MenuReciente", 20};
  tk::Menu menuBarra1d{&MenuRecientes, "menuBarra1d"};
  tk::Menu menuBorrarRecientes{&MenuRecientes, "menuBorrarRecientes"};
  tk::Menu mnuDoNotSaveRecent{&MenuRecientes, "mnuDoNotSaveRecent"};
  tk::Menu mnuContinuarUltVisionado{&MenuArchivo, "mnuContinuarUltVisionado"};
  tk::Menu mnuGuardarPosicion{&MenuArchivo, "mnuGuardarPosicion"};
  tk::Menu menuBarraArchivo4{&MenuArchivo, "menuBarraArchivo4"};
  tk::Menu MenuSalir{&MenuArchivo, "MenuSalir"};

  // --- Actions menu ---
  tk::Menu MenuAcciones{this, "MenuAcciones"};
  tk::Menu MenuSiguiente{&MenuAcciones, "MenuSiguiente"};
  tk::Menu MenuAnterior{&MenuAcciones, "MenuAnterior"};
  tk::Menu MenuPagina{&MenuAcciones, "MenuPagina"};
  tk::Menu menuBarraAcciones1{&MenuAcciones, "menuBarraAcciones1"};
  tk::Menu menuAutoShowMain{&MenuAcciones, "menuAutoShowMain"};
  tk::Menu menuAutoShow{&menuAutoShowMain, "menuAutoShow"};
  tk::Menu menuAutoShowByLine{&menuAutoShowMain, "menuAutoShowByLine"};
  tk::Menu menuSelecIntervaloAutoShow{&menuAutoShowMain, "menuSelecIntervaloAutoShow"};
  tk::Menu menuBarraAcciones2{&MenuAcciones, "menuBarraAcciones2"};
  tk::Menu mnuPrevCBFile{&MenuAcciones, "mnuPrevCBFile"};
  tk::Menu mnuNextCBFile{&MenuAcciones, "mnuNextCBFile"};
  tk::Menu menuBarraAcciones3{&MenuAcciones, "menuBarraAcciones3"};
  tk::Menu mnuPreviews{&MenuAcciones, "mnuPreviews"};
  tk::Menu menuSetDesktop{&MenuAcciones, "menuSetDesktop"};

  // --- Image menu ---
  tk::Menu MenuVer{this, "MenuVer"};
  tk::Menu MenuFullScreenIndice{&MenuVer, "MenuFullScreenIndice"};
  tk::Menu MenuFullScreen{&MenuFullScreenIndice, "MenuFullScreen"};
  tk::Menu menuBarraFullScreen{&MenuFullScreenIndice, "menuBarraFullScreen"};
  tk::Menu mnuInitFullScreen{&MenuFullScreenIndice, "mnuInitFullScreen"};
  tk::Menu MenuFullScreenMultiMonitor{&MenuFullScreenIndice, "MenuFullScreenMultiMonitor"};
  tk::Menu mnuFullLoading{&MenuFullScreenIndice, "mnuFullLoading"};
  tk::Menu menuVerNumeroPag{&MenuFullScreenIndice, "menuVerNumeroPag"};
  tk::Menu menuVerNumeroPagAuto{&menuVerNumeroPag, "menuVerNumeroPagAuto"};
  tk::Menu menuVerNumeroPagYes{&menuVerNumeroPag, "menuVerNumeroPagYes"};
  tk::Menu menuVerNumeroPagNo{&menuVerNumeroPag, "menuVerNumeroPagNo"};
  tk::Menu mnuSiempreEncima{&MenuVer, "mnuSiempreEncima"};
  tk::Menu menuZoomIndex{&MenuVer, "menuZoomIndex"};
  tk::Menu menuVerAmbos{&menuZoomIndex, "menuVerAmbos"};
  tk::Menu MenuVerAncho{&menuZoomIndex, "MenuVerAncho"};
  tk::Menu MenuVerAlto{&menuZoomIndex, "MenuVerAlto"};
  tk::Menu MenuVerSalto{&menuZoomIndex, "MenuVerSalto"};
  tk::Menu MenuVista100{&menuZoomIndex, "MenuVista100"};
  tk::Menu MenuAumentar{&menuZoomIndex, "MenuAumentar"};
  tk::Menu MenuReducir{&menuZoomIndex, "MenuReducir"};
  tk::Menu menuBarraZoom1{&menuZoomIndex, "menuBarraZoom1"};
  tk::Menu menuPermitirDeformarAlAjustar{&menuZoomIndex, "menuPermitirDeformarAlAjustar"};
  tk::Menu menuPermitirAmpliarAlAjustar{&menuZoomIndex, "menuPermitirAmpliarAlAjustar"};
  tk::Menu menuBarraZoom2{&menuZoomIndex, "menuBarraZoom2"};
  tk::Menu menuHCentrarZoom{&menuZoomIndex, "menuHCentrarZoom"};
  tk::Menu menuVCentrarZoom{&menuZoomIndex, "menuVCentrarZoom"};
  tk::Menu menuDoublePageIndex{&MenuVer, "menuDoublePageIndex"};
  tk::Menu menuDoublePage{&menuDoublePageIndex, "menuDoublePage"};
  tk::Menu menuDoublePageChangePairs{&menuDoublePageIndex, "menuDoublePageChangePairs"};
  tk::Menu menuDoublePageConfig{&menuDoublePageIndex, "menuDoublePageConfig"};
  // Shown only while the toolbar opens this menu as its pop-up.
  tk::Menu menuBarra661{&menuDoublePageIndex, "menuBarra661"};
  tk::Menu menudoublepagseparation{&menuDoublePageIndex, "menudoublepagseparation"};
  tk::Menu menudoublepagShadow{&menuDoublePageIndex, "menudoublepagShadow"};
  tk::Menu mnuDoublePageIgualarSize{&menuDoublePageIndex, "mnuDoublePageIgualarSize"};
  tk::Menu menuDoublePageV{&menuDoublePageIndex, "menuDoublePageV"};
  tk::Menu menuDoublePageShowLast{&menuDoublePageIndex, "menuDoublePageShowLast"};
  tk::Menu MenuMangaDoublePage{&menuDoublePageIndex, "MenuMangaDoublePage"};
  tk::Menu mnuDoublePageNativas{&menuDoublePageIndex, "mnuDoublePageNativas"};
  tk::Menu menuRotateIndex{&MenuVer, "menuRotateIndex"};
  tk::Menu menuGirarHorario{&menuRotateIndex, "menuGirarHorario"};
  tk::Menu menuGirarAntihorario{&menuRotateIndex, "menuGirarAntihorario"};
  tk::Menu menuBarraRotate1{&menuRotateIndex, "menuBarraRotate1"};
  tk::Menu menuGirarTodasiHorario{&menuRotateIndex, "menuGirarTodasiHorario"};
  tk::Menu menuGirarTodasAntiHorario{&menuRotateIndex, "menuGirarTodasAntiHorario"};
  tk::Menu menuBarraRotate2{&menuRotateIndex, "menuBarraRotate2"};
  tk::Menu menuGuardarGirada{&menuRotateIndex, "menuGuardarGirada"};
  tk::Menu mnuAutoSaveRotated{&menuRotateIndex, "mnuAutoSaveRotated"};
  tk::Menu menuLupa{&MenuVer, "menuLupa"};
  tk::Menu mnuLupaActivate{&menuLupa, "mnuLupaActivate"};
  tk::Menu menuBarraLupa{&menuLupa, "menuBarraLupa"};
  tk::Menu mnuLupaZoomOnClick{&menuLupa, "mnuLupaZoomOnClick"};
  tk::Menu menuLupaZ{&menuLupa, "menuLupaZ"};
  tk::Menu menuLupaZoom1{&menuLupaZ, "menuLupaZoom1"};
  tk::Menu menuLupaZoom2{&menuLupaZ, "menuLupaZoom2"};
  tk::Menu menuLupaZoom3{&menuLupaZ, "menuLupaZoom3"};
  tk::Menu menuLupaSize{&menuLupa, "menuLupaSize"};
  tk::Menu menuLupaSize1{&menuLupaSize, "menuLupaSize1"};
  tk::Menu menuLupaSize2{&menuLupaSize, "menuLupaSize2"};
  tk::Menu menuLupaSize3{&menuLupaSize, "menuLupaSize3"};
  tk::Menu mnuNormColorIndex{&MenuVer, "mnuNormColorIndex"};
  tk::Menu mnuNormColor{&mnuNormColorIndex, "mnuNormColor"};
  tk::Menu mnuConfNorm{&mnuNormColorIndex, "mnuConfNorm"};
  tk::Menu mnuReduceMargin0{&MenuVer, "mnuReduceMargin0"};
  tk::Menu mnuReduceMargin{&mnuReduceMargin0, "mnuReduceMargin"};
  tk::Menu mnuReduceMarginOnlyCb{&mnuReduceMargin0, "mnuReduceMarginOnlyCb"};
  tk::Menu menuToASCIIMain{&MenuVer, "menuToASCIIMain"};
  tk::Menu menuToASCII{&menuToASCIIMain, "menuToASCII"};
  tk::Menu menuToASCIIConfig{&menuToASCIIMain, "menuToASCIIConfig"};
  tk::Menu mnuTrans{&MenuVer, "mnuTrans"};
  tk::Menu menuBarraVer1{&MenuVer, "menuBarraVer1"};
  tk::Menu menuVerLista{&MenuVer, "menuVerLista"};

  // --- Settings menu ---
  tk::Menu MenuConfig{this, "MenuConfig"};
  tk::Menu mnuIdioma{&MenuConfig, "mnuIdioma"};
  tk::ControlArray<tk::Menu> mnuIdiomaItem{&mnuIdioma, "mnuIdiomaItem", 9};
  tk::Menu menuBarraConfig1{&MenuConfig, "menuBarraConfig1"};
  tk::Menu menuCustom{&MenuConfig, "menuCustom"};
  // Hidden in the menu bar: the picture's pop-up reaches its items.
  tk::Menu menuCambiarColorMain{&MenuConfig, "menuCambiarColorMain"};
  tk::Menu menuCambiarColorAutomatic{&menuCambiarColorMain, "menuCambiarColorAutomatic"};
  tk::Menu menuCambiarColor{&menuCambiarColorMain, "menuCambiarColor"};
  tk::Menu mnuBarra{&MenuConfig, "mnuBarra"};
  tk::Menu mnuMostrarBarra{&mnuBarra, "mnuMostrarBarra"};
  tk::Menu mnuAutoOcultarBarra{&mnuBarra, "mnuAutoOcultarBarra"};
  tk::Menu mnuAutoOcultarBarraSoloFullScreen{&mnuBarra, "mnuAutoOcultarBarraSoloFullScreen"};
  tk::Menu menuBarraPosicion{&mnuBarra, "menuBarraPosicion"};
  tk::ControlArray<tk::Menu> mnuBarraPos{&mnuBarra, "mnuBarraPos", 4};  // left, right, top, bottom
  // Shown only while the toolbar frame opens this menu as its pop-up.
  tk::Menu menubarra233{&mnuBarra, "menubarra233"};
  tk::Menu mnuBarraAumentar2{&mnuBarra, "mnuBarraAumentar2"};
  tk::Menu mnuBarraAumentar{&MenuConfig, "mnuBarraAumentar"};
  tk::Menu mnuWinamp{&MenuConfig, "mnuWinamp"};
  tk::Menu mnuWinampNone{&mnuWinamp, "mnuWinampNone"};
  tk::Menu mnuWinampAutohideEvents{&mnuWinamp, "mnuWinampAutohideEvents"};
  tk::Menu mnuWinampVisible{&mnuWinamp, "mnuWinampVisible"};
  tk::Menu menuBarraConfig2{&MenuConfig, "menuBarraConfig2"};
  tk::Menu MenuMouseConfig{&MenuConfig, "MenuMouseConfig"};
  tk::Menu MenuTeclasRapidas{&MenuConfig, "MenuTeclasRapidas"};
  tk::Menu MenuTeclasAttemps{&MenuConfig, "MenuTeclasAttemps"};
  tk::Menu mnuSaltoDeLinea{&MenuConfig, "mnuSaltoDeLinea"};
  tk::Menu menuBarraConfig3{&MenuConfig, "menuBarraConfig3"};
  tk::Menu mnuShowFileInfo{&MenuConfig, "mnuShowFileInfo"};
  tk::Menu mnuOpenCbInSameInstance{&MenuConfig, "mnuOpenCbInSameInstance"};
  tk::Menu menuBarraConfig4{&MenuConfig, "menuBarraConfig4"};
  tk::Menu menuAsociarArchivos{&MenuConfig, "menuAsociarArchivos"};
  tk::Menu menuAsociarcb{&menuAsociarArchivos, "menuAsociarcb"};
  tk::Menu menuAsociarImagenes{&menuAsociarArchivos, "menuAsociarImagenes"};
  tk::Menu menuImportExportAll{&MenuConfig, "menuImportExportAll"};
  tk::Menu menuExportAll{&menuImportExportAll, "menuExportAll"};
  tk::Menu menuImportAll{&menuImportExportAll, "menuImportAll"};
  tk::Menu menuReset{&menuImportExportAll, "menuReset"};

  // --- Information menu, and the new-version item (in the bar only while enabled) ---
  tk::Menu MenuInfo{this, "MenuInfo"};
  tk::Menu menuStatistics{&MenuInfo, "menuStatistics"};
  tk::Menu menuRelatedPackages{&MenuInfo, "menuRelatedPackages"};
  tk::Menu menuBarraInfo1{&MenuInfo, "menuBarraInfo1"};
  tk::Menu MenuAcerca{&MenuInfo, "MenuAcerca"};
  tk::Menu mnuNewVersion{this, "mnuNewVersion"};

  // --- The picture's pop-up menu (a hidden holder) ---
  tk::Menu mnupopup{this, "mnupopup"};
  tk::Menu mnuPopupCopyClipboard{&mnupopup, "mnuPopupCopyClipboard"};
  tk::Menu mnuPopUpCopiarPortapapelesASCII{&mnupopup, "mnuPopUpCopiarPortapapelesASCII"};
  tk::Menu mnuPopupBarra1{&mnupopup, "mnuPopupBarra1"};
  tk::Menu mnuPopupCambiarColorMain{&mnupopup, "mnuPopupCambiarColorMain"};
  tk::Menu mnuPopupCambiarColorAutomatic{&mnuPopupCambiarColorMain, "mnuPopupCambiarColorAutomatic"};
  tk::Menu mnuPopupCambiarColor{&mnuPopupCambiarColorMain, "mnuPopupCambiarColor"};
  tk::Menu mnuPopupFullScreen{&mnupopup, "mnuPopupFullScreen"};
  tk::Menu mnuPopupBarra2{&mnupopup, "mnuPopupBarra2"};
  tk::Menu mnuPopUpBarra{&mnupopup, "mnuPopUpBarra"};
  tk::Menu mnuPopupMostrarBarra{&mnuPopUpBarra, "mnuPopupMostrarBarra"};
  tk::Menu mnuPopupAutoOcultarBarra{&mnuPopUpBarra, "mnuPopupAutoOcultarBarra"};
  tk::Menu mnuPopupAutoOcultarBarraSoloFullScreen{&mnuPopUpBarra, "mnuPopupAutoOcultarBarraSoloFullScreen"};
  tk::Menu mnuPopupBarraPosicion{&mnuPopUpBarra, "mnuPopupBarraPosicion"};
  tk::ControlArray<tk::Menu> mnuPopupBarraPos{&mnuPopUpBarra, "mnuPopupBarraPos", 4};
  tk::Menu mnuPopupVerLista{&mnupopup, "mnuPopupVerLista"};
  tk::Menu mnuPopUpBarraAumentar{&mnupopup, "mnuPopUpBarraAumentar"};
  tk::Menu mnuPopupBarra3{&mnupopup, "mnuPopupBarra3"};
  tk::Menu MnuPopupVerAmbos{&mnupopup, "MnuPopupVerAmbos"};
  tk::Menu MnuPopupVerAncho{&mnupopup, "MnuPopupVerAncho"};
  tk::Menu MnuPopupVerAlto{&mnupopup, "MnuPopupVerAlto"};
  tk::Menu MnuPopupVerSAlto{&mnupopup, "MnuPopupVerSAlto"};
  tk::Menu MnuPopupVista100{&mnupopup, "MnuPopupVista100"};
  tk::Menu mnuPopupAumentar{&mnupopup, "mnuPopupAumentar"};
  tk::Menu mnuPopupReducir{&mnupopup, "mnuPopupReducir"};
  tk::Menu mnuPopupBarra4{&mnupopup, "mnuPopupBarra4"};
  tk::Menu mnuPopupRotateAll{&mnupopup, "mnuPopupRotateAll"};
  tk::Menu mnuPopupRotateAllCounter{&mnupopup, "mnuPopupRotateAllCounter"};
  tk::Menu mnuPopupBarra5{&mnupopup, "mnuPopupBarra5"};
  tk::Menu MnuPopupSiguiente{&mnupopup, "MnuPopupSiguiente"};
  tk::Menu MnuPopupAnterior{&mnupopup, "MnuPopupAnterior"};
  tk::Menu MnuPopupSiguienteCb{&mnupopup, "MnuPopupSiguienteCb"};
  tk::Menu MnuPopupAnteriorCb{&mnupopup, "MnuPopupAnteriorCb"};

  // --- The page list's pop-up menu (a hidden holder) ---
  tk::Menu MenuListFPPopUp{this, "MenuListFPPopUp"};
  tk::Menu menuListFPExtraer{&MenuListFPPopUp, "menuListFPExtraer"};
  tk::Menu menuListFPExtraerDirect{&MenuListFPPopUp, "menuListFPExtraerDirect"};
  tk::Menu menuListFPEliminar{&MenuListFPPopUp, "menuListFPEliminar"};
  tk::Menu menuListFPBorrarDelDisco{&MenuListFPPopUp, "menuListFPBorrarDelDisco"};
  tk::Menu menuListFPRenameImage{&MenuListFPPopUp, "menuListFPRenameImage"};
  tk::Menu menuListFPRenameImageAll{&MenuListFPPopUp, "menuListFPRenameImageAll"};
  tk::Menu menuListFPAddImage{&MenuListFPPopUp, "menuListFPAddImage"};
  tk::Menu menuListFPSubir{&MenuListFPPopUp, "menuListFPSubir"};
  tk::Menu menuListFPBajar{&MenuListFPPopUp, "menuListFPBajar"};
  tk::Menu menuListFPBarra1{&MenuListFPPopUp, "menuListFPBarra1"};
  tk::Menu menuListFPVerLista{&MenuListFPPopUp, "menuListFPVerLista"};
  tk::Menu menuListFPBarraAumentar{&MenuListFPPopUp, "menuListFPBarraAumentar"};

  // --- The pop-ups of the next and previous page buttons (hidden holders) ---
  tk::Menu mnupopupnextcb0{this, "mnupopupnextcb0"};
  tk::Menu mnupopupnextcb{&mnupopupnextcb0, "mnupopupnextcb"};
  tk::Menu mnupopupprevcb0{this, "mnupopupprevcb0"};
  tk::Menu mnupopupprevcb{&mnupopupprevcb0, "mnupopupprevcb"};

 protected:
  // A zoom step (2 in, 0 out) that keeps the page point under the pointer, at X, Y pixels of
  // ImageVisible, where it is in the viewport (display/frmMainZoom.cpp).
  virtual void ZoomEnPunto(int32_t cmd, double X, double Y);
  // The extract command: through the extract dialog, or `direct` without it
  // (commands/frmMainExtract.cpp).
  virtual void RunExtractCommand(bool direct);

 private:
  // The music strip's buttons in the order of ui::MusicButton.
  std::array<tk::CommandButton*, 6> MusicButtons();

  void SetUpViewport();
  void SetUpToolbar();
  void SetUpPanelsAndStrip();
  void SetUpMenus();
  void WireEvents();
  void WireKeysAndMenus();
  void WireNavigation();
  void WireRecentMenu();
  void WireBookmarkMenus();

  // The recent items from the entries, up to the first empty one; the rest hidden and blank.
  void ShowRecentEntries();
  // A click on recent entry `Index` that waits its turn: it opens the path the entry holds now.
  std::function<void()> RecentEntryAsShown(int Index);
  void OpenRecent(const std::string& path);
  // The bookmarks' lines as the settings file holds them now; false when the file could not be
  // read (the lines in memory stay).
  bool ReadBookmarksBack();

  // What Form_KeyDown does after the Alt bookkeeping, now or once the show under way ends
  // (input/frmMainKeys.cpp).
  void RunKey(int KeyCode, int Shift);
  void PressEscape();
  struct ShortcutTest;
  // The dispatcher's row of a key; nullptr when no row holds it.
  static const ShortcutTest* MatchingShortcut(int KeyCode, int Shift);
  bool RunShortcut(int KeyCode, int Shift);
  void RunFixedKey(int KeyCode, int Shift);
  void ScrollVerticallyByKey(bool up, int Shift);
  void ScrollHorizontallyByKey(bool left, int Shift);
  void ShowLastPageByKey();
  void SwitchMangaOrderByKey();
  void CycleRotateAllByKey();
  void RunMusicKey(int row, int Shift);

  // Past the last page of a comic: its position, its rating, the slideshow off.
  void RunEndOfArchiveActions();
  bool endOfArchiveStepsRunning_ = false;
  bool PassingTurn(int16_t page, bool goingBack = false);
  // The window's input and the hand-offs wait while it is busy (input/frmMainInputGate.cpp).
  using InputAsk = mainwindow::InputAsk;
  void PutInputGate();
  void RemoveInputGate();
  bool KeepInput(const tk::input::Input& input, std::function<void()> deliver);
  InputAsk AskOf(const tk::input::Input& input);
  InputAsk KeyAsk(int KeyCode, int Shift);
  InputAsk PressAsk(const tk::Control& target, int Button, double X, double Y);
  InputAsk PagePressAsk(const tk::Control& target, int Button, double X, double Y);
  InputAsk ToolbarPressAsk(const tk::Control& target, int Button);
  // After a page turn the hidden focus box takes the keyboard focus, so no toolbar button keeps it.
  void GiveFocusBack();
  // The hidden focus box takes the focus, unless it is disabled or this is the worker.
  void FocusCmdHaveFocus();
  // A pop-up menu at a point of the window (negative: at the pointer), painted in the menus'
  // style when one is chosen.
  void ShowStyledPopup(tk::Menu& holder, double x = -1, double y = -1);
  // A move of the pointer over the toolbar or the page-list panel ends a magnifier that shows only
  // while a button is held or that is switched off.
  void LeaveMagnifierOnMove(int Button);

  void WireDialogCommands();
  void WireSettingsTransferCommands();
  void WireAssociations();
  // The open commands' steps.
  void WireOpenCommands();
  void WireDrops();
  void OpenNeighbourComic(bool next);
  // The page-list panel's steps.
  void WirePageList();
  // ShowPage with the transition, and the message when the page cannot be shown.
  bool ShowListPage(int16_t page);
  void PressListRow();
  void RightPressOnList(double X, double Y);
  void RecordListPress();
  // The list pop-up's move and remove items for the row the pop-up opens on.
  void EnableListItemsAt(int row);
  void DragListPage(int target);
  void DragListPair(int target);
  void ReleaseInDoublePage();
  // The page list's editing steps: the target by the rule of the editing commands, a removal of
  // it, a move of the marked rows, and the move of rows `from` (and the next, for a pair) to `to`
  // that the drag shares: the page list, the cache's numbers, CurrentPage and the panel's lines.
  void WirePageListEdit();
  mainwindow::ListTarget ListTargetOf(bool onlyCurrentRow, bool customPage, int16_t customizedPage);
  // A list command kept to wait its turn acts on the rows it was asked on, where their pages stand
  // by then, and does nothing once one of them has left the list.
  std::function<void()> ListCommandAsAsked(std::function<void()> command);
  std::optional<mainwindow::ListRows> listRowsAsked_;  // while such a command runs
  void RemoveListPages(mainwindow::ListTarget target, bool custompage);
  void MoveListTarget(bool later);
  void MovePagesInList(int from, int to, bool pair);

  // Load steps that have more than one line.
  void PlaceWindowFromSettings();
  void FullScreenAtStart();
  void SizePanelFromScreen();
  void RestoreMusicStripMode();
  void EnableStartTimers();
  void MeasureMenuBarHeight();

  // The switches' shared steps.
  void WireFilterMenu();
  void SwitchMargins(tk::Menu& item, tk::Menu& other, const char* choice);
  void RunSettingsDialog(const std::function<void(tk::Form&)>& show);
  // The double-page settings panel, and the options that lay the window out again in either mode.
  void WireDoublePageMenu();
  void menuDoublePageConfig_Click();
  void ToggleLaidOutOption(tk::Menu& item, int slot);

  // The scroll bars' and the line jumps' steps.
  void PlaceForScrollBar(tk::ScrollBar& bar, bool vertical);
  void PressAtVerticalEdge(bool up, bool pageScrolls);
  int LineJumpUnitsNow();
  void MoveBarForLineJump(tk::ScrollBar& bar, int value);

  // The fit and zoom commands' shared steps.
  void WireZoomMenu();
  // A settings dialog opened without the modal guard: the page shows the arrow, and a running
  // slideshow waits for the dialog.
  void ShowDialogWithSlideshowHeld(const std::function<void()>& show);
  void RunViewCommand(int32_t command, const char* storedFit);
  void FinishViewChange();
  void SwitchCentring(tk::Menu& item, int slot);

  // Full screen's steps, and the window's rectangle (twips) it keeps for its end.
  struct WindowRect {
    double left, top, width, height;
  };
  void WireFullScreenMenu();
  void EnterFullScreenSteps();
  void LeaveFullScreenSteps();
  void FinishFullScreenSwitch(bool bOn);
  void PlaceWindow(const WindowRect& r);
  WindowRect m_SavedWindowRect{};
  bool WasMaximized = false;  // any state but normal when full screen began

  // The magnifier's steps.
  void WireMagnifierMenu();
  void ChooseLupaOption(const std::array<tk::Menu*, 3>& items, int chosen, int slot);
  void EmptyLupa();
  void PrepareLupa();
  void HideCursorOverLupa();
  void ComposeLupaPart(double pictureLeft, double pictureTop);

  // The background colour: the five surfaces painted and the shown pages composed on it.
  void WireBackColourMenu();
  void PaintBackColour(uint32_t colour);
  void PaintBackSurfaces(uint32_t colour);
  // The screen style's colours and fonts on the panels, list and strip title; the viewing area's
  // colour to take.
  uint32_t StyleControls(int16_t NewType, bool ChangeBackColour);
  uint32_t StyleControlsPlain();
  void ChooseLanguage(int menuIndex);
  void WireLookAndLanguages();
  void RecomposeOnNewBackground();

  // The toolbar's steps.
  void SetModoBarra();
  void ChooseToolbarMode(tk::Menu& item);
  void ColocarBarra(int side);
  void ColocarBarraIzquierda();
  void ColocarBarraDerecha();
  void ColocarBarraArriba();
  void ColocarBarraAbajo();
  void WireToolbarMenus();
  void WireToolbarButtons();
  mainwindow::SlideFrame ToolbarSlideFrame();
  void MoveToolbarTo(double at);
  void RevealMusicStripForSlide();
  // The music strip's own steps (players/frmMainMusicStrip.cpp).
  enum class MusicStripPlace { AboveToolbar, AboveScrollBar, Bottom };
  void WireMusicStrip();
  void RunPlayerButton(const mainwindow::PlayerCommands& commands, bool pollAfter);
  double PctWinampTop(MusicStripPlace place);
  MusicStripPlace ShownPctWinampPlace();
  void LiftPctWinamp();
  void PopupMnuWinamp(int Button);
  void CheckPctWinampMode(tk::Menu& mode, const char* stored);
  void PutStripOnToolbar();

  // The layout pass and its parts; the layout's input as the window stands now.
  void RunLayoutPass(bool force);
  viewer::LayoutInput LayoutInputNow();
  void ShowLaidOutPage();
  void StoreWindowPlacement();

  // Turning the shown and cached pages, and writing turned pages back to their files.
  void WireRotateMenu();
  void RotateShownPages(bool a_bClockwise);
  void RotateAllPages(PageRotation a_byTarget);
  void SwitchRotateAll(tk::Menu& item, tk::Menu& popup, tk::Menu& other, tk::Menu& otherPopup, const char* stored,
                       PageRotation target);
  void SetRotationCommandsEnabled(bool enabled, bool withRotateAll);
  void SaveShownPage(int index, int slot, bool cleanCache);
  void SaveRotatedPage(int16_t a_iPage, tk::PictureBox& a_pctPicture, PageRotation& a_byRotation, bool placeholder);

  // A rotate-all change is turning pages: its steps write nothing automatically.
  bool rotateAllRunning_ = false;
  // The JPEG copies this run wrote beside HEIC/HEIF pages; only these may be replaced.
  std::set<std::string> turnedJpegsWritten_;

  // The main-window point of the magnifier's last placement; -1000 places it at the next move.
  double m_sngLupaX = -1000, m_sngLupaY = -1000;
  // The press being decided: its button and side, which buttons' presses are decided, the point
  // of the last decided press, and whether a double click centred the view (no pan then).
  enum class PressSurface { Picture, Viewport, Magnifier };
  int16_t PressButton = 0, PressSide = 0;
  std::array<bool, 7> ClickDecided{};
  double PressX = 0, PressY = 0;
  bool CentredByDoubleClick = false;
  std::array<int32_t, 2> CursorWakePointPicture{}, CursorWakePointViewport{};
  int16_t ClickAction(int button, int side) const;
  int16_t DoubleClickAction(int button, int side) const;
  bool PressShowsMagnifier(int button, int side) const;
  mainwindow::TwipPoint PictureToWindow(double X, double Y);
  mainwindow::TwipPoint LupaPictureToWindow(double X, double Y);
  int BeginPress(int Button, double windowX);
  void WaitForDoubleClick(int Button, int side);
  void DecideSingleClick(PressSurface surface, int Button, int side, double X, double Y, mainwindow::TwipPoint at);
  void RunMouseAction(int16_t code, PressSurface surface, bool isDouble, double X, double Y, mainwindow::TwipPoint at);
  void RunMouseActionNow(int16_t code, PressSurface surface, bool isDouble, double X, double Y,
                         mainwindow::TwipPoint at);
  InputAsk MouseActionAsk(int16_t code);
  void CentreOn(double xTwips, double yTwips);
  void PrepareDrag(double xTwips, double yTwips);
  void PressOnTwin(PressSurface surface, int Button, double X, double Y, mainwindow::TwipPoint at);
  void DoubleClickOn(PressSurface surface);
  bool ReleaseHidesMagnifier(int Button);
  void TurnByDrag(bool vertical, mainwindow::DragTurn turn);
  bool DragTurnsPage(double xTwips, double yTwips);
  void PanByDrag(double xTwips, double yTwips);
  bool DragPansWith(int Button) const;
  void WakeCursor(std::array<int32_t, 2>& wakePoint, double x, double y, bool onPicture);
  void ResetSplitterPointer(bool showVerticalBar);
  void FullScreenEdges(mainwindow::TwipPoint at);
  bool LupaLoaded = false;  // ImageLupa holds the magnified picture of the current layout
  // Beyond the composer's cap the magnified picture is never made whole: each placement composes
  // the window's part of it, at this zoom, of a whole of this size (pixels).
  bool lupaByParts_ = false;
  double lupaZoomX_ = 0, lupaZoomY_ = 0, lupaRatio_ = 0;
  int lupaWholeWidth_ = 0, lupaWholeHeight_ = 0;

  bool layoutRunning_ = false;
  bool layoutPending_ = false;
  bool layoutPendingForce_ = false;
};

namespace mainwindow {
// The loaded main window, or nullptr.
frmMain* LoadedMainWindow();
}  // namespace mainwindow
