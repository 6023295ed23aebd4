// The comic manager's texts in the selected language.
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "ui/frmResources.h"

namespace {

namespace cache = modSearchCache;

// Each row pairs a pointer to a member of the window with the key of its text. One call covers one
// control type, because pointers to members of different types cannot share a list. C has to be
// named at the call, since it cannot be deduced from the nested braces.
template <class C>
void SetCaptions(frmSearchCb& window, std::initializer_list<std::pair<C frmSearchCb::*, const char*>> rows) {
  for (const auto& [control, key] : rows) (window.*control).SetCaption(AppLanguage.GetString(key));
}

// The keys of the list that set each rating, shown beside the pop-up's rating entries.
constexpr const char* kRatingKeyHints[] = {"0", "8", "9", "1", "2", "3", "4", "5"};

}  // namespace

// Can run again after a change of language: captions are overwritten, and both combo boxes are
// emptied and refilled with their chosen positions put back.
void frmSearchCb::Uploadlanguage() {
  using W = frmSearchCb;
  SetCaption(AppLanguage.GetString("FRM1_MENU_SEARCH"));
  SetCaptions<tk::Menu>(*this, {{&W::cmdImport, "FRMSEARCH_IMPORT"},
                                {&W::cmdExport, "FRMSEARCH_EXPORT"},
                                {&W::cmdClearRatings, "FRMSEARCH_CLEARRATINGS"},
                                {&W::chkFileDescription, "FRMSEARCH_DESCRIPTION"},
                                {&W::chkAskRating, "FRMSEARCH_ASKRATING"},
                                {&W::chkStartManage, "FRMSEARCH_STARTMANAGECB"},
                                {&W::mnuSetting, "FRM1_MENU_MENUCONFIG"},
                                {&W::mnuFavorites, "FRM1_MENUFAVORITES"},
                                {&W::mnuFavoritesS, "FRM1_MENUSETFAVORITES"},
                                {&W::mnuFavoritesG, "FRM1_MENUGETFAVORITES"},
                                {&W::mnuGetFavoritesClean, "FRM1_MENUDELETEFAVORITES"}});
  SetCaptions<tk::CommandButton>(*this, {{&W::cmdAceptar, "FRMSEARCH_OPEN"},
                                         {&W::cmdCancelar, "CANCEL"},
                                         {&W::cmdSearch, "FRMSEARCH_SEARCH"},
                                         {&W::cmdStop, "FRMSEARCH_STOP"}});
  SetCaptions<tk::OptionButton>(*this, {{&W::optGlobal, "FRMSEARCH_GLOBALSEARCH"},
                                        {&W::optLocal, "FRMSEARCH_LOCALSEARCH"},
                                        {&W::optNoGlobal, "FRMSEARCH_NOGLOBALSEARCH"}});
  SetCaptions<tk::CheckBox>(*this, {{&W::chkFiltro, "FRMSEARCH_SEARCHTEXT"}, {&W::chkFullPath, "FRMSEARCH_FULLPATH"}});
  SetCaptions<tk::Label>(*this, {{&W::lblAuthor, "FRMSEARCH_AUTHOR"},
                                 {&W::lblDate, "FRMSEARCH_DATE"},
                                 {&W::lblType, "FRMSEARCH_TYPE"},
                                 {&W::lblNumImages, "FRMSEARCH_IMAGNUM"},
                                 {&W::lblOrdenarPor, "FRMSEARCH_LABELORDENAR"},
                                 {&W::lblRating, "FRMSEARCH_LABELRATING"}});
  cmdRatingStats.SetToolTipText(AppLanguage.GetString("FRM1_RANKINGSTATS"));
  std::string rating = AppLanguage.GetString("FRMSEARCH_LABELRATING");
  // The menu entry shares the label's text but not its punctuation; each colon in it goes, not
  // just one at the end.
  std::erase(rating, ':');
  mnuRating.SetCaption(rating);

  // The rating choices keep the chosen one through a change of language.
  const int chosenRating = cmbRating.ListIndex();
  // cmbRating_Click returns at once while this is set. Otherwise a click event raised by the
  // refill or by restoring the choice would count as the user rating the selected comic.
  updating_combos = true;
  cmbRating.Clear();
  // Ratings count from 0 and the text keys from 1, so rating 0 reads FRMSEARCH_RATING1. The items
  // must be added in rating order, because cmbRating_Click takes the list position as the rating.
  // kRatingKeyHints needs an entry for each rating up to kRatingBest.
  for (int16_t r = 0; r <= cache::kRatingBest; ++r) {
    const std::string item = AppLanguage.GetString("FRMSEARCH_RATING" + std::to_string(r + 1)) + " ( " +
                             cache::GetRatingText(r, true) + " )";
    cmbRating.AddItem(item);
    // The tab sets the key apart from the caption. The key is not the rating's number: rating 1
    // shows 8, and rating 3 shows 1.
    mnuChangeRating1[r].SetCaption(item + "\t" + kRatingKeyHints[r]);
  }
  cmbRating.SetListIndex(chosenRating);
  updating_combos = false;

  // The key names after the tab are fixed and not translated; the buttons' tooltips below use the
  // same texts without them.
  mnuDelete.SetCaption(AppLanguage.GetString("FRM1_MENULISTDELETEFILE") + "\tDel");
  mnuRename.SetCaption(AppLanguage.GetString("FRM1_MENULISTFPRENAME") + "\tF2");
  cmdRemove.SetToolTipText(AppLanguage.GetString("FRM1_MENULISTDELETEFILE"));
  cmdRename.SetToolTipText(AppLanguage.GetString("FRM1_MENULISTFPRENAME"));

  const int chosenOrder = cmbOrdenar.ListIndex();
  updating_combos = true;
  cmbOrdenar.Clear();
  // Order 1 lands at list position 0, so the position restored below means the same order in every
  // language.
  for (int order = 1; order <= manager::kSortOrders; ++order) {
    cmbOrdenar.AddItem(AppLanguage.GetString("FRMSEARCH_ORDENAR" + std::to_string(order)));
  }
  cmbOrdenar.SetListIndex(chosenOrder);
  updating_combos = false;

  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  menuGBookmark.SetCaption(hooks.BookmarkMenuCaption());
  menuGetBookmarkClean.SetCaption(hooks.DeleteBookmarksCaption());

  // Every control takes the common font but the search's small progress line.
  const tk::FontSpec small = lblBuscando.Font();
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  // Must come after the common fonts are set, which would otherwise replace the font saved above.
  lblBuscando.SetFont(small);
}
