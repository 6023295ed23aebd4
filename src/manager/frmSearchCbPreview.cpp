// The comic manager's preview: a selected comic's rating, and with "Show file description" its
// image count and size, the author, date and type of its info file and its cover, scaled into
// the preview area. The pass lets events run between its steps and gives up as soon as another
// line is selected or the window is asked to close; the line selected then is taken up next.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "imaging/modVisualFunctions.h"
#include "manager/ComicPreview.h"
#include "manager/ManagerHooks.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/gdi/Stretch.h"

namespace {

namespace cache = modSearchCache;

}  // namespace

// What one pass works on; the comic is the one on the line when the pass began.
struct frmSearchCb::PreviewRun {
  int line = -1;
  std::string path;
  double quickId = 0;
  manager::PreviewKind kind = manager::PreviewKind::Rar;
  std::string coverEntry;
  std::optional<std::string> coverCopy;
  bool drawn = false;
};

bool frmSearchCb::PreviewListingAbandoned(int32_t listIndex) {
  for (tk::Form* form : tk::Forms()) {
    if (const auto* manager = dynamic_cast<const frmSearchCb*>(form)) return manager->PreviewGivenUp(listIndex);
  }
  return true;
}

bool frmSearchCb::PreviewGivenUp(int line) const {
  return waiting_unload || !IsLoaded() || listVisible.ListIndex() != line || last_selected_index != line;
}

void frmSearchCb::listVisible_Click() {
  // A selection made while a pass lets events run is taken up when that pass ends.
  if (preview_busy != 0) return;
  for (;;) {
    const int line = listVisible.ListIndex();
    if (line < 0 || line == last_selected_index) return;
    last_selected_index = line;
    ShowSelectedRating();
    if (!chkFileDescription.Checked()) return;
    RunPreviewPass(line);
    if (waiting_unload) {
      tk::Unload(*this);
      return;
    }
    if (!IsLoaded() || !PreviewGivenUp(line)) return;
  }
}

void frmSearchCb::ShowSelectedRating() {
  cmbRating.SetVisible(true);
  cmbRating.SetEnabled(true);
  const int32_t index = SelectedResult();
  if (index < 0) return;
  updating_combos = true;
  cmbRating.SetListIndex(cache::ScaleRating(cache::SearchResults[static_cast<size_t>(index)].Rating));
  updating_combos = false;
}

void frmSearchCb::RunPreviewPass(int line) {
  preview_busy = 1;
  PreviewRun run;
  run.line = line;
  PreviewSteps(run);
  if (!run.drawn) {
    ImagePreview.SetVisible(false);
    ImagePreview.SetPicture(nullptr);
  }
  if (run.coverCopy) modManageFiles::DeleteFileIfExists(modManageFiles::AddBackslash(preview_folder) + *run.coverCopy);
  SetMousePointer(tk::vbDefault);
  preview_busy = 0;
}

// Every early return ends the pass at its clean-up, quietly.
void frmSearchCb::PreviewSteps(PreviewRun& run) {
  const int32_t index = SelectedResult();
  if (index < 0) return;
  const cache::SearchResultEntry& result = cache::SearchResults[static_cast<size_t>(index)];
  run.path = result.FullPath;
  run.quickId = result.QuickId;
  run.kind = manager::PreviewKindOf(run.path);
  ListFileSelected.Clear();
  PicturePreviewAux.SetPicture(nullptr);
  for (tk::Label* label : {&lblAuthorInput, &lblDateInput, &lblTypeInput, &lblNumImagesInput}) label->SetCaption("-");
  if (run.kind == manager::PreviewKind::SevenZip) return;

  SetMousePointer(tk::vbHourglass);
  std::string infoEntry;
  const bool listed = manager::CurrentPreviewArchiveHooks().List(
      run.kind, run.path, ListFileSelected, !result.InfoLoaded, infoEntry, selecting_open_comic ? -1 : run.line);
  if (!PreviewCheckpoint(run)) return;
  // A comic gone meanwhile shows no count.
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(run.path, error);
  if (error) return;
  lblNumImagesInput.SetCaption(manager::ImageCountLine(ListFileSelected.ListCount(), bytes));
  if (!listed || ListFileSelected.ListCount() == 0) return;
  if (preview_folder.empty() || !modManageFiles::PathExists(preview_folder))
    preview_folder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Preview, false);
  if (preview_folder.empty()) return;

  ShowInfoFields(run, infoEntry);
  if (!PreviewCheckpoint(run)) return;
  const bool extracted = ExtractCover(run);
  if (!PreviewCheckpoint(run) || !extracted) return;
  const bool decoded = DecodeCover(run);
  if (!PreviewCheckpoint(run) || !decoded) return;
  DrawCover(run);
}

