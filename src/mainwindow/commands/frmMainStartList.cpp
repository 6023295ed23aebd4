// The window's part of starting a new list: the commands the old document may have switched off,
// the slideshow and full screen, the page panel, the new document's colour and margin options, its
// default view, its commands and the toolbar. The page engine tells each step as it gets there.
#include <algorithm>
#include <array>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "imaging/PageFilterArguments.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "ui/ToolbarLayout.h"

namespace {

using modMainStart::OpenMode;
using modMainStart::OpenModes;

// Only switches commands on. The button that changes the pairs depends on double page being
// checked, so it is left alone otherwise.
void ResetDocumentCommands(frmMain& f) {
  f.menuDoublePage.SetEnabled(true);
  f.cmdDoublePage.SetEnabled(true);
  if (f.menuDoublePage.Checked()) f.cmdDoublePagePairs.SetEnabled(true);
  f.menuSelecIntervaloAutoShow.SetEnabled(true);
}

// The order matters: the list box is loaded before the panel may appear, and the panel test reads
// the full-screen state, so it follows the step that can change it. Starting in full screen
// applies to the first list only, so that opening another document doesn't force a reader who left
// full screen back into it.
void LeaveSlideshowAndShowPanel(frmMain& f, bool firstList) {
  if (f.menuAutoShow.Checked()) f.menuAutoShow_Click();
  if (f.mnuInitFullScreen.Checked() && !f.MenuFullScreen.Checked() && firstList) f.menuFullScreen_Click();
  f.FP_CargarListBox();
  if (f.menuVerLista.Checked() && !f.pct_FPVisible && !f.m_bFullScreen) f.FP_Mostrar();
}

void ApplyDocumentOptions(frmMain& f) {
  // Bookmarks are offered for every open mode except loose images and video.
  f.menuBookMark.SetEnabled(OpenMode != OpenModes::Images && OpenMode != OpenModes::Video);
  f.UpdateMenuReduceMargin();
  if (modMainStart::NormalColourSuspended) modMainStart::SuspendNormalColour();
  const bool comic = modVisualFunctions::IsComicArchiveOpen();
  // Only when both settings are on does the colour item follow the kind of document: checked for a
  // comic archive, unchecked for everything else. With either one off, the item and its button
  // stay as they are.
  if (cfg::Flag(cfg::kNormColorSlot) && cfg::Flag(cfg::kNormOnlyComicsSlot)) {
    f.mnuNormColor.SetChecked(comic);
    f.LightButton(f.cmdFilter, comic);
  }
  // With the comics-only item checked, the button shows whether this document is a comic;
  // otherwise it shows the general margin item's own state.
  f.LightButton(f.CmdReduceMargin, f.mnuReduceMarginOnlyCb.Checked() ? comic : f.mnuReduceMargin.Checked());
}

// The view a new document opens in; a second document keeps the view the reader chose.
void ApplyDefaultViewMode(frmMain& f, bool firstList) {
  const std::array<tk::Menu*, 5> modes = {&f.MenuVerAncho, &f.menuVerAmbos, &f.MenuVista100, &f.MenuVerAlto,
                                          &f.MenuVerSalto};
  const bool anyChecked = std::any_of(modes.begin(), modes.end(), [](tk::Menu* item) { return item->Checked(); });
  // A later list still gets the default when no mode is checked.
  if (anyChecked && !firstList) return;
  // All five modes are cleared before one is set, so that two are never checked together. Only
  // three of them have a toolbar button; MenuVerAlto and MenuVerSalto are shown by their menu
  // items alone.
  for (tk::Menu* item : modes) item->SetChecked(false);
  for (tk::Control* button : {&f.cmdAjustar, &f.cmdAjustarAmbos, &f.cmd100}) f.LightButton(*button, false);
  // The stored default view counts for archives and PDF only; the other modes open with
  // menuVerAmbos whatever the setting says.
  if (OpenMode != OpenModes::Archive && OpenMode != OpenModes::Pdf) {
    f.LightButton(f.cmdAjustarAmbos, true);
    f.menuVerAmbos.SetChecked(true);
    return;
  }
  // A stored value outside 0 to 4 matches no branch and leaves all modes unchecked. The next list
  // then passes the test at the top and tries the default again.
  if (cfg::Is(cfg::kDefaultViewSlot, 0)) {
    f.LightButton(f.cmdAjustar, true);
    f.MenuVerAncho.SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 1)) {
    f.LightButton(f.cmdAjustarAmbos, true);
    f.menuVerAmbos.SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 2)) {
    f.MenuVerAlto.SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 3)) {
    f.LightButton(f.cmd100, true);
    f.MenuVista100.SetChecked(true);
  } else if (cfg::Is(cfg::kDefaultViewSlot, 4)) {
    f.MenuVerSalto.SetChecked(true);
  }
}

