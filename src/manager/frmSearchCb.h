#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/ResultList.h"
#include "manager/modComicSearch.h"
#include "manager/modSearchCache.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// The comic manager: a modal window in which the user searches the disks for comic files, sees
// them in a sorted list with their ratings and picks one to read (its path goes to the main
// window, which opens it once this window has gone). Its load opens frmProgressSearchCb, which
// reads the stores once a run and fills the list. Handlers are split by topic: the window
// (frmSearchCb.cpp), the search (frmSearchCbSearch.cpp), the list (frmSearchCbList.cpp), its
// texts (frmSearchCbTexts.cpp), the preview (frmSearchCbPreview.cpp), the ratings
// (frmSearchCbRatings.cpp), renaming and deleting (frmSearchCbFiles.cpp), and the bookmarks and
// favourite folders (frmSearchCbSlots.cpp).
class frmSearchCb : public tk::Form {
 public:
  frmSearchCb();

  // Rebuilds the list from the search results in the chosen order.
  void WriteListfiles();
  // Puts one result (its index in the results) into the list at its sorted place.
  void AddResultToList(int32_t index);
  // The archive layer's question during a preview listing for line `listIndex`: whether the
  // loaded manager gave it up (another line selected, or the window closing); true when no
  // manager is loaded.
  static bool PreviewListingAbandoned(int32_t listIndex);
  // Every text of the window from the language catalogue, then the common fonts.
  void Uploadlanguage();

  // --- The window's state, shared by its handlers ---
  // A close request that waits for a running preview, which closes the window at its next
  // checkpoint.
  bool waiting_unload = false;
  int32_t preview_busy = 0;
  bool selecting_open_comic = false;
  std::string preview_folder;
  intptr_t list_prev_wndproc = 0;
  manager::RatingTable rating_line_texts, rating_order_keys, started_first_keys;
  int32_t last_selected_index = -1;
  platform::CancelFlag stop_search;
  bool updating_combos = false;
  bool updating_filter_check = false;
  // The preview's pass is given up: the window closing or gone, or line `line` no longer the
  // one taken up (another line selected, or the list rebuilt under it).
  bool PreviewGivenUp(int line) const;

