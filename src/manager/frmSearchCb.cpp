// The comic manager's window: its making, load, activation, accept and cancel, the folder picker,
// the scope options, the option items, Esc and the picture buttons.
#include "manager/frmSearchCb.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/modBrowseFolder.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerGeometry.h"
#include "manager/ManagerHooks.h"
#include "manager/ManagerPictures.h"
#include "manager/frmProgressSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/modEnqueueFromExplorerWindows.h"
#include "ui/modToFlat.h"
#include "ui/modViewerWaits.h"

namespace {

namespace cache = modSearchCache;

// Form_Load treats any scope other than these two as the local one.
constexpr int kSearchScopeAll = 1, kSearchScopeFolder = 3;
constexpr int kDefaultOrder = manager::kStartedFirst;
// The window's client area as drawn; the frame's borders, caption and menu bar come on top.
constexpr double kSearchCbClientWidth = 11970, kSearchCbClientHeight = 7995;
constexpr double kLineMarginPx = 10;

void StoreFlag(int slot, bool on) {
  modMainStart::AppConfig.ChangeSetting(slot, on ? "1" : "0");
}

// cfg::kManagerSortSlot's order: "0" to "4", anything else the started-first order.
int OrderOfSetting(const std::string& value) {
  // The length is tested first, so an empty setting is never indexed. "3" gives 3, while "", "7"
  // and "12" give kDefaultOrder.
  return value.size() == 1 && value[0] >= '0' && value[0] <= '4' ? value[0] - '0' : kDefaultOrder;
}

}  // namespace

// The controls are placed before the events are wired, so nothing set in PlaceControls can run one
// of this window's handlers.
frmSearchCb::frmSearchCb() : Form("frmSearchCb") {
  ui::SetFixedDialogStyle(*this);
  PlaceControls();
  WireEvents();
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
  Expose("WriteListfiles", [this] { WriteListfiles(); });
}

// These are the design positions. ApplyManagerSize later adds its growth to them, so controls that
// touch or line up here must also be moved together there.
void frmSearchCb::PlaceControls() {
  SetWidth(kSearchCbClientWidth + FrameWidth());
  SetHeight(kSearchCbClientHeight + FrameHeight());
  Frame1.Move(90, 0, 7170, 2370);
  optNoGlobal.Move(60, 230, 1935, 255);
  txtPath.Move(2060, 220, 4460, 285);
  // The path box and the folder button start in the state that ApplyScope(false) gives them; only
  // the folder scope opens them.
  txtPath.SetEnabled(false);
  txtPath.SetBackColor(tk::vbButtonFace);
  cmdFolder.Move(6570, 120, 540, 510);
  cmdFolder.SetStyle(tk::vbButtonGraphical);
  cmdFolder.SetEnabled(false);
  optLocal.Move(60, 595, 4000, 255);
  optGlobal.Move(60, 960, 4000, 255);
  chkFiltro.Move(60, 1340, 1935, 255);
  txtfiltro.Move(2060, 1295, 4460, 285);
  Image1.Move(2977, 1650, 300, 300);
  cmdSearch.Move(2400, 1950, 1455, 340);
  Image2.Move(5160, 1680, 240, 240);
  cmdStop.Move(4560, 1950, 1455, 340);
  cmdStop.SetEnabled(false);
  lblBuscando.Move(90, 2355, 7095, 135);
  lblBuscando.SetVisible(false);
  lblOrdenarPor.Move(90, 2580, 2000, 255);
  cmbOrdenar.Move(2120, 2520, 3765, 315);
  cmbOrdenar.SetStyle(tk::vbComboDropdownList);
  cmdRatingStats.Move(6870, 2510, 390, 390);
  cmdRatingStats.SetStyle(tk::vbButtonGraphical);
  listVisible.Move(90, 2940, 7170, 4520);
  chkFullPath.Move(90, 7460, 7100, 375);
  Frame2.Move(7290, 0, 4580, 7450);
  PicturePreview.Move(120, 240, 4335, 5320);
  PicturePreview.SetBorderStyle(0);
  // The hidden picture boxes measure in pixels and redraw automatically, so what is drawn into
  // them is kept even while they are not visible.
  ImagePreview.SetScaleMode(tk::vbPixels);
  ImagePreview.SetAutoRedraw(true);
  ImagePreview.SetVisible(false);
  PicturePreviewAux.SetScaleMode(tk::vbPixels);
  PicturePreviewAux.SetAutoRedraw(true);
  PicturePreviewAux.SetBorderStyle(0);
  PicturePreviewAux.SetAutoSize(true);
  PicturePreviewAux.SetVisible(false);
  const double tops[] = {5740, 6060, 6380, 6700};
  // The three arrays run in parallel: index i is one row, with its top, its caption and its value.
  tk::Label* captions[] = {&lblAuthor, &lblDate, &lblType, &lblNumImages};
  tk::Label* values[] = {&lblAuthorInput, &lblDateInput, &lblTypeInput, &lblNumImagesInput};
  for (int i = 0; i < 4; ++i) {
    captions[i]->Move(120, tops[i], 1140, 255);
    values[i]->Move(1305, tops[i], 3150, 255);
  }
  lblRating.Move(120, 7050, 1140, 255);
  cmbRating.Move(1305, 6980, 2480, 315);
  cmbRating.SetStyle(tk::vbComboDropdownList);
  cmbRating.SetVisible(false);
  cmbRating.SetEnabled(false);
  cmdRename.Move(3810, 6965, 330, 330);
  cmdRemove.Move(4175, 6965, 330, 330);
  for (tk::CommandButton* button : {&cmdRename, &cmdRemove}) button->SetStyle(tk::vbButtonGraphical);
  cmdAceptar.Move(9360, 7520, 1140, 340);
  cmdCancelar.Move(10730, 7520, 1140, 340);
  ListFileSelected.SetVisible(false);
  ListFileSelected.SetSorted(true);
  PictureSearchRotarAux.SetVisible(false);
  PictureSearchRotarAux.SetScaleMode(tk::vbPixels);
  PictureSearchRotarAux.SetAutoRedraw(true);
  PictureSearchRotarAux.SetBorderStyle(0);
  PictureSearchRotarAux.SetAutoSize(true);
  // A caption of a single hyphen turns a menu item into a separator line.
  for (tk::Menu* separator :
       {&mnuGetFavoritesBarra, &menuGetBookmarkBarra, &mnuSettingBarra, &mnuRatingBarra, &mnuChangeRatingBarra}) {
    separator->SetCaption("-");
  }
  mnuChangeRating.SetVisible(false);
  // The label's own font is copied and only its name and size are changed, so its other properties
  // stay as they were.
  tk::FontSpec small = lblBuscando.Font();
  small.Name = "Small Fonts";
  small.Size = 6;
  lblBuscando.SetFont(small);
  manager::SetManagerPictures(*this);
}