// Switches on what works with any open document, then sets the commands that depend on the open
// mode both ways, so that a change from an archive to loose images also turns the archive commands
// off.
void EnableDocumentCommands(frmMain& f) {
  if (f.menuDoublePage.Checked()) f.menuDoublePageChangePairs.SetEnabled(true);
  for (tk::Menu* item : {&f.MenuSiguiente,
                         &f.MenuAumentar,
                         &f.MenuReducir,
                         &f.MenuPagina,
                         &f.MenuVerAncho,
                         &f.MenuVista100,
                         &f.menuAutoShow,
                         &f.mnuAutoOcultarBarra,
                         &f.menuCrearComprimido,
                         &f.menuCrearVideo,
                         &f.menuImprimir,
                         &f.MenuVerAlto,
                         &f.menuVerAmbos,
                         &f.mnuCopiarPortapapeles,
                         &f.mnuPopupCopyClipboard,
                         &f.mnuCopiarPortapapelesASCII,
                         &f.mnuPopUpCopiarPortapapelesASCII,
                         &f.menuGirarAntihorario,
                         &f.menuGirarHorario,
                         &f.menuExtraerACarpeta,
                         &f.menuSetDesktop,
                         &f.MenuFullScreen,
                         &f.mnuLupaActivate,
                         &f.mnuPreviews}) {
    item->SetEnabled(true);
  }
  // Only ever enabled here: the line-jump fit may still be on from before its setting was cleared.
  if (cfg::Flag(cfg::kLineJumpMeasureSlot)) f.MenuVerSalto.SetEnabled(true);

  const bool archive = OpenMode == OpenModes::Archive;
  f.mnuNextCBFile.SetEnabled(archive);
  f.mnuPrevCBFile.SetEnabled(archive);
  // File information needs both an open archive and one that counts as a comic; the next and
  // previous file commands need only the archive.
  f.menuFileInfo.SetEnabled(archive && modVisualFunctions::IsComicArchiveOpen());
  const bool images = OpenMode == OpenModes::Images;
  // Adding, renaming and deleting work on loose image files, so they are off for archives, PDF and
  // the other modes.
  for (tk::Menu* item :
       {&f.menuListFPAddImage, &f.menuListFPRenameImage, &f.menuListFPRenameImageAll, &f.menuListFPBorrarDelDisco}) {
    item->SetEnabled(images);
  }
  tk::Menu& openImage = f.MenuUnaImagen;
  openImage.SetVisible(false);
  // The same item adds an image to a list of loose images and opens one otherwise, so its caption
  // is rebuilt for each list. The tab puts the shortcut into the menu's right-hand column, and the
  // shortcut is read from the settings each time, so a changed key shows here.
  openImage.SetCaption(AppLanguage.GetString(images ? "FRM1_MENULISTFPADDIMAGE" : "FRM1_MENU_OPENIMAGE") + "\t" +
                       modShortcutKeys::ShortcutToText(
                           modMainStart::Setting(modShortcutKeys::ModifierSlot(modShortcutKeys::kOpenImageRow)),
                           modMainStart::Setting(modShortcutKeys::KeySlot(modShortcutKeys::kOpenImageRow)), false));
  openImage.SetVisible(true);
}

// The first list brings the toolbar in; later ones only fit its frame.
void PrepareToolbar(frmMain& f, bool firstList) {
  if (!firstList) {
    ui::ResizeToolbarFrame(f.Toolbar(), false, false);
    return;
  }
  // The buttons get their size before the frame becomes visible.
  ui::ScaleToolbarButtons(f.Toolbar());
  f.frmControles.SetVisible(true);
}

}  // namespace

// Runs the part of the work that belongs to the step the page engine reports. Within Prepare, the
// panel and full screen come first, then the document's options, then its view. Prepare and
// Commands use firstList to tell the program's first list from later ones.
void frmMain::StartList(const viewer::ListStart& step) {
  using Step = viewer::ListStart::Step;
  switch (step.step) {
    case Step::Reset:
      ResetDocumentCommands(*this);
      break;
    case Step::Prepare:
      LeaveSlideshowAndShowPanel(*this, step.firstList);
      ApplyDocumentOptions(*this);
      ApplyDefaultViewMode(*this, step.firstList);
      break;
    case Step::Commands:
      EnableDocumentCommands(*this);
      PrepareToolbar(*this, step.firstList);
      break;
    case Step::FirstShowOver:
      MeterfrmControles();
      break;
  }
}