bool frmSearchCb::PreviewCheckpoint(const PreviewRun& run) {
  if (!selecting_open_comic) manager::CurrentManagerHooks().DispatchEvents();
  return !PreviewGivenUp(run.line) && PassEntry(run) != nullptr;
}

// A deletion while events ran may have put another comic on the line.
cache::SearchResultEntry* frmSearchCb::PassEntry(const PreviewRun& run) {
  const int32_t index = SelectedResult();
  if (index < 0 || cache::SearchResults[static_cast<size_t>(index)].FullPath != run.path) return nullptr;
  return &cache::SearchResults.Entry(static_cast<size_t>(index));
}

void frmSearchCb::ShowInfoFields(const PreviewRun& run, const std::string& infoEntry) {
  tk::Label* labels[] = {&lblAuthorInput, &lblDateInput, &lblTypeInput};
  const cache::SearchResultEntry* result = PassEntry(run);
  if (result == nullptr) return;
  if (result->InfoLoaded) {
    const std::string* stored[] = {&result->InfoAuthor, &result->InfoDate, &result->InfoType};
    for (int i = 0; i < 3; ++i) labels[i]->SetCaption(manager::InfoLabelText(*stored[i]));
    return;
  }
  const std::string copy = manager::InfoCopyName(infoEntry);
  if (infoEntry.empty() || copy.empty()) return;
  const std::string file = modManageFiles::AddBackslash(preview_folder) + copy;
  std::array<std::string, 3> values;
  const bool read =
      manager::CurrentPreviewArchiveHooks().Extract(run.kind, run.path, infoEntry, preview_folder, copy) &&
      modManageFiles::IsExistingFile(file) && manager::ReadInfoValues(preview_folder, copy, values);
  modManageFiles::DeleteFileIfExists(file);
  // The extraction may have let events run: the comic is looked up again.
  cache::SearchResultEntry* entry = PassEntry(run);
  if (!read || entry == nullptr) return;
  for (int i = 0; i < 3; ++i) labels[i]->SetCaption(manager::InfoLabelText(values[static_cast<size_t>(i)]));
  entry->InfoAuthor = values[0];
  entry->InfoDate = values[1];
  entry->InfoType = values[2];
  entry->InfoLoaded = true;
}

// The cover is the first entry of the sorted list. A remembered password is put in place for it
// alone: the viewer's own comes back whatever happens.
bool frmSearchCb::ExtractCover(PreviewRun& run) {
  run.coverEntry = ListFileSelected.List(0);
  run.coverCopy = manager::CoverCopyName(run.coverEntry);
  if (!run.coverCopy) return false;
  const std::string kept = modMainStart::ArchivePassword;
  const std::string remembered = cache::GetSavedPassword(cache::KeyText(run.quickId));
  if (!remembered.empty()) modMainStart::ArchivePassword = modPUC::DecodeString2(remembered);
  const bool extracted =
      manager::CurrentPreviewArchiveHooks().Extract(run.kind, run.path, run.coverEntry, preview_folder, *run.coverCopy);
  modMainStart::ArchivePassword = kept;
  return extracted && modManageFiles::IsExistingFile(modManageFiles::AddBackslash(preview_folder) + *run.coverCopy);
}

bool frmSearchCb::DecodeCover(const PreviewRun& run) {
  const std::string file = modManageFiles::AddBackslash(preview_folder) + *run.coverCopy;
  if (modVisualFunctions::LoadImageFileToPicture(
          PicturePreviewAux, file, modVisualFunctions::PageExtension(run.coverEntry)) != modVisualFunctions::kDecoded)
    return false;
  if (cfg::Flag(cfg::kExifTurnSlot))
    modVisualFunctions::ApplyExifOrientation(PictureSearchRotarAux, PicturePreviewAux, file);
  return true;
}

// The cover fills the area in its own proportions, centred, stretched with halftone; the
// full-size picture is let go at once.
void frmSearchCb::DrawCover(PreviewRun& run) {
  const tk::PictureRef cover = PicturePreviewAux.Picture();
  if (!cover || cover->Empty()) return;
  const manager::CoverPlacement place = manager::PlaceCover(PicturePreviewAux.Width(), PicturePreviewAux.Height(),
                                                            PicturePreview.Width(), PicturePreview.Height());
  ImagePreview.SetVisible(false);
  ImagePreview.SetPicture(nullptr);
  ImagePreview.Move(place.left, place.top, place.width, place.height);
  run.drawn = true;
  tk::Bitmap32& image = ImagePreview.Image();
  if (!image.Empty())
    gdi::StretchBltRetrying(image, 0, 0, image.Width(), image.Height(), *cover, 0, 0, cover->Width(), cover->Height(),
                            gdi::HALFTONE);
  PicturePreviewAux.SetPicture(nullptr);
  ImagePreview.Refresh();
  ImagePreview.SetVisible(true);
}