void frmSearchCb::WireEvents() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int& Cancel) { Form_Unload(Cancel); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
  cmdFolder.Click = [this] { cmdFolder_Click(); };
  optGlobal.Click = [this] { optGlobal_Click(); };
  optLocal.Click = [this] { optLocal_Click(); };
  optNoGlobal.Click = [this] { optNoGlobal_Click(); };
  chkFullPath.Click = [this] { chkFullPath_Click(); };
  chkFileDescription.Click = [this] { chkFileDescription_Click(); };
  chkAskRating.Click = [this] { chkAskRating_Click(); };
  chkStartManage.Click = [this] { chkStartManage_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  Image2.Click = [this] { Image2_Click(); };
  listVisible.GotFocus = [this] { listVisible_GotFocus(); };
  listVisible.LostFocus = [this] { listVisible_LostFocus(); };
  cmdSearch.Click = [this] { cmdSearch_Click(); };
  cmdStop.Click = [this] { cmdStop_Click(); };
  txtfiltro.KeyUp = [this](int& KeyCode, int Shift) { txtfiltro_KeyUp(KeyCode, Shift); };
  txtfiltro.KeyPress = [this](int& KeyAscii) { txtfiltro_KeyPress(KeyAscii); };
  txtPath.KeyPress = [this](int& KeyAscii) { txtPath_KeyPress(KeyAscii); };
  cmbOrdenar.Click = [this] { cmbOrdenar_Click(); };
  chkFiltro.Click = [this] { chkFiltro_Click(); };
  listVisible.Click = [this] { listVisible_Click(); };
  listVisible.DblClick = [this] { listVisible_DblClick(); };
  listVisible.KeyDown = [this](int& KeyCode, int Shift) { listVisible_KeyDown(KeyCode, Shift); };
  listVisible.MouseDown = [this](int Button, int Shift, double X, double Y) {
    listVisible_MouseDown(Button, Shift, X, Y);
  };
  listVisible.MouseMove = [this](int Button, int Shift, double X, double Y) {
    listVisible_MouseMove(Button, Shift, X, Y);
  };
  listVisible.MouseUp = [this](int Button, int Shift, double X, double Y) { listVisible_MouseUp(Button, Shift, X, Y); };
  cmbRating.Click = [this] { cmbRating_Click(); };
  // The callback gets each item with its index. The index is captured by value because the click
  // handler runs long after this call has returned.
  mnuChangeRating1.Wire(
      [this](tk::Menu& item, int index) { item.Click = [this, index] { mnuChangeRating1_Click(index); }; });
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdImport.Click = [this] { cmdImport_Click(); };
  cmdClearRatings.Click = [this] { cmdClearRatings_Click(); };
  cmdRatingStats.Click = [this] { cmdRatingStats_Click(); };
  mnuRename.Click = [this] { mnuRename_Click(); };
  mnuDelete.Click = [this] { mnuDelete_Click(); };
  cmdRename.Click = [this] { cmdRename_Click(); };
  cmdRemove.Click = [this] { cmdRemove_Click(); };
  // Copies of the main window's bookmark captions, file names whose "&" is no access-key mark.
  menuGetBookmark.Wire([this](tk::Menu& item, int index) {
    item.SetLiteralCaption(true);
    item.Click = [this, index] { menuGetBookmark_Click(index); };
  });
  menuGetBookmarkClean.Click = [this] { menuGetBookmarkClean_Click(); };
  // Folders, whose "&" is no access-key mark either.
  mnuSetFavorites.Wire([this](tk::Menu& item, int index) {
    item.SetLiteralCaption(true);
    item.Click = [this, index] { mnuSetFavorites_Click(index); };
  });
  mnuGetFavorites.Wire([this](tk::Menu& item, int index) {
    item.SetLiteralCaption(true);
    item.Click = [this, index] { mnuGetFavorites_Click(index); };
  });
  mnuGetFavoritesClean.Click = [this] { mnuGetFavoritesClean_Click(); };
}

// The preview takes the height a tall main window leaves, in its own proportions; the controls
// below and beside it move with it.
void frmSearchCb::ApplyManagerSize() {
  const tk::Form* main = manager::CurrentManagerHooks().MainWindow();
  // Without a main window to measure against, the design size stays.
  if (main == nullptr) return;
  // The present preview size goes in, and the growth is added to present positions, so a second
  // run on the same controls would start from the result of the first.
  const manager::ManagerSize size =
      manager::ManagerWindowSize(main->Width(), main->Height(), ui::ScreenWidthTwips(), ui::ScreenHeightTwips(),
                                 PicturePreview.Width(), PicturePreview.Height());
  if (!size.grows) return;
  SetWidth(Width() + size.dw);
  SetHeight(Height() + size.dh);
  Frame2.SetWidth(Frame2.Width() + size.dw);
  Frame2.SetHeight(Frame2.Height() + size.dh);
  // These four stand at the right edge and below the preview, so they move both ways. The controls
  // in the next loop keep their left edge and only go down.
  for (tk::Control* moved : std::initializer_list<tk::Control*>{&cmdAceptar, &cmdCancelar, &cmdRename, &cmdRemove}) {
    moved->Move(moved->Left() + size.dw, moved->Top() + size.dh, moved->Width(), moved->Height());
  }
  for (tk::Control* lowered : std::initializer_list<tk::Control*>{
           &lblAuthor, &lblAuthorInput, &lblDate, &lblDateInput, &lblType, &lblTypeInput, &lblNumImages,
           &lblNumImagesInput, &lblRating, &cmbRating, &chkFullPath}) {
    lowered->SetTop(lowered->Top() + size.dh);
  }
  // In the design the list ends at 2940 + 4520 = 7460, exactly where chkFullPath begins. The list
  // grows by the same dh that lowers the box, so the two still meet.
  listVisible.SetHeight(listVisible.Height() + size.dh);
  PicturePreview.SetWidth(size.previewWidth);
  PicturePreview.SetHeight(size.previewHeight);
}

void frmSearchCb::Form_Load() {
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  // The comic being read may be chosen here again: it opens at its remembered page, which must be
  // the one on screen now.
  cache::SavePagePosition();
  // Setting chkFullPath below can run its Click handler, which returns at once while this is true.
  // Without it, the load would store the setting again and write the list before the stores have
  // been read.
  loading_ = true;
  selecting_open_comic = false;
  preview_busy = 0;
  waiting_unload = false;
  ApplyManagerSize();
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  RebuildFavoriteMenus();
  RebuildBookmarkMenus();
  updating_filter_check = false;
  hooks.SetOpenFileSearched("");
  rating_line_texts = manager::RatingLineTexts();
  rating_order_keys = manager::RatingOrderKeys();
  started_first_keys = manager::StartedFirstKeys();
  // Setting the index can raise the combo's Click, and the flag marks that as a change made by the
  // load and not by the user.
  updating_combos = true;
  cmbOrdenar.SetListIndex(OrderOfSetting(modMainStart::AppConfig.Slot(cfg::kManagerSortSlot)));
  updating_combos = false;
  chkFiltro.SetValue(modMainStart::SearchFilterOn ? tk::vbChecked : tk::vbUnchecked);
  txtfiltro.SetBackColor(modMainStart::SearchFilterOn ? tk::vbWindowBackground : tk::vbButtonFace);
  txtfiltro.SetText(modMainStart::SearchFilterText);
  lblBuscando.SetCaption("");
  lblBuscando.SetVisible(false);
  chkFullPath.SetValue(cfg::Flag(cfg::kManagerFullPathsSlot) ? tk::vbChecked : tk::vbUnchecked);
  chkAskRating.SetChecked(cfg::Flag(cfg::kAskRatingSlot));
  chkStartManage.SetChecked(cfg::Flag(cfg::kManagerAtStartSlot));
  chkFileDescription.SetChecked(cfg::Flag(cfg::kManagerDescriptionSlot));
  loading_ = false;

  // Cleared before the progress window opens, since that window sets it on a cancel, and both the
  // lines below and Form_Activate read it afterwards.
  frmProgressSearchCb::SearchCancelled = false;
  // The call is modal and returns once the progress window has gone. Unless it was cancelled, the
  // stores are then read and the list is filled, which the search for the open comic below depends
  // on.
  tk::FormOf<frmProgressSearchCb>().Show(tk::vbModal, hooks.MainWindow());
  // The end of the session unloads every window, this one too, while the stores load.
  if (!IsLoaded()) return;
  // After a cancel the scope and the folder are left alone, as Form_Activate is going to close the
  // window.
  if (!frmProgressSearchCb::SearchCancelled) {
    const int16_t scope = cache::SearchScope;
    tk::OptionButton& option = scope == kSearchScopeAll      ? optGlobal
                               : scope == kSearchScopeFolder ? optNoGlobal
                                                             : optLocal;
    // Selecting the option runs its handler; one already selected is applied again.
    if (option.Value()) {
      ApplyScope(&option == &optNoGlobal);
    } else {
      option.SetValue(true);
    }
    txtPath.SetText(cache::LastSearchFolder);
    SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  }

  // The comic open in the viewer is selected (and previewed) when it is among the results.
  selecting_open_comic = true;
  if (modMainStart::OpenMode == modMainStart::OpenModes::Archive) {
    const std::string open = modMainStart::FileList().Tag();
    for (int line = 0; line < listVisible.ListCount(); ++line) {
      // A line's ItemData is its index into SearchResults, because the order of the lines need not
      // be that of the results. A value outside the results is passed over.
      const int32_t index = listVisible.ItemData(line);
      if (index >= 0 && static_cast<size_t>(index) < cache::SearchResults.size() &&
          cache::SearchResults[static_cast<size_t>(index)].FullPath == open) {
        // Selecting a line can run listVisible_Click; selecting_open_comic is still true at that
        // moment, so the handler can tell this from a click by the user.
        listVisible.SetListIndex(line);
        break;
      }
    }
  }
  selecting_open_comic = false;
  listVisible.SetFocus();
}

// A cancelled loading is acted on here and not in Form_Load, so the load always runs to its end
// before the window is unloaded.
void frmSearchCb::Form_Activate() {
  if (frmProgressSearchCb::SearchCancelled) {
    tk::Unload(*this);
    return;
  }
  if (listVisible.ListIndex() >= 0) listVisible.SetFocus();
}

// The window has no close box: a close request of the desktop counts as Esc, stopping a running
// search first and closing only when none runs.
void frmSearchCb::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != tk::vbFormControlMenu) return;
  // An enabled Stop button stands for a running search, here as well as in Form_KeyPress and
  // Image2_Click, so its state must follow the search exactly.
  if (cmdStop.Enabled()) {
    Cancel = 1;
    cmdStop_Click();
  } else if (preview_busy != 0) {
    Cancel = 1;
    waiting_unload = true;
  }
}

