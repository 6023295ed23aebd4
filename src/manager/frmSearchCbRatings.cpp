// The comic manager's ratings: the selected comic's rating from the rating box, the pop-up and the
// keys; the export, import and deletion of all ratings; the histogram of the results' ratings.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CReadWriteFile.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/StatisticsRules.h"
#include "manager/StoreFiles.h"
#include "manager/frmRankingStats.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"

namespace {

namespace cache = modSearchCache;

constexpr const char* kRatingsExtension = "pmr";

// The ratings file as the stores know it.
std::string RatingsFilePath() {
  return cache::RatingsFile ? cache::RatingsFile->GetPath() : manager::StorePath(manager::kRatingsFileName);
}

// The export's file: the chosen name, with ".pmr" added (after its trailing blanks are cut) when
// it has another extension.
std::string ExportTarget(const std::string& chosen) {
  if (platform::LowerCase1252(modManageFiles::GetExtension(chosen)) == kRatingsExtension) return chosen;
  return chosen.substr(0, chosen.find_last_not_of(' ') + 1) + "." + kRatingsExtension;
}

// A byte copy of the ratings file through a temporary file beside the target: a failure leaves
// what was there as it was.
bool CopyRatingsFileTo(const std::string& target) {
  const std::string source = RatingsFilePath();
  std::string bytes;
  return !source.empty() && platform::ReadWholeFile(source, bytes) == platform::ReadStatus::Ok &&
         platform::WriteFileAtomic(target, bytes);
}

}  // namespace

void frmSearchCb::SetSelectedRating(int16_t rating) {
  const int line = listVisible.ListIndex();
  const int32_t index = SelectedResult();
  if (line < 0 || index < 0 || cache::SearchResults[static_cast<size_t>(index)].Rating == rating) return;
  const std::string path = cache::SearchResults[static_cast<size_t>(index)].FullPath;
  // Another running copy may have stored ratings since this one read them.
  cache::LoadRatings();
  if (!cache::SetRating(rating, path, true)) return;
  // The line keeps its place in any order until the list is rebuilt; events ran meanwhile, so
  // it is changed only while it still shows this comic.
  const int32_t now = SelectedResult();
  if (listVisible.ListIndex() != line || now < 0 || cache::SearchResults[static_cast<size_t>(now)].FullPath != path)
    return;
  listVisible.SetList(
      line, manager::DisplayLine(cache::SearchResults[static_cast<size_t>(now)], FullPathShown(), rating_line_texts));
}

void frmSearchCb::ShowRatingOfSelection() {
  const int32_t index = SelectedResult();
  if (index >= 0) cmbRating.SetListIndex(cache::ScaleRating(cache::SearchResults[static_cast<size_t>(index)].Rating));
}

void frmSearchCb::mnuChangeRating1_Click(int Index) {
  SetSelectedRating(static_cast<int16_t>(Index));
  ShowRatingOfSelection();
}

void frmSearchCb::cmbRating_Click() {
  if (updating_combos || cmbRating.ListIndex() < 0) return;
  SetSelectedRating(static_cast<int16_t>(cmbRating.ListIndex()));
}

void frmSearchCb::RebuildAfterRatings() {
  cmbOrdenar_Click();
  ShowRatingOfSelection();
}

void frmSearchCb::cmdClearRatings_Click() {
  if (modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMSEARCH_CLEARRATINGSASK"), tk::vbYesNo | tk::vbQuestion,
                                   AppLanguage.GetString("FRMSEARCH_CLEARRATINGS")) != tk::vbYes)
    return;
  const std::string path = RatingsFilePath();
  if (!path.empty()) {
    // Not in the middle of another running copy's change, which would write the ratings back.
    manager::StoreLock lock;
    lock.Take(path);
    CReadWriteFile file;
    file.b_SetPath(path, true, false);
    file.b_EraseFile();
  }
  cache::LoadRatings();
  for (size_t i = 0; i < cache::SearchResults.size(); ++i) cache::SearchResults.Entry(i).Rating = 0;
  RebuildAfterRatings();
}

std::string frmSearchCb::AskRatingsFile(bool save) {
  tk::FileDialogRequest request;
  request.title = AppLanguage.GetString(save ? "FRMSEARCH_EXPORT" : "FRMSEARCH_IMPORT");
  request.filters = {{"*.pmr", "*.pmr"}};
  request.filterIndex = 1;
  request.pathMustExist = save;
  request.fileMustExist = !save;
  // An existing file of the chosen name is replaced without a question.
  request.overwritePrompt = false;
  request.owner = this;
  const tk::FileDialogResult answer = save ? tk::Dialogs().SaveFile(request) : tk::Dialogs().OpenFile(request);
  // The clicks the dialog left behind must not reach the window.
  SetEnabled(false);
  manager::CurrentManagerHooks().DispatchEvents();
  SetEnabled(true);
  return answer.accepted && !answer.files.empty() ? answer.files.front() : std::string();
}

void frmSearchCb::cmdExport_Click() {
  const std::string chosen = AskRatingsFile(true);
  if (chosen.empty()) return;
  const std::string target = ExportTarget(chosen);
  // The dialog asked nothing about the name with ".pmr" added.
  if (target != chosen && modManageFiles::PathExists(target)) {
    const std::string question = AppLanguage.GetString("FRMMSGBOX_DELETEFILETOOVERWRITE");
    if (modMainStart::ShowGuardedBox(question + "\r\n" + target, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2,
                                     question) != tk::vbYes)
      return;
  }
  if (!CopyRatingsFileTo(target))
    modMainStart::ShowGuardedBox("Error", tk::vbExclamation, AppLanguage.GetString("FRMSEARCH_EXPORT"));
}

// The file's ratings go over the stored ones (0 removes one); the other stored ratings stay.
void frmSearchCb::cmdImport_Click() {
  const std::string chosen = AskRatingsFile(false);
  if (chosen.empty()) return;
  CReadWriteFile file;
  std::vector<std::string> lines;
  if (!file.b_SetPath(chosen, true, false) || !file.b_ReadAllLinesFile(lines)) lines.assign(1, "");
  cache::LoadRatings();
  // The results by quick id, so a large import does not walk every result for each line.
  std::unordered_multimap<double, size_t> resultsById;
  for (size_t i = 0; i < cache::SearchResults.size(); ++i) resultsById.emplace(cache::SearchResults[i].QuickId, i);
  int imported = 0;
  for (const std::string& line : lines) {
    double key = 0;
    int16_t rating = 0;
    if (!cache::ParseRatingLine(line, key, rating) || key == 0 || !cache::SetRatingByKey(key, rating)) continue;
    ++imported;
    const auto [first, last] = resultsById.equal_range(key);
    for (auto it = first; it != last; ++it) cache::SearchResults.Entry(it->second).Rating = rating;
  }
  if (imported > 0) {
    cache::SaveRatings();
    RebuildAfterRatings();
  }
  modMainStart::ShowGuardedBox(std::to_string(imported) + " ratings imported", tk::vbOKOnly,
                               AppLanguage.GetString("FRMSEARCH_IMPORT"));
}

void frmSearchCb::cmdRatingStats_Click() {
  if (!cache::HasSearchResults()) return;
  manager::RatingCounts = manager::CountRatings(cache::SearchResults.Entries());
  tk::FormOf<frmRankingStats>().Show(tk::vbModal, this);
  if (!IsLoaded()) return;
  if (!modMainStart::WorkerMode) SetFocus();
  listVisible.SetFocus();
}
