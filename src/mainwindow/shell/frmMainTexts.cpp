// The main window's texts in the selected language. So far each item takes the plain text of
// its key; the keyboard shortcuts after the texts come with the shortcut captions.
#include <string>
#include <vector>

#include "containers/ExtractNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"

namespace {

using Item = tk::Menu frmMain::*;
using Button = tk::CommandButton frmMain::*;

struct ItemText {
  Item item;
  const char* key;
};

struct ButtonTip {
  Button button;
  const char* key;
  bool rightClickHint;  // the text that says a right click configures the button follows
};

struct Copy {
  Item copy;
  Item source;
};

using M = frmMain;

const std::vector<ItemText>& ItemTexts() {
  static const std::vector<ItemText> texts = {
      // File menu
      {&M::MenuArchivo, "FRM1_MENU_FILE"},
      {&M::MenuListaArchivos, "FRM1_MENU_OPENFILES"},
      {&M::MenuDirectorio, "FRM1_MENU_OPENDIRECTORY"},
      {&M::MenuAbrirComprimido, "FRM1_MENU_OPENCOMPRESSEDFILE"},
      {&M::MenuAbrirPDF, "FRM1_MENU_OPENPDF"},
      {&M::MenuAbrirVideo, "FRMVIDEO_OPENVIDEO"},
      {&M::menuSearch, "FRM1_MENU_SEARCH"},
      {&M::menuCrearComprimido, "FRM1_MENU_CREATECOMPRESSEDFILE"},
      {&M::menuExtraerACarpeta, "FRM1_MENU_EXTRACTTOFOLDER"},
      {&M::menuCrearVideo, "FRMVIDEO_CREATEVIDEO"},
      {&M::mnuCopiarPortapapeles, "FRM1_MENU_COPYTOCLIPBOARD"},
      {&M::mnuCopiarPortapapelesASCII, "FRM_CONVERTOASCIICOPYCLIPBOARD"},
      {&M::menuImprimir, "FRM1_MENU_PRINT"},
      {&M::menuFileInfo, "FRM_CBFILEINFO"},
      {&M::menuBookMark, "FRM1_SETBOOKMARKS"},
      {&M::menuGBookmark, "FRM1_GETBOOKMARKS"},
      {&M::menuBorrarBookmarks, "FRM1_CLEANALLBOOKMARKS"},
      {&M::MenuRecientes, "FRM1_MENU_RECENTFILES"},
      {&M::menuBorrarRecientes, "FRM1_MENU_CLEARRECENTFILES"},
      {&M::mnuDoNotSaveRecent, "FRM1_MENU_DONOTSAVERECENTS"},
      {&M::mnuContinuarUltVisionado, "FRM1_MENURECUPERARULTVISIONADO"},
      {&M::mnuGuardarPosicion, "FRMMAIN_GUARDARPOSICIONCB"},
      {&M::mnuReduceMargin, "FRMMAIN_REDUCEMARGINS"},
      {&M::mnuReduceMarginOnlyCb, "FRMMAIN_REDUCEMARGINS2"},
      {&M::MenuSalir, "FRM1_MENU_EXIT"},
      // Actions menu
      {&M::MenuAcciones, "FRM1_MENU_ACTION"},
      {&M::MenuSiguiente, "FRM1_MENU_NEXTPAGE"},
      {&M::MenuAnterior, "FRM1_MENU_PREVIOUSPAGE"},
      {&M::MenuPagina, "FRM1_MENU_SELECTPAGE"},
      {&M::menuAutoShowMain, "FRM1_MENU_AUTOTURNPAGES"},
      {&M::menuAutoShow, "MSGBOXSTARTPRESENTATION"},
      {&M::menuAutoShowByLine, "FRM1_MENU_AUTOTURNPAGESBYLINE"},
      {&M::menuSelecIntervaloAutoShow, "FRM1_MENU_SELECTINTERVALTIME"},
      {&M::mnuPrevCBFile, "FRM1_MENUPREVCBFILE"},
      {&M::mnuNextCBFile, "FRM1_MENUNEXTCBFILE"},
      {&M::mnuPreviews, "FRM1_MENUPREVIEWS"},
      {&M::menuSetDesktop, "FRM1_MENU_SETDESKTOPIMAGE"},
      // Image menu
      {&M::MenuVer, "FRM1_MENU_SIZE"},
      {&M::MenuFullScreenIndice, "FRM1_MENU_FULLSCREENINDICE"},
      {&M::MenuFullScreen, "FRM1_MENU_FULLSCREEN"},
      {&M::mnuInitFullScreen, "FRM1_MENUINITFULLSCREEN"},
      {&M::MenuFullScreenMultiMonitor, "FRMMAIN_FULLSCREENMULTIMONITOR"},
      {&M::mnuFullLoading, "FRM1_TITLELOADINGFULLSCREEN"},
      {&M::menuVerNumeroPag, "FRM1_MENU_PAGENUMBERFULLSCREEN"},
      {&M::menuVerNumeroPagAuto, "FRM1_MENUWINAMPAUTOHIDE"},
      {&M::menuVerNumeroPagYes, "FRM1_MENUWINAMPVISIBLE"},
      {&M::menuVerNumeroPagNo, "FRM1_MENUWINAMPNONE"},
      {&M::mnuSiempreEncima, "FRM1_MENU_ALWAYSONTOP"},
      {&M::menuVerAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT"},
      {&M::MenuVerAncho, "FRM1_MENU_FITWIDTH"},
      {&M::MenuVerAlto, "FRM1_MENU_FITHEIGHT"},
      {&M::MenuVerSalto, "FRM1_MENU_FITLINEJUMP"},
      {&M::MenuVista100, "FRM1_MENU_ZOOM100"},
      {&M::MenuAumentar, "FRM1_MENU_ZOOMIN"},
      {&M::MenuReducir, "FRM1_MENU_ZOOMOUT"},
      {&M::menuPermitirDeformarAlAjustar, "FRM1_NODEFORMARAJUSTAR"},
      {&M::menuPermitirAmpliarAlAjustar, "FRM1_AMPLIARALAJUSTAR"},
      {&M::menuHCentrarZoom, "FRM1_MENU_HCENTERZOOM"},
      {&M::menuVCentrarZoom, "FRM1_MENU_VCENTERZOOM"},
      {&M::menuDoublePageIndex, "FRM1_MENU_DOUBLEPAGE"},
      {&M::menuDoublePage, "FRM1_MENU_DOUBLEPAGE2"},
      {&M::menuDoublePageChangePairs, "FRM1_MENU_DOUBLEPAGEPAIRS"},
      {&M::menuDoublePageConfig, "FRMDOUBLEPAGE_CONFIG"},
      {&M::menudoublepagseparation, "FRM1_MENU_DOUBLEPAGSEP"},
      {&M::menudoublepagShadow, "FRMDOUBLEPAGE_SHADOW"},
      {&M::mnuDoublePageIgualarSize, "FRMMAIN_DOUBLEPAGE_SAMESIZE"},
      {&M::menuDoublePageV, "FRM1_MENU_DOUBLEPAGEORIENTV"},
      {&M::menuDoublePageShowLast, "FRM1_MENU_DOUBLEPAGESHOWLAST"},
      {&M::MenuMangaDoublePage, "FRM1_MENU_MANGADOUBLEPAGE"},
      {&M::mnuDoublePageNativas, "FRM1_MENU_DOUBLEPAGENATIVES"},
      {&M::menuRotateIndex, "FRM1_MENU_ROTATEINDEX"},
      {&M::menuGirarHorario, "FRM1_MENU_ROTATECLOCKWISE"},
      {&M::menuGirarAntihorario, "FRM1_MENU_ROTATECOUNTERCLOCKWISE"},
      {&M::menuGirarTodasiHorario, "FRM1_MENU_ROTATEALLCLOCKWISE"},
      {&M::menuGirarTodasAntiHorario, "FRM1_MENU_ROTATEALLCOUNTERCLOCKWISE"},
      {&M::menuGuardarGirada, "FRM1_MENU_SAVETURNEDIMAGE"},
      {&M::mnuAutoSaveRotated, "FRMMAIN_AUTOSAVEROTATED"},
      {&M::menuLupa, "FRM1_MENU_LUPA"},
      {&M::mnuLupaActivate, "FRM1_MENU_LUPAACTIVATE"},
      {&M::mnuLupaZoomOnClick, "ZOOM_ON_CLICK"},
      {&M::menuLupaZ, "FRM1_MENU_LUPAZ"},
      {&M::menuLupaZoom1, "FRM1_MENU_LUPAZ1"},
      {&M::menuLupaZoom2, "FRM1_MENU_LUPAZ2"},
      {&M::menuLupaZoom3, "FRM1_MENU_LUPAZ3"},
      {&M::menuLupaSize, "FRM1_MENU_LUPASIZE"},
      {&M::menuLupaSize1, "FRM1_MENU_LUPASIZE1"},
      {&M::menuLupaSize2, "FRM1_MENU_LUPASIZE2"},
      {&M::menuLupaSize3, "FRM1_MENU_LUPASIZE3"},
      {&M::mnuNormColorIndex, "FRM1_MENU_FILTERGENERIC"},
      {&M::mnuNormColor, "FRM1_MENU_NORMCOLOR"},
      {&M::mnuConfNorm, "FRM1_MENU_NORMCOLORCONF"},
      {&M::mnuReduceMargin0, "FRMMAIN_REDUCEMARGINS0"},
      {&M::menuToASCIIMain, "FRM_CONVERTOASCII"},
      {&M::menuToASCII, "FRM_CONVERTOASCIIENABLE"},
      {&M::menuToASCIIConfig, "FRM_CONVERTOASCIICONFIG"},
      {&M::mnuTrans, "FRM1_MENU_TRANSIMAGE"},
      {&M::menuVerLista, "FRM1_MENU_LISTFILES"},
      // Settings menu
      {&M::MenuConfig, "FRM1_MENU_MENUCONFIG"},
      {&M::mnuIdioma, "FRM1_MENU_LANGUAGE"},
      {&M::menuCustom, "FRM1_MENU_CUSTOM"},
      {&M::menuCambiarColorMain, "FRMMAIN_CUSTOMCOLOUR2"},
      {&M::menuCambiarColorAutomatic, "FRM1_MENU_LUPAZ1"},
      {&M::menuCambiarColor, "FRM1_MENU_CHANGEBACKCOLOR"},
      {&M::mnuBarra, "FRMMAIN_MENUCONTROLBAR"},
      {&M::mnuMostrarBarra, "FRM1_MENUWINAMPVISIBLE"},
      {&M::mnuAutoOcultarBarra, "FRM1_MENU_AUTOHIDEBAR"},
      {&M::mnuAutoOcultarBarraSoloFullScreen, "FRM1_MENU_AUTOHIDEBAR_ONLYFULLSCREEN"},
      {&M::mnuBarraAumentar2, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"},
      {&M::mnuBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"},
      {&M::mnuWinamp, "FRM1_MENUWINAMP"},
      {&M::mnuWinampNone, "FRM1_MENUWINAMPNONE"},
      {&M::mnuWinampAutohideEvents, "FRM1_MENUWINAMPAUTOHIDE"},
      {&M::mnuWinampVisible, "FRM1_MENUWINAMPVISIBLE"},
      {&M::MenuMouseConfig, "FRMMOUSECONFIG_CAPTION"},
      {&M::MenuTeclasRapidas, "FRM1_MENU_SHORTKEYS"},
      {&M::MenuTeclasAttemps, "FRM1_PASARPAGINACURSORES"},
      {&M::mnuSaltoDeLinea, "FRM1_MENUSALTOLINEASETTINGS"},
      {&M::mnuShowFileInfo, "FRM1_MENUSHOWFILEINFO"},
      {&M::menuAsociarArchivos, "FRM1_MENU_ASSOCIATE"},
      {&M::menuAsociarcb, "FRM1_MENU_ASSOCIATECBRCBZ"},
      {&M::menuAsociarImagenes, "FRM1_MENU_ASSOCIATEIMAGES"},
      {&M::menuImportExportAll, "FRMMAIN_IMPORT_EXPORT"},
      {&M::menuExportAll, "FRMMAIN_EXPORT"},
      {&M::menuImportAll, "FRMMAIN_IMPORT"},
      {&M::menuReset, "FRMMAIN_RESET"},
      // Information menu and the new-version item
      {&M::MenuInfo, "FRM1_MENU_HELP"},
      {&M::menuStatistics, "FRM1_MENU_STATISTICS"},
      {&M::menuRelatedPackages, "FRMPACK"},
      {&M::MenuAcerca, "FRM1_MENU_ABOUT"},
      {&M::mnuNewVersion, "FRM1_MENU_NEWVERSION"},
      // The picture's pop-up menu
      {&M::mnuPopupCambiarColorMain, "FRMMAIN_CUSTOMCOLOUR2"},
      {&M::mnuPopupCambiarColorAutomatic, "FRM1_MENU_LUPAZ1"},
      {&M::mnuPopupCambiarColor, "FRM1_MENU_CHANGEBACKCOLOR"},
      {&M::mnuPopupFullScreen, "FRM1_MENU_FULLSCREEN"},
      {&M::mnuPopUpBarra, "FRMMAIN_MENUCONTROLBAR"},
      {&M::mnuPopupMostrarBarra, "FRM1_MENUWINAMPVISIBLE"},
      {&M::mnuPopupAutoOcultarBarra, "FRM1_MENU_AUTOHIDEBAR"},
      {&M::mnuPopupAutoOcultarBarraSoloFullScreen, "FRM1_MENU_AUTOHIDEBAR_ONLYFULLSCREEN"},
      {&M::mnuPopupVerLista, "FRM1_MENU_LISTFILES"},
      {&M::mnuPopUpBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"},
      {&M::MnuPopupVerAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT"},
      {&M::MnuPopupVerAncho, "FRM1_MENU_FITWIDTH"},
      {&M::MnuPopupVerAlto, "FRM1_MENU_FITHEIGHT"},
      {&M::MnuPopupVerSAlto, "FRM1_MENU_FITLINEJUMP"},
      {&M::MnuPopupVista100, "FRM1_MENU_ZOOM100"},
      {&M::mnuPopupAumentar, "FRM1_MENU_ZOOMIN"},
      {&M::mnuPopupReducir, "FRM1_MENU_ZOOMOUT"},
      {&M::MnuPopupSiguiente, "FRM1POPUP_NEXTPAGE"},
      {&M::MnuPopupAnterior, "FRM1POPUP_PREVIOUSPAGE"},
      // The page list's pop-up menu
      {&M::menuListFPExtraer, "FRM1_MENU_EXTRACTTOFOLDER"},
      {&M::menuListFPEliminar, "FRM1POPUP_REMOVEITEM"},
      {&M::menuListFPBorrarDelDisco, "FRM1_MENULISTDELETEFILE"},
      {&M::menuListFPRenameImage, "FRM1_MENULISTFPRENAME"},
      {&M::menuListFPRenameImageAll, "FRM1_MENULISTFPRENAMEALL"},
      {&M::menuListFPAddImage, "FRM1_MENULISTFPADDIMAGE"},
      {&M::menuListFPSubir, "FRM1POPUP_PREVPOSITIONITEM"},
      {&M::menuListFPBajar, "FRM1POPUP_NEXTPOSITIONITEM"},
      {&M::menuListFPVerLista, "FRM1POPUP_HIDEIMAGELIST"},
      {&M::menuListFPBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"},
  };
  return texts;
}

const std::vector<ButtonTip>& ButtonTips() {
  static const std::vector<ButtonTip> tips = {
      {&M::cmdAnt, "FRM1_MENU_PREVIOUSPAGE", false},
      {&M::cmdSig, "FRM1_MENU_NEXTPAGE", false},
      {&M::cmdAuto, "FRM1_MENU_AUTOTURNPAGES", true},
      {&M::cmdFullScreen, "FRM1_MENU_FULLSCREEN", true},
      {&M::cmdPreviews, "FRM1_MENUPREVIEWS", false},
      {&M::cmdDoublePage, "FRM1_MENU_DOUBLEPAGE", true},
      {&M::cmdDoublePagePairs, "FRM1_MENU_DOUBLEPAGEPAIRS", false},
      {&M::cmdAjustarAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT", false},
      {&M::cmdAjustar, "FRM1_MENU_FITWIDTH", false},
      {&M::cmd100, "FRM1_MENU_ZOOM100", false},
      {&M::cmdZoomMas, "FRM1_MENU_ZOOMIN", false},
      {&M::cmdZoomMenos, "FRM1POPUP_ZOOMOUT", false},
      {&M::cmdModoZoom, "FRM1_MENU_LUPA", true},
      {&M::cmdFilter, "FRM1_MENU_NORMCOLOR", true},
      {&M::cmdTrans, "FRM1_MENU_TRANSIMAGE", false},
      {&M::cmdGirarHorario, "TURNIMAGETOOLTIPBOX", false},
      {&M::CmdReduceMargin, "FRMMAIN_REDUCEMARGINS", false},
      {&M::CmdWinampPlay, "FRM1_WINAMPPLAY", false},
      {&M::CmdWinampPause, "FRM1_WINAMPPAUSE", false},
      {&M::CmdWinampRev, "FRM1_WINAMPPREVIOUS", false},
      {&M::CmdWinampFw, "FRM1_WINAMPNEXT", false},
      {&M::CmdWinampVolumeDown, "FRM1_WINAMPVOLUMEDOWN", false},
      {&M::CmdWinampVolumeUp, "FRM1_WINAMPVOLUMEUP", false},
  };
  return tips;
}

// Pop-up twins take the text their main item has just been given.
const std::vector<Copy>& Copies() {
  static const std::vector<Copy> copies = {
      {&M::mnuPopupRotateAllCounter, &M::menuGirarTodasAntiHorario},
      {&M::mnuPopupRotateAll, &M::menuGirarTodasiHorario},
      {&M::mnuPopUpCopiarPortapapelesASCII, &M::mnuCopiarPortapapelesASCII},
      {&M::mnuPopupCopyClipboard, &M::mnuCopiarPortapapeles},
      {&M::mnupopupnextcb, &M::mnuNextCBFile},
      {&M::MnuPopupSiguienteCb, &M::mnuNextCBFile},
      {&M::mnupopupprevcb, &M::mnuPrevCBFile},
      {&M::MnuPopupAnteriorCb, &M::mnuPrevCBFile},
  };
  return copies;
}

}  // namespace

void frmMain::Uploadlanguage() {
  for (const ItemText& text : ItemTexts()) (this->*text.item).SetCaption(AppLanguage.GetString(text.key));
  const char* positions[] = {"FRMMAIN_MENUCONTROLBARLEFT", "FRMMAIN_MENUCONTROLBARRIGHT", "FRMMAIN_MENUCONTROLBARUP",
                             "FRMMAIN_MENUCONTROLBARDOWN"};
  for (int i = 0; i < 4; ++i) {
    mnuBarraPos[i].SetCaption(AppLanguage.GetString(positions[i]));
    mnuPopupBarraPos[i].SetCaption(AppLanguage.GetString(positions[i]));
  }
  const std::string hint = AppLanguage.GetString("RIGHTCLICKTOCONFIGURE");
  for (const ButtonTip& tip : ButtonTips())
    (this->*tip.button).SetToolTipText(AppLanguage.GetString(tip.key) + (tip.rightClickHint ? hint : ""));
  for (const Copy& copy : Copies()) (this->*copy.copy).SetCaption((this->*copy.source).Caption());
  menuListFPExtraerDirect.SetCaption(containers::QuickExtractCaption());

  // The open-image item reads "add images" while a list of images is open.
  MenuUnaImagen.SetVisible(false);
  MenuUnaImagen.SetCaption(
      AppLanguage.GetString(modMainStart::OpenMode == 1 ? "FRM1_MENULISTFPADDIMAGE" : "FRM1_MENU_OPENIMAGE"));
  MenuUnaImagen.SetVisible(true);
  // Some catalogues lack this option's text; the item is hidden there.
  const std::string sameInstance = AppLanguage.GetString("FRM1_MENUOPENCBINSAMEINSTANCE");
  const bool known = sameInstance != AppLanguage.GetNotFoundString();
  mnuOpenCbInSameInstance.SetVisible(known);
  if (known) mnuOpenCbInSameInstance.SetCaption(sameInstance);
  MenuFullScreenMultiMonitor.SetVisible(true);
  // The margin items carry the shortcut text on the item the toggle would act on.
  UpdateMenuReduceMargin();

  mainwindow::RunSkipping([this] {
    if (auto style = modMainStart::Integer16Of(mainwindow::Setting(99))) UpdateCustomizedConf(*style, false);
  });
}