void frmSearchCb::Form_Unload(int& /*Cancel*/) {
  // The window can close while the list still has the focus, so the hook set in
  // listVisible_GotFocus is taken off here too and not left to LostFocus.
  modEnqueueFromExplorer::UnhookWindow(listVisible.hWnd(), list_prev_wndproc);
  // The folder goes with the window, so nothing may count on its files after the unload.
  modManageFiles::DeleteFolderTree(preview_folder, false);
}

void frmSearchCb::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii != tk::vk::kEscape) return;
  KeyAscii = 0;
  if (cmdStop.Enabled()) cmdStop_Click();
  // Read only after the Stop handler has run, so whether one press of Esc both stops a search and
  // closes the window depends on the state cmdCancelar has by then.
  if (cmdCancelar.Enabled()) cmdCancelar_Click();
}

// With no valid line selected, the button does nothing and the window stays open.
void frmSearchCb::cmdAceptar_Click() {
  const int32_t index = SelectedResult();
  if (index < 0) return;
  // Form_Load set this path to empty and cmdCancelar_Click leaves it alone, so a path found here
  // after the closing stands for an accepted comic. It has to be set before the close, which may
  // happen at once.
  manager::CurrentManagerHooks().SetOpenFileSearched(cache::SearchResults[static_cast<size_t>(index)].FullPath);
  CloseWhenIdle();
}

