#pragma once

#include <cstdint>

#include "platform/toolkit/Menu.h"
#include "platform/toolkit/PictureBox.h"

// The main window's menu items and commands that the page engine (through its door) and the windows
// above it (the slideshow's, the settings dialogs, the export dialogs) read, tick and run: the main
// window implements this and installs itself, so none of them includes it. Without a main window (tests that load
// none) there is none, and they read nothing and run nothing.
namespace ui {

enum class MainMenuItem {
  MenuSiguiente,
  MenuAnterior,
  mnuReduceMargin,
  menuAutoShow,
  menuDoublePage,
  menudoublepagseparation,
  menudoublepagShadow,
  mnuDoublePageIgualarSize,
  menuDoublePageV,
  menuDoublePageShowLast,
  MenuMangaDoublePage,
  mnuDoublePageNativas,
  menuDoublePageChangePairs,
  mnuNormColor,
  menuToASCII,
  menuZoomIndex,
  MenuVerSalto,
  menuAsociarcb,
  menuAsociarImagenes,
  menuExtraerACarpeta,
  menuListFPExtraer,
  menuListFPExtraerDirect,
  menuListFPEliminar,
  menuListFPBorrarDelDisco,
  menuListFPRenameImage,
  menuListFPRenameImageAll,
  MenuArchivo,
  menuPermitirDeformarAlAjustar,
  menuVerAmbos,
  MenuVerAlto,
  MenuVerAncho,
  MenuVista100,
  MenuAumentar,
  MenuReducir,
  menuVCentrarZoom,
  menuHCentrarZoom,
  menuSelecIntervaloAutoShow,
  mnuInitFullScreen,
  MenuFullScreen,
  menuVerLista,
  menuBookMark,
  mnuReduceMarginOnlyCb,
  MenuPagina,
  mnuAutoOcultarBarra,
  menuCrearComprimido,
  menuCrearVideo,
  menuImprimir,
  mnuCopiarPortapapeles,
  mnuPopupCopyClipboard,
  mnuCopiarPortapapelesASCII,
  mnuPopUpCopiarPortapapelesASCII,
  menuGirarAntihorario,
  menuGirarHorario,
  menuSetDesktop,
  mnuLupaActivate,
  mnuPreviews,
  mnuNextCBFile,
  mnuPrevCBFile,
  menuFileInfo,
  menuListFPAddImage,
  MenuUnaImagen,
};
inline constexpr int kMainMenuItems = static_cast<int>(MainMenuItem::MenuUnaImagen) + 1;

class MainWindowItems {
 public:
  virtual ~MainWindowItems() = default;

  // frmMain itself, the owner of the dialogs.
  virtual tk::Form& ItemsOwner() = 0;
  virtual tk::Menu& ItemOf(MainMenuItem item) = 0;
  // The item's Click handler, whether or not the item is enabled.
  virtual void ClickItem(MainMenuItem item) = 0;

  // The ASCII-art view switched to the item's tick; false when the library failed.
  virtual bool ApplyAsciiViewState() = 0;
  // The line-jump fit of the zoom menu in force (frmMain.VerSaltoActivo).
  virtual void SetVerSaltoActivo(bool active) = 0;
  // The language menu's item `index` chosen.
  virtual void mnuIdiomaItem_Click(int index) = 0;
  // One page of the list (1-based) removed from the list, or deleted from the disk too.
  virtual void menuListFPEliminarSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage) = 0;
  virtual void menuListFPBorrarDelDiscoSub(bool bRemoveOnlyListIndex, bool custompage, int16_t customizedPage) = 0;
  virtual void menuListFPRenameImageSub(bool bRenameOnlyListIndex, bool bRenameAll, bool bCustomRenamePage,
                                        int16_t customizedPage) = 0;
  // The transition effects' drawing surface over the page (frmMain.ImageTrans).
  virtual tk::PictureBox& TransitionSurface() = 0;
};

namespace detail {
inline MainWindowItems*& InstalledMainItems() {
  static MainWindowItems* installed = nullptr;
  return installed;
}
}  // namespace detail

// The installed main window, or nullptr.
inline MainWindowItems* MainItems() {
  return detail::InstalledMainItems();
}
// The main window installs itself (nullptr when it goes).
inline void SetMainItems(MainWindowItems* window) {
  detail::InstalledMainItems() = window;
}

// An item's tick; false without a main window.
inline bool MainItemChecked(MainMenuItem item) {
  MainWindowItems* main = MainItems();
  return main != nullptr && main->ItemOf(item).Checked();
}
inline void SetMainItemChecked(MainMenuItem item, bool checked) {
  if (MainWindowItems* main = MainItems()) main->ItemOf(item).SetChecked(checked);
}
// The item's Click handler; nothing without a main window.
inline void ClickMainItem(MainMenuItem item) {
  if (MainWindowItems* main = MainItems()) main->ClickItem(item);
}

}  // namespace ui
