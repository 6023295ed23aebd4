// The main window's texts in the selected language, with the keyboard shortcuts the user set shown
// after them. Shortcuts are text only: every key goes through the window's own dispatcher.
#include <string>
#include <vector>

#include "containers/jobs/ExtractNames.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"

namespace {

using M = frmMain;
using Item = tk::Menu M::*;
using Items = tk::ControlArray<tk::Menu> M::*;
using Button = tk::CommandButton M::*;

// Row 0 is a real row, so the mark for "no row" has to lie outside the valid numbers.
constexpr int kNoRow = -1;

// The shape tells Apply which fields of an entry to read and where the text goes: Plain,
// WithShortcut and Copy set a menu caption, Tooltip sets a button's tooltip.
enum class Shape {
  Plain,         // the key's text
  WithShortcut,  // the text, a Tab and the row's shortcut (the Tab stays when the row has none)
  Tooltip,       // the text and " (shortcut)" when the row has one
  Copy,          // the caption its source item has just been given
};

// One text of the window. Targets are member pointers and not addresses, so a single static table
// serves whichever frmMain is handed to Apply. Exactly one of item, array and button names the
// target, and fields that a shape does not use keep their defaults. Build entries with the helpers
// below, which fill what each shape needs; Apply does not check for a missing target.
struct TextEntry {
  Shape shape;
  Item item = nullptr;
  Items array = nullptr;
  // Position in the control array, read only when array is set.
  int index = 0;
  Button button = nullptr;
  // Set only for a Copy: the item whose caption is taken over.
  Item source = nullptr;
  // Catalogue key; stays null in a Copy, which looks up no text. Only the pointer is stored, so
  // the characters must outlive the static table, as string literals do.
  const char* key = nullptr;
  // Row of the shortcut settings. Entries may share one: the menu item, the pop-up item and the
  // button for the next page all use row 11, so a changed shortcut shows in all three.
  int row = kNoRow;
  bool twiceWhenSet = false;  // "(x2)" after a set shortcut: the rotate-all-back item shares row 44
  // Read only by TooltipOf, so it has no effect on menu captions.
  bool rightClickHint = false;
};

// Designated initialisers must follow the order of the fields in TextEntry, so moving a field
// there means changing these helpers too.
TextEntry Plain(Item item, const char* key) {
  return {.shape = Shape::Plain, .item = item, .key = key};
}
// A member pointer can name only the whole control array, so the element's index travels with it;
// the bar position menus use 0 to 3.
TextEntry Plain(Items array, int index, const char* key) {
  return {.shape = Shape::Plain, .array = array, .index = index, .key = key};
}
// Needs a real row: unlike TooltipOf, the caption path does not test for kNoRow before it reads
// the shortcut's settings.
TextEntry Keyed(Item item, const char* key, int row, bool twiceWhenSet = false) {
  return {.shape = Shape::WithShortcut, .item = item, .key = key, .row = row, .twiceWhenSet = twiceWhenSet};
}
// Here kNoRow is allowed and gives a tooltip without a shortcut.
TextEntry Tip(Button button, const char* key, int row, bool rightClickHint = false) {
  return {.shape = Shape::Tooltip, .button = button, .key = key, .row = row, .rightClickHint = rightClickHint};
}
// Both parameters have the same type, so swapping them still compiles: the item to be set comes
// first, the one to read from second.
TextEntry CopyOf(Item copy, Item source) {
  return {.shape = Shape::Copy, .item = copy, .source = source};
}

// Every text of the window but the few that steps of their own set; copies come after their
// sources.
const std::vector<TextEntry>& TextTable() {
  // Built on the first call and kept until the program ends. It holds member pointers and keys but
  // no translated text, so a change of language or shortcut needs no rebuild. Entries are applied
  // from top to bottom, and a target listed twice would end with the later text.
  static const std::vector<TextEntry> table = {
      // Items and buttons with a shortcut, by row
      Keyed(&M::menuListFPAddImage, "FRM1_MENULISTFPADDIMAGE", 0),
      Keyed(&M::MenuListaArchivos, "FRM1_MENU_OPENFILES", 1),
      Keyed(&M::MenuDirectorio, "FRM1_MENU_OPENDIRECTORY", 2),
      Keyed(&M::MenuAbrirComprimido, "FRM1_MENU_OPENCOMPRESSEDFILE", 4),
      Keyed(&M::menuSearch, "FRM1_MENU_SEARCH", 5),
      Keyed(&M::menuCrearComprimido, "FRM1_MENU_CREATECOMPRESSEDFILE", 6),
      Keyed(&M::menuExtraerACarpeta, "FRM1_MENU_EXTRACTTOFOLDER", 7),
      Keyed(&M::menuListFPExtraer, "FRM1_MENU_EXTRACTTOFOLDER", 7),
      Keyed(&M::mnuCopiarPortapapeles, "FRM1_MENU_COPYTOCLIPBOARD", 8),
      Keyed(&M::MenuAnterior, "FRM1_MENU_PREVIOUSPAGE", 9),
      Keyed(&M::MnuPopupAnterior, "FRM1POPUP_PREVIOUSPAGE", 9),
      Tip(&M::cmdAnt, "FRM1_MENU_PREVIOUSPAGE", 9),
      Keyed(&M::MenuSiguiente, "FRM1_MENU_NEXTPAGE", 11),
      Keyed(&M::MnuPopupSiguiente, "FRM1POPUP_NEXTPAGE", 11),
      Tip(&M::cmdSig, "FRM1_MENU_NEXTPAGE", 11),
      Keyed(&M::menuAutoShow, "MSGBOXSTARTPRESENTATION", 15),
      Tip(&M::cmdAuto, "FRM1_MENU_AUTOTURNPAGES", 15, true),
      Keyed(&M::mnuPrevCBFile, "FRM1_MENUPREVCBFILE", 16),
      Keyed(&M::mnuNextCBFile, "FRM1_MENUNEXTCBFILE", 17),
      Keyed(&M::MenuFullScreen, "FRM1_MENU_FULLSCREEN", 18),
      Keyed(&M::mnuPopupFullScreen, "FRM1_MENU_FULLSCREEN", 18),
      Tip(&M::cmdFullScreen, "FRM1_MENU_FULLSCREEN", 18, true),
      Keyed(&M::mnuPreviews, "FRM1_MENUPREVIEWS", 20),
      Tip(&M::cmdPreviews, "FRM1_MENUPREVIEWS", 20),
      Keyed(&M::MenuReducir, "FRM1_MENU_ZOOMOUT", 21),
      Keyed(&M::mnuPopupReducir, "FRM1_MENU_ZOOMOUT", 21),
      Tip(&M::cmdZoomMenos, "FRM1POPUP_ZOOMOUT", 21),
      Keyed(&M::MenuAumentar, "FRM1_MENU_ZOOMIN", 22),
      Keyed(&M::mnuPopupAumentar, "FRM1_MENU_ZOOMIN", 22),
      Tip(&M::cmdZoomMas, "FRM1_MENU_ZOOMIN", 22),
      Keyed(&M::MenuVista100, "FRM1_MENU_ZOOM100", 23),
      Keyed(&M::MnuPopupVista100, "FRM1_MENU_ZOOM100", 23),
      Tip(&M::cmd100, "FRM1_MENU_ZOOM100", 23),
      Keyed(&M::MenuVerAncho, "FRM1_MENU_FITWIDTH", 24),
      Keyed(&M::MnuPopupVerAncho, "FRM1_MENU_FITWIDTH", 24),
      Tip(&M::cmdAjustar, "FRM1_MENU_FITWIDTH", 24),
      Keyed(&M::menuVerAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT", 25),
      Keyed(&M::MnuPopupVerAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT", 25),
      Tip(&M::cmdAjustarAmbos, "FRM1_MENU_FITWIDTHANDHEIGHT", 25),
      Keyed(&M::mnuConfNorm, "FRM1_MENU_NORMCOLORCONF", 28),
      Keyed(&M::mnuNormColor, "FRM1_MENU_NORMCOLOR", 29),
      Tip(&M::cmdFilter, "FRM1_MENU_NORMCOLOR", 29, true),
      Keyed(&M::menuVerLista, "FRM1_MENU_LISTFILES", 30),
      Keyed(&M::mnuPopupVerLista, "FRM1_MENU_LISTFILES", 30),
      Keyed(&M::menuListFPVerLista, "FRM1POPUP_HIDEIMAGELIST", 30),
      Keyed(&M::menuListFPRenameImage, "FRM1_MENULISTFPRENAME", 31),
      Tip(&M::CmdReduceMargin, "FRMMAIN_REDUCEMARGINS", 32),
      Keyed(&M::menuListFPBorrarDelDisco, "FRM1_MENULISTDELETEFILE", 33),
      Keyed(&M::menuListFPEliminar, "FRM1POPUP_REMOVEITEM", 34),
      Tip(&M::CmdWinampRev, "FRM1_WINAMPPREVIOUS", 35),
      Tip(&M::CmdWinampFw, "FRM1_WINAMPNEXT", 36),
      Tip(&M::CmdWinampPlay, "FRM1_WINAMPPLAY", 37),
      Tip(&M::CmdWinampPause, "FRM1_WINAMPPAUSE", 37),
      Keyed(&M::MenuSalir, "FRM1_MENU_EXIT", 39),
      Keyed(&M::menuGirarHorario, "FRM1_MENU_ROTATECLOCKWISE", 41),
      Tip(&M::cmdGirarHorario, "TURNIMAGETOOLTIPBOX", 41),
      Keyed(&M::menuGirarAntihorario, "FRM1_MENU_ROTATECOUNTERCLOCKWISE", 42),
      Keyed(&M::menuDoublePage, "FRM1_MENU_DOUBLEPAGE2", 43),
      Tip(&M::cmdDoublePage, "FRM1_MENU_DOUBLEPAGE", 43, true),
      Keyed(&M::menuGirarTodasiHorario, "FRM1_MENU_ROTATEALLCLOCKWISE", 44),
      Keyed(&M::menuGirarTodasAntiHorario, "FRM1_MENU_ROTATEALLCOUNTERCLOCKWISE", 44, true),
      Keyed(&M::menuDoublePageChangePairs, "FRM1_MENU_DOUBLEPAGEPAIRS", 45),
      Tip(&M::cmdDoublePagePairs, "FRM1_MENU_DOUBLEPAGEPAIRS", 45),
      Keyed(&M::mnuSaltoDeLinea, "FRM1_MENUSALTOLINEASETTINGS", 46),
      // Tooltips without a shortcut
      Tip(&M::CmdWinampVolumeUp, "FRM1_WINAMPVOLUMEUP", kNoRow),
      Tip(&M::CmdWinampVolumeDown, "FRM1_WINAMPVOLUMEDOWN", kNoRow),
      Tip(&M::cmdTrans, "FRM1_MENU_TRANSIMAGE", kNoRow),
      Tip(&M::cmdModoZoom, "FRM1_MENU_LUPA", kNoRow, true),
      // File menu
      Plain(&M::MenuArchivo, "FRM1_MENU_FILE"),
      Plain(&M::MenuAbrirPDF, "FRM1_MENU_OPENPDF"),
      Plain(&M::MenuAbrirVideo, "FRMVIDEO_OPENVIDEO"),
      Plain(&M::menuCrearVideo, "FRMVIDEO_CREATEVIDEO"),
      Plain(&M::mnuCopiarPortapapelesASCII, "FRM_CONVERTOASCIICOPYCLIPBOARD"),
      Plain(&M::menuImprimir, "FRM1_MENU_PRINT"),
      Plain(&M::menuFileInfo, "FRM_CBFILEINFO"),
      Plain(&M::menuBookMark, "FRM1_SETBOOKMARKS"),
      Plain(&M::menuGBookmark, "FRM1_GETBOOKMARKS"),
      Plain(&M::menuBorrarBookmarks, "FRM1_CLEANALLBOOKMARKS"),
      Plain(&M::MenuRecientes, "FRM1_MENU_RECENTFILES"),
      Plain(&M::menuBorrarRecientes, "FRM1_MENU_CLEARRECENTFILES"),
      Plain(&M::mnuDoNotSaveRecent, "FRM1_MENU_DONOTSAVERECENTS"),
      Plain(&M::mnuContinuarUltVisionado, "FRM1_MENURECUPERARULTVISIONADO"),
      Plain(&M::mnuGuardarPosicion, "FRMMAIN_GUARDARPOSICIONCB"),
      // Actions menu
      Plain(&M::MenuAcciones, "FRM1_MENU_ACTION"),
      Plain(&M::MenuPagina, "FRM1_MENU_SELECTPAGE"),
      Plain(&M::menuAutoShowMain, "FRM1_MENU_AUTOTURNPAGES"),
      Plain(&M::menuAutoShowByLine, "FRM1_MENU_AUTOTURNPAGESBYLINE"),
      Plain(&M::menuSelecIntervaloAutoShow, "FRM1_MENU_SELECTINTERVALTIME"),
      Plain(&M::menuSetDesktop, "FRM1_MENU_SETDESKTOPIMAGE"),
      // View menu
      Plain(&M::MenuVer, "FRM1_MENU_SIZE"),
      Plain(&M::MenuFullScreenIndice, "FRM1_MENU_FULLSCREENINDICE"),
      Plain(&M::mnuInitFullScreen, "FRM1_MENUINITFULLSCREEN"),
      Plain(&M::MenuFullScreenMultiMonitor, "FRMMAIN_FULLSCREENMULTIMONITOR"),
      Plain(&M::mnuFullLoading, "FRM1_TITLELOADINGFULLSCREEN"),
      Plain(&M::menuVerNumeroPag, "FRM1_MENU_PAGENUMBERFULLSCREEN"),
      Plain(&M::menuVerNumeroPagAuto, "FRM1_MENUWINAMPAUTOHIDE"),
      Plain(&M::menuVerNumeroPagYes, "FRM1_MENUWINAMPVISIBLE"),
      Plain(&M::menuVerNumeroPagNo, "FRM1_MENUWINAMPNONE"),
      Plain(&M::mnuSiempreEncima, "FRM1_MENU_ALWAYSONTOP"),
      Plain(&M::mnuNormColorIndex, "FRM1_MENU_FILTERGENERIC"),
      Plain(&M::mnuReduceMargin0, "FRMMAIN_REDUCEMARGINS0"),
      Plain(&M::menuDoublePageIndex, "FRM1_MENU_DOUBLEPAGE"),
      Plain(&M::menuDoublePageConfig, "FRMDOUBLEPAGE_CONFIG"),
      Plain(&M::menudoublepagseparation, "FRM1_MENU_DOUBLEPAGSEP"),
      Plain(&M::menudoublepagShadow, "FRMDOUBLEPAGE_SHADOW"),
      Plain(&M::mnuDoublePageIgualarSize, "FRMMAIN_DOUBLEPAGE_SAMESIZE"),
      Plain(&M::menuDoublePageV, "FRM1_MENU_DOUBLEPAGEORIENTV"),
      Plain(&M::menuDoublePageShowLast, "FRM1_MENU_DOUBLEPAGESHOWLAST"),
      Plain(&M::MenuMangaDoublePage, "FRM1_MENU_MANGADOUBLEPAGE"),
      Plain(&M::mnuDoublePageNativas, "FRM1_MENU_DOUBLEPAGENATIVES"),
      Plain(&M::mnuTrans, "FRM1_MENU_TRANSIMAGE"),
      Plain(&M::menuLupa, "FRM1_MENU_LUPA"),
      Plain(&M::mnuLupaActivate, "FRM1_MENU_LUPAACTIVATE"),
      Plain(&M::mnuLupaZoomOnClick, "ZOOM_ON_CLICK"),
      Plain(&M::menuLupaZ, "FRM1_MENU_LUPAZ"),
      Plain(&M::menuLupaZoom1, "FRM1_MENU_LUPAZ1"),
      Plain(&M::menuLupaZoom2, "FRM1_MENU_LUPAZ2"),
      Plain(&M::menuLupaZoom3, "FRM1_MENU_LUPAZ3"),
      Plain(&M::menuLupaSize, "FRM1_MENU_LUPASIZE"),
      Plain(&M::menuLupaSize1, "FRM1_MENU_LUPASIZE1"),
      Plain(&M::menuLupaSize2, "FRM1_MENU_LUPASIZE2"),
      Plain(&M::menuLupaSize3, "FRM1_MENU_LUPASIZE3"),
      Plain(&M::menuToASCIIMain, "FRM_CONVERTOASCII"),
      Plain(&M::menuToASCII, "FRM_CONVERTOASCIIENABLE"),
      Plain(&M::menuToASCIIConfig, "FRM_CONVERTOASCIICONFIG"),
      Plain(&M::MenuVerAlto, "FRM1_MENU_FITHEIGHT"),
      Plain(&M::MenuVerSalto, "FRM1_MENU_FITLINEJUMP"),
      Plain(&M::menuPermitirDeformarAlAjustar, "FRM1_NODEFORMARAJUSTAR"),
      Plain(&M::menuPermitirAmpliarAlAjustar, "FRM1_AMPLIARALAJUSTAR"),
      Plain(&M::menuHCentrarZoom, "FRM1_MENU_HCENTERZOOM"),
      Plain(&M::menuVCentrarZoom, "FRM1_MENU_VCENTERZOOM"),
      Plain(&M::menuRotateIndex, "FRM1_MENU_ROTATEINDEX"),
      Plain(&M::menuGuardarGirada, "FRM1_MENU_SAVETURNEDIMAGE"),
      Plain(&M::mnuAutoSaveRotated, "FRMMAIN_AUTOSAVEROTATED"),
      // Settings menu
      Plain(&M::MenuConfig, "FRM1_MENU_MENUCONFIG"),
      Plain(&M::mnuIdioma, "FRM1_MENU_LANGUAGE"),
      Plain(&M::menuImportExportAll, "FRMMAIN_IMPORT_EXPORT"),
      Plain(&M::menuExportAll, "FRMMAIN_EXPORT"),
      Plain(&M::menuImportAll, "FRMMAIN_IMPORT"),
      Plain(&M::menuReset, "FRMMAIN_RESET"),
      Plain(&M::menuAsociarArchivos, "FRM1_MENU_ASSOCIATE"),
      Plain(&M::menuAsociarcb, "FRM1_MENU_ASSOCIATECBRCBZ"),
      Plain(&M::menuAsociarImagenes, "FRM1_MENU_ASSOCIATEIMAGES"),
      Plain(&M::mnuShowFileInfo, "FRM1_MENUSHOWFILEINFO"),
      Plain(&M::menuCustom, "FRM1_MENU_CUSTOM"),
      Plain(&M::menuCambiarColorMain, "FRMMAIN_CUSTOMCOLOUR2"),
      Plain(&M::menuCambiarColorAutomatic, "FRM1_MENU_LUPAZ1"),
      Plain(&M::menuCambiarColor, "FRM1_MENU_CHANGEBACKCOLOR"),
      Plain(&M::mnuBarra, "FRMMAIN_MENUCONTROLBAR"),
      Plain(&M::mnuMostrarBarra, "FRM1_MENUWINAMPVISIBLE"),
      Plain(&M::mnuAutoOcultarBarra, "FRM1_MENU_AUTOHIDEBAR"),
      Plain(&M::mnuAutoOcultarBarraSoloFullScreen, "FRM1_MENU_AUTOHIDEBAR_ONLYFULLSCREEN"),
      Plain(&M::mnuBarraPos, 0, "FRMMAIN_MENUCONTROLBARLEFT"),
      Plain(&M::mnuBarraPos, 1, "FRMMAIN_MENUCONTROLBARRIGHT"),
      Plain(&M::mnuBarraPos, 2, "FRMMAIN_MENUCONTROLBARUP"),
      Plain(&M::mnuBarraPos, 3, "FRMMAIN_MENUCONTROLBARDOWN"),
      Plain(&M::mnuBarraAumentar2, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"),
      Plain(&M::mnuBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"),
      Plain(&M::MenuMouseConfig, "FRMMOUSECONFIG_CAPTION"),
      Plain(&M::MenuTeclasRapidas, "FRM1_MENU_SHORTKEYS"),
      Plain(&M::MenuTeclasAttemps, "FRM1_PASARPAGINACURSORES"),
      Plain(&M::mnuWinamp, "FRM1_MENUWINAMP"),
      Plain(&M::mnuWinampNone, "FRM1_MENUWINAMPNONE"),
      Plain(&M::mnuWinampAutohideEvents, "FRM1_MENUWINAMPAUTOHIDE"),
      Plain(&M::mnuWinampVisible, "FRM1_MENUWINAMPVISIBLE"),
      // Information menu and the new-version item
      Plain(&M::MenuInfo, "FRM1_MENU_HELP"),
      Plain(&M::menuStatistics, "FRM1_MENU_STATISTICS"),
      Plain(&M::menuRelatedPackages, "FRMPACK"),
      Plain(&M::MenuAcerca, "FRM1_MENU_ABOUT"),
      Plain(&M::mnuNewVersion, "FRM1_MENU_NEWVERSION"),
      // The picture's pop-up menu
      Plain(&M::mnuPopupCambiarColorMain, "FRMMAIN_CUSTOMCOLOUR2"),
      Plain(&M::mnuPopupCambiarColorAutomatic, "FRM1_MENU_LUPAZ1"),
      Plain(&M::mnuPopupCambiarColor, "FRM1_MENU_CHANGEBACKCOLOR"),
      Plain(&M::mnuPopUpBarra, "FRMMAIN_MENUCONTROLBAR"),
      Plain(&M::mnuPopupMostrarBarra, "FRM1_MENUWINAMPVISIBLE"),
      Plain(&M::mnuPopupAutoOcultarBarra, "FRM1_MENU_AUTOHIDEBAR"),
      Plain(&M::mnuPopupAutoOcultarBarraSoloFullScreen, "FRM1_MENU_AUTOHIDEBAR_ONLYFULLSCREEN"),
      Plain(&M::mnuPopupBarraPos, 0, "FRMMAIN_MENUCONTROLBARLEFT"),
      Plain(&M::mnuPopupBarraPos, 1, "FRMMAIN_MENUCONTROLBARRIGHT"),
      Plain(&M::mnuPopupBarraPos, 2, "FRMMAIN_MENUCONTROLBARUP"),
      Plain(&M::mnuPopupBarraPos, 3, "FRMMAIN_MENUCONTROLBARDOWN"),
      Plain(&M::mnuPopUpBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"),
      Plain(&M::MnuPopupVerAlto, "FRM1_MENU_FITHEIGHT"),
      Plain(&M::MnuPopupVerSAlto, "FRM1_MENU_FITLINEJUMP"),
      // The page list's pop-up menu
      Plain(&M::menuListFPRenameImageAll, "FRM1_MENULISTFPRENAMEALL"),
      Plain(&M::menuListFPSubir, "FRM1POPUP_PREVPOSITIONITEM"),
      Plain(&M::menuListFPBajar, "FRM1POPUP_NEXTPOSITIONITEM"),
      Plain(&M::menuListFPBarraAumentar, "FRMMAIN_MENUCONTROLBAR_AUMENTAR"),
      // Pop-up twins of main items
      CopyOf(&M::mnuPopupRotateAllCounter, &M::menuGirarTodasAntiHorario),
      CopyOf(&M::mnuPopupRotateAll, &M::menuGirarTodasiHorario),
      CopyOf(&M::mnuPopUpCopiarPortapapelesASCII, &M::mnuCopiarPortapapelesASCII),
      CopyOf(&M::mnuPopupCopyClipboard, &M::mnuCopiarPortapapeles),
      CopyOf(&M::mnupopupnextcb, &M::mnuNextCBFile),
      CopyOf(&M::MnuPopupSiguienteCb, &M::mnuNextCBFile),
      CopyOf(&M::mnupopupprevcb, &M::mnuPrevCBFile),
      CopyOf(&M::MnuPopupAnteriorCb, &M::mnuPrevCBFile),
  };
  return table;
}

// Reads the row's modifier and key settings afresh on each call, so a changed shortcut appears the
// next time the texts are applied. Captions ask for the bare form, tooltips for the one in
// parentheses; an empty result means that the row has no shortcut.
std::string ShortcutOf(int row, bool inParentheses) {
  return modShortcutKeys::ShortcutToText(modMainStart::Setting(modShortcutKeys::ModifierSlot(row)),
                                         modMainStart::Setting(modShortcutKeys::KeySlot(row)), inParentheses);
}

// A caption with its shortcut after a Tab.
std::string CaptionWithShortcut(const std::string& text, int row, bool twiceWhenSet = false) {
  // Kept in a variable because it is needed twice: as part of the caption and to decide whether
  // "(x2)" may follow.
  const std::string shortcut = ShortcutOf(row, false);
  // For the text "Exit" and the shortcut "X" this gives "Exit", a Tab and "X"; with twiceWhenSet
  // it ends in "X(x2)". Without a shortcut it gives "Exit" and a bare Tab, and no "(x2)" in either
  // case. The parentheses round the conditional are needed, because + binds tighter than && and
  // ?:.
  return text + "\t" + shortcut + (twiceWhenSet && !shortcut.empty() ? "(x2)" : "");
}

std::string TooltipOf(const TextEntry& entry) {
  std::string tip = AppLanguage.GetString(entry.key);
  // The test keeps -1 away from the slot functions, which expect a row. A row without a shortcut
  // adds nothing, since the parentheses come with the shortcut's text.
  if (entry.row != kNoRow) tip += ShortcutOf(entry.row, true);
  // The hint's texts bring their own separator.
  if (entry.rightClickHint) tip += AppLanguage.GetString("RIGHTCLICKTOCONFIGURE");
  return tip;
}

// Writes one entry to the form: the target menu item is worked out first, then the shape decides
// how its text is made. The language and shortcut settings are read now, not when the table was
// built.
void Apply(frmMain& form, const TextEntry& entry) {
  // Stays null for a Tooltip, whose case uses the button instead. The helpers for the other shapes
  // always set item or array, so those cases use the pointer unchecked.
  tk::Menu* item = entry.array != nullptr ? &(form.*entry.array)[entry.index] : nullptr;
  if (entry.item != nullptr) item = &(form.*entry.item);
  switch (entry.shape) {
    case Shape::Plain:
      item->SetCaption(AppLanguage.GetString(entry.key));
      break;
    case Shape::WithShortcut:
      item->SetCaption(CaptionWithShortcut(AppLanguage.GetString(entry.key), entry.row, entry.twiceWhenSet));
      break;
    case Shape::Tooltip:
      (form.*entry.button).SetToolTipText(TooltipOf(entry));
      break;
    case Shape::Copy:
      // Takes the source's caption as it stands, shortcut included: mnuPopupCopyClipboard receives
      // the text, the Tab and the shortcut of row 8 from mnuCopiarPortapapeles. Placed before its
      // source in the table, a copy would receive the caption from before this run, in the
      // previous language after a switch.
      item->SetCaption((form.*entry.source).Caption());
      break;
  }
}

// The same row as menuListFPAddImage in the table, so the two items show the same shortcut.
constexpr int kOpenImageRow = 0;

}  // namespace

// Relabels the whole window, both during Form_Load and when the language changes. The captions
// come first, from the table and then from the steps with rules of their own; menu conversion,
// font and style follow, because they work on the finished captions. It can be run repeatedly,
// since each caption is set anew and not added to.
void frmMain::Uploadlanguage() {
  for (const TextEntry& entry : TextTable()) Apply(*this, entry);

  // The open-image item reads "add images" while a list of images is open.
  MenuUnaImagen.SetVisible(false);
  // OpenMode is read at this moment. During Form_Load an earlier step has reset it to Nothing, so
  // the open-image text is chosen there. Either text is followed by the same shortcut.
  MenuUnaImagen.SetCaption(CaptionWithShortcut(
      AppLanguage.GetString(modMainStart::OpenMode == modMainStart::OpenModes::Images ? "FRM1_MENULISTFPADDIMAGE"
                                                                                      : "FRM1_MENU_OPENIMAGE"),
      kOpenImageRow));
  MenuUnaImagen.SetVisible(true);
  // Some catalogues lack this option's text; the item is hidden there.
  const std::string sameInstance = AppLanguage.GetString("FRM1_MENUOPENCBINSAMEINSTANCE");
  // GetString answers an unknown key with the not-found text, so comparing the two tells whether
  // the catalogue has this one. Visibility is set both ways: after a switch to a catalogue that
  // has the text, an item hidden earlier comes back. While it is hidden, its old caption is left
  // alone.
  const bool known = sameInstance != AppLanguage.GetNotFoundString();
  mnuOpenCbInSameInstance.SetVisible(known);
  if (known) mnuOpenCbInSameInstance.SetCaption(sameInstance);
  UpdateMenuReduceMargin();
  MenuFullScreenMultiMonitor.SetVisible(true);
  // This caption is put together by the extraction code and not looked up under a single key here,
  // so it has no entry in the table.
  menuListFPExtraerDirect.SetCaption(containers::QuickExtractCaption());
  // Styled menus are converted again so that they draw the new captions; the stored style's
  // restyling below begins with that conversion, so it is done here only without one.
  const auto storedStyle = modMainStart::Integer16Of(modMainStart::Setting(cfg::kScreenStyleSlot));
  // The null test comes first because the next one reads through the pointer; the styler does not
  // exist until Form_Load has created it. With type 3 in use and a stored style of 3, this call is
  // skipped and UpdateCustomizedConf makes the one conversion. If the stored text is no 16-bit
  // number, the menus are converted here and the panels keep their look.
  if (MenuStyler != nullptr && MenuStyler->m_iType != 0 && !storedStyle)
    SetMenuStyle(static_cast<int16_t>(MenuStyler->m_iType));

  // The font and the style run as separate guarded steps, so a failure while setting the font does
  // not keep the style from being applied.
  core::RunSkipping([this] {
    // A copy of the window's font: the change reaches the window only through SetFont below.
    tk::FontSpec font = Font();
    tk::FormOf<frmResources>().SetCommonFontForm(font);
    SetFont(font);
  });
  // Captures the value read above, so that this step and the menu conversion before it decide on
  // the same reading of the setting.
  core::RunSkipping([this, storedStyle] {
    // The optional is tested and not the number, so a stored style of 0 is applied as well.
    // Passing false keeps the stored background colour in place of the style's own. The call does
    // more than restyle menus: it also recomposes the visible image when something is open and
    // marks the configuration as changed.
    if (storedStyle) UpdateCustomizedConf(*storedStyle, false);
  });
}