void frmSearchCb::cmdCancelar_Click() {
  CloseWhenIdle();
}

// Unloading while preview_busy is not zero would take the controls away from a preview still at
// work. The request is therefore only recorded in waiting_unload, and the window stays for the
// moment.
void frmSearchCb::CloseWhenIdle() {
  if (preview_busy != 0) {
    waiting_unload = true;
  } else {
    tk::Unload(*this);
  }
}

void frmSearchCb::cmdFolder_Click() {
  const std::string folder =
      modBrowseFolder::BrowseForFolder(false, *this, AppLanguage.GetString("FRMSEARCH_SELECTFOLDER"), txtPath.Text());
  // An empty result leaves both the box and the remembered folder as they were.
  if (folder.empty()) return;
  txtPath.SetText(folder);
  // Form_Load puts this folder back into the box the next time the window opens.
  cache::LastSearchFolder = folder;
}

// The option handlers only adjust the controls; none of them writes cache::SearchScope, so
// clicking an option does not change the remembered scope by itself.
void frmSearchCb::optGlobal_Click() {
  ApplyScope(false);
}

void frmSearchCb::optLocal_Click() {
  ApplyScope(false);
}

void frmSearchCb::optNoGlobal_Click() {
  ApplyScope(true);
}

// Only a folder search takes a path, and only its folder can become a favourite.
void frmSearchCb::ApplyScope(bool folderScope) {
  mnuFavoritesS.SetEnabled(folderScope);
  txtPath.SetEnabled(folderScope);
  txtPath.SetBackColor(folderScope ? tk::vbWindowBackground : tk::vbButtonFace);
  cmdFolder.SetEnabled(folderScope);
}