  // --- Controls ---
  tk::Frame Frame1{this, "Frame1"};
  tk::OptionButton optNoGlobal{&Frame1, "optNoGlobal"};
  tk::TextBox txtPath{&Frame1, "txtPath"};
  tk::CommandButton cmdFolder{&Frame1, "cmdFolder"};
  tk::OptionButton optLocal{&Frame1, "optLocal"};
  tk::OptionButton optGlobal{&Frame1, "optGlobal"};
  tk::CheckBox chkFiltro{&Frame1, "chkFiltro"};
  tk::TextBox txtfiltro{&Frame1, "txtfiltro"};
  tk::Image Image1{&Frame1, "Image1"};
  tk::CommandButton cmdSearch{&Frame1, "cmdSearch"};
  tk::Image Image2{&Frame1, "Image2"};
  tk::CommandButton cmdStop{&Frame1, "cmdStop"};
  tk::Label lblBuscando{this, "lblBuscando"};
  tk::Label lblOrdenarPor{this, "lblOrdenarPor"};
  tk::ComboBox cmbOrdenar{this, "cmbOrdenar"};
  tk::CommandButton cmdRatingStats{this, "cmdRatingStats"};
  tk::ListBox listVisible{this, "listVisible"};
  tk::CheckBox chkFullPath{this, "chkFullPath"};
  tk::Frame Frame2{this, "Frame2"};
  tk::PictureBox PicturePreview{&Frame2, "PicturePreview"};
  tk::PictureBox ImagePreview{&PicturePreview, "ImagePreview"};
  tk::PictureBox PicturePreviewAux{&PicturePreview, "PicturePreviewAux"};
  tk::Label lblAuthor{&Frame2, "lblAuthor"};
  tk::Label lblAuthorInput{&Frame2, "lblAuthorInput"};
  tk::Label lblDate{&Frame2, "lblDate"};
  tk::Label lblDateInput{&Frame2, "lblDateInput"};
  tk::Label lblType{&Frame2, "lblType"};
  tk::Label lblTypeInput{&Frame2, "lblTypeInput"};
  tk::Label lblNumImages{&Frame2, "lblNumImages"};
  tk::Label lblNumImagesInput{&Frame2, "lblNumImagesInput"};
  tk::Label lblRating{&Frame2, "lblRating"};
  tk::ComboBox cmbRating{&Frame2, "cmbRating"};
  tk::CommandButton cmdRename{&Frame2, "cmdRename"};
  tk::CommandButton cmdRemove{&Frame2, "cmdRemove"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  // Hidden working controls: the previewed archive's pages and the surface of the EXIF turn.
  tk::ListBox ListFileSelected{this, "ListFileSelected"};
  tk::PictureBox PictureSearchRotarAux{this, "PictureSearchRotarAux"};
  // The hidden sorted list: the results' order, of which the visible list is the picture.
  manager::SortedResults ListNoVisibleForSorting;

  // --- Menus ---
  tk::Menu mnuFavorites{this, "mnuFavorites"};
  tk::Menu mnuFavoritesS{&mnuFavorites, "mnuFavoritesS"};
  tk::ControlArray<tk::Menu> mnuSetFavorites{&mnuFavoritesS, "mnuSetFavorites", 9};
  tk::Menu mnuFavoritesG{&mnuFavorites, "mnuFavoritesG"};
  tk::ControlArray<tk::Menu> mnuGetFavorites{&mnuFavoritesG, "mnuGetFavorites", 9};
  tk::Menu mnuGetFavoritesBarra{&mnuFavoritesG, "mnuGetFavoritesBarra"};
  tk::Menu mnuGetFavoritesClean{&mnuFavoritesG, "mnuGetFavoritesClean"};
  tk::Menu menuGBookmark{this, "menuGBookmark"};
  tk::ControlArray<tk::Menu> menuGetBookmark{&menuGBookmark, "menuGetBookmark", 9};
  tk::Menu menuGetBookmarkBarra{&menuGBookmark, "menuGetBookmarkBarra"};
  tk::Menu menuGetBookmarkClean{&menuGBookmark, "menuGetBookmarkClean"};
  tk::Menu mnuSetting{this, "mnuSetting"};
  tk::Menu chkStartManage{&mnuSetting, "chkStartManage"};
  tk::Menu mnuSettingBarra{&mnuSetting, "mnuSettingBarra"};
  tk::Menu chkFileDescription{&mnuSetting, "chkFileDescription"};
  tk::Menu mnuRating{this, "mnuRating"};
  tk::Menu chkAskRating{&mnuRating, "chkAskRating"};
  tk::Menu mnuRatingBarra{&mnuRating, "mnuRatingBarra"};
  tk::Menu cmdExport{&mnuRating, "cmdExport"};
  tk::Menu cmdImport{&mnuRating, "cmdImport"};
  tk::Menu cmdClearRatings{&mnuRating, "cmdClearRatings"};
  // The list's pop-up menu, not shown in the bar.
  tk::Menu mnuChangeRating{this, "mnuChangeRating"};
  tk::ControlArray<tk::Menu> mnuChangeRating1{&mnuChangeRating, "mnuChangeRating1", 8};
  tk::Menu mnuChangeRatingBarra{&mnuChangeRating, "mnuChangeRatingBarra"};
  tk::Menu mnuRename{&mnuChangeRating, "mnuRename"};
  tk::Menu mnuDelete{&mnuChangeRating, "mnuDelete"};

 private:
  void PlaceControls();
  void WireEvents();
  void ApplyManagerSize();

  // --- The window (frmSearchCb.cpp) ---
  void Form_Load();
  void Form_Activate();
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void Form_Unload(int& Cancel);
  void Form_KeyPress(int& KeyAscii);
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  // Closes the window, or, while a preview runs, asks it to close the window when it stops.
  void CloseWhenIdle();
  void cmdFolder_Click();
  void optGlobal_Click();
  void optLocal_Click();
  void optNoGlobal_Click();
  void ApplyScope(bool folderScope);
  void chkFullPath_Click();
  void chkFileDescription_Click();
  void chkAskRating_Click();
  void chkStartManage_Click();
  void Image1_Click();
  void Image2_Click();
  void listVisible_GotFocus();
  void listVisible_LostFocus();
  void SetListHorizontalExtent(tk::ListBox& list);
  void RebuildBookmarkMenus();
  // Selects the first line whose result is `index`; nothing for -1 or an index not listed.
  void SelectResult(int32_t index);
  // The result index of the selected line, -1 when none is.
  int32_t SelectedResult() const;

  // --- The search (frmSearchCbSearch.cpp) ---
  void cmdSearch_Click();
  void cmdStop_Click();
  void SearchDrives(const modComicSearch::SearchPatterns& patterns, bool allTypes);
  void SearchFolder(const std::string& folder, const modComicSearch::SearchPatterns& patterns);
  modComicSearch::WalkCalls WalkCallsOf();
  // Disables what must not change under a walk (true), or gives it back (false).
  void SetSearching(bool searching);
  void EmptyPreview();
  void txtfiltro_KeyUp(int& KeyCode, int Shift);
  void txtfiltro_KeyPress(int& KeyAscii);
  void txtPath_KeyPress(int& KeyAscii);

  // --- The list (frmSearchCbList.cpp) ---
  // Inserts results at their sorted places in both lists at once.
  void AddResultsToList(const std::vector<int32_t>& indexes);
  manager::SortedResults::TextOf SortedTextOf() const;
  bool FullPathShown() const;
  void cmbOrdenar_Click();
  void chkFiltro_Click();
  void listVisible_KeyDown(int& KeyCode, int Shift);
  void listVisible_MouseDown(int Button, int Shift, double X, double Y);
  void listVisible_MouseMove(int Button, int Shift, double X, double Y);
  void listVisible_MouseUp(int Button, int Shift, double X, double Y);
  void listVisible_DblClick();
  // The line under a point of the list (twips), -1 when none.
  int LineAt(double X, double Y);

  // --- The preview (frmSearchCbPreview.cpp) ---
  struct PreviewRun;
  void listVisible_Click();
  // The selected comic's rating in the rating box, which shows from the first selection on.
  void ShowSelectedRating();
  void RunPreviewPass(int line);
  void PreviewSteps(PreviewRun& run);
  // Lets pending events run (not while the load selects the open comic); false when the pass is
  // to stop.
  bool PreviewCheckpoint(const PreviewRun& run);
  // The result on the selected line while it is still the pass's comic, else nullptr.
  modSearchCache::SearchResultEntry* PassEntry(const PreviewRun& run);
  void ShowInfoFields(const PreviewRun& run, const std::string& infoEntry);
  bool ExtractCover(PreviewRun& run);
  bool DecodeCover(const PreviewRun& run);
  void DrawCover(PreviewRun& run);

  // --- Ratings (frmSearchCbRatings.cpp) ---
  void SetSelectedRating(int16_t rating);
  void mnuChangeRating1_Click(int Index);
  void cmbRating_Click();
  void cmdExport_Click();
  void cmdImport_Click();
  void cmdClearRatings_Click();
  void cmdRatingStats_Click();
  // The rating box follows the selected comic's rating.
  void ShowRatingOfSelection();
  // Rebuilds the list in its order, the same comic selected, with the rating box following it.
  void RebuildAfterRatings();
  // The user's file of an export or import (the dialog run with the window disabled around its
  // answer); "" when cancelled.
  std::string AskRatingsFile(bool save);

  // --- Renaming and deleting (frmSearchCbFiles.cpp) ---
  void mnuRename_Click();
  void mnuDelete_Click();
  void cmdRename_Click();
  void cmdRemove_Click();
  // What holds the path of a comic renamed: the open archive's page list and the bookmarks.
  void FollowRename(const std::string& oldPath, const std::string& newPath);

  // --- Bookmarks and favourite folders (frmSearchCbSlots.cpp) ---
  void menuGetBookmark_Click(int Index);
  void menuGetBookmarkClean_Click();
  void mnuSetFavorites_Click(int Index);
  void mnuGetFavorites_Click(int Index);
  void mnuGetFavoritesClean_Click();
  void RebuildFavoriteMenus();

  // Results of the folder being walked, shown before the next dispatch of events.
  std::vector<int32_t> pending_results_;
  // Form_Load sets controls without that counting as the user's change.
  bool loading_ = false;
};