void frmSearchCb::chkFullPath_Click() {
  if (loading_) return;
  const bool ticked = chkFullPath.Value() == tk::vbChecked;
  if (ticked) listVisible.SetToolTipText("");
  StoreFlag(cfg::kManagerFullPathsSlot, ticked);
  // Writing the list anew can lose the selection and move the lines, so the result's index is kept
  // and not its line number. With nothing selected it is -1, which SelectResult ignores.
  const int32_t selected = SelectedResult();
  WriteListfiles();
  SelectResult(selected);
}

void frmSearchCb::chkFileDescription_Click() {
  // A menu item does not toggle its own check mark, so the handler flips it. chkFullPath differs:
  // its value has already changed when its Click runs.
  const bool on = !chkFileDescription.Checked();
  chkFileDescription.SetChecked(on);
  // Minus one matches no line, so the comic that is selected now does not count as already shown.
  last_selected_index = -1;
  if (on) {
    // Stored before the click handler is called, so that the handler runs with the new setting in
    // place.
    StoreFlag(cfg::kManagerDescriptionSlot, true);
    listVisible_Click();
  } else {
    StoreFlag(cfg::kManagerDescriptionSlot, false);
    EmptyPreview();
  }
}

void frmSearchCb::chkAskRating_Click() {
  chkAskRating.SetChecked(!chkAskRating.Checked());
  StoreFlag(cfg::kAskRatingSlot, chkAskRating.Checked());
}

void frmSearchCb::chkStartManage_Click() {
  chkStartManage.SetChecked(!chkStartManage.Checked());
  StoreFlag(cfg::kManagerAtStartSlot, chkStartManage.Checked());
}

// The picture acts as part of the button beneath it. A click on it bypasses the button's own
// disabled state, so Enabled is tested here. The focus is set again at the end because the search
// may have moved it.
void frmSearchCb::Image1_Click() {
  cmdSearch.SetFocus();
  if (cmdSearch.Enabled()) cmdSearch_Click();
  cmdSearch.SetFocus();
}

void frmSearchCb::Image2_Click() {
  cmdStop.SetFocus();
  if (cmdStop.Enabled()) cmdStop_Click();
  cmdStop.SetFocus();
}

// The list is hooked only while it has the focus. list_prev_wndproc holds the window procedure to
// go back to, so the hook and both places that unhook must share this one variable.
void frmSearchCb::listVisible_GotFocus() {
  modEnqueueFromExplorer::HookNoEraseBackground(listVisible.hWnd(), list_prev_wndproc);
}

void frmSearchCb::listVisible_LostFocus() {
  modEnqueueFromExplorer::UnhookWindow(listVisible.hWnd(), list_prev_wndproc);
}

// How far the list scrolls sideways: its widest line in the window's font, and a margin. A line's
// width is the sum of its characters' widths, each character measured once: measuring 100,000
// lines whole took longer than sorting them.
void frmSearchCb::SetListHorizontalExtent(tk::ListBox& list) {
  // The keys are views into the list's own texts and not copies, so the list must not change while
  // this function runs.
  std::unordered_map<std::string_view, double> widths;
  double widest = 0;
  for (const tk::ListItem& item : list.Items()) {
    const std::string_view text = item.text;
    double width = 0;
    for (size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      // The lead byte of a UTF-8 character gives its length: "é" is C3 A9, and C3 lies below E0,
      // so two bytes are taken. A stray continuation byte counts as one, and a character cut off
      // at the end is limited to the bytes left, so the loop always moves on.
      const size_t length = std::min<size_t>(lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4, text.size() - i);
      // try_emplace adds a character only when it is new, and only then is it measured. For "aab"
      // that makes two measurements, with the width of "a" added twice.
      const auto [known, added] = widths.try_emplace(text.substr(i, length), 0.0);
      if (added) known->second = TextWidth(std::string(known->first));
      width += known->second;
      i += length;
    }
    // Text widths come in twips and the extent is in pixels. At 15 twips to a pixel, a line of
    // 3000 gives 200 + 10 = 210. An empty list leaves the extent at 0.
    widest = std::max(widest, width / tk::TwipsPerPixelX() + kLineMarginPx);
  }
  // Halves go to the even neighbour: 210.5 becomes 210 and 211.5 becomes 212.
  list.SetHorizontalExtent(static_cast<int>(modMainStart::RoundHalfToEven(widest)));
}

void frmSearchCb::RebuildBookmarkMenus() {
  const auto items = manager::CurrentManagerHooks().BookmarkItems();
  // The clean command starts hidden and appears as soon as one bookmark is visible, so it is not
  // offered for an empty menu.
  menuGetBookmarkClean.SetVisible(false);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    // Menu entry i shows item i, hidden ones included, so the index passed to
    // menuGetBookmark_Click matches the position in BookmarkItems.
    menuGetBookmark[i].SetCaption(items[static_cast<size_t>(i)].caption);
    menuGetBookmark[i].SetVisible(items[static_cast<size_t>(i)].visible);
    if (items[static_cast<size_t>(i)].visible) menuGetBookmarkClean.SetVisible(true);
  }
}

// Takes an index into SearchResults, not a line, and looks for the line that carries it. When no
// line does, the present selection stays.
void frmSearchCb::SelectResult(int32_t index) {
  if (index < 0) return;
  for (int line = 0; line < listVisible.ListCount(); ++line) {
    if (listVisible.ItemData(line) == index) {
      listVisible.SetListIndex(line);
      return;
    }
  }
}

// Gives the selected line's index into SearchResults, or -1 when no line is selected or the stored
// index lies outside the results. Callers such as cmdAceptar_Click test only for a negative value
// before they index, so the upper bound has to be checked here.
int32_t frmSearchCb::SelectedResult() const {
  const int line = listVisible.ListIndex();
  if (line < 0) return -1;
  const int32_t index = listVisible.ItemData(line);
  return index >= 0 && static_cast<size_t>(index) < cache::SearchResults.size() ? index : -1;
}
