/*
 * Loads, turns and empties the slots of the page cache. A load empties the slot, has the page
 * loader decode into the slot's own surface, then records the result and turns the picture; a page
 * decoded elsewhere joins at the recording step. Turns go through one scratch surface of the
 * resource window that the slots share, so each result is moved back and the scratch emptied
 * before the next turn. A slot must be bound to its surface by Init before it can load.
 */
#include "imaging/PictureCache.h"

#include <filesystem>
#include <system_error>

#include "imaging/modVisualFunctions.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace {

// The epoch when the file is gone.
std::chrono::system_clock::time_point FileModifiedTime(const std::string& path) {
  std::error_code error;
  auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  // The file clock has its own epoch and tick, so the time is converted to the system clock and
  // cut to its resolution.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
}

tk::PictureBox& WorkBox() {
  return tk::FormOf<frmResources>().PictureRotar2;
}

}  // namespace

void PictureCache::Init(int16_t Index) {
  frmResources& resources = tk::FormOf<frmResources>();
  resources.pctCache.Load(Index);
  mPictureData = &resources.pctCache[Index];
  Reset();
}

void PictureCache::Reset() {
  // Before Init there is no surface, yet the fields below are still reset.
  if (mPictureData != nullptr) {
    mPictureData->SetPicture(nullptr);
    mPictureData->SetWidth(1);
    mPictureData->SetHeight(1);
    mPictureData->Refresh();
  }
  mPagNumber = -1;
  mGirada = PageRotation::None;
  mFileDateTime = {};
}

bool PictureCache::LoadPct(int16_t PageNumber, const modMainStart::IFileList& Source, bool ForceGirado,
                           PageRotation ForceGiradoNum, const SlotLoad& load) {
  Reset();
  // Pages count from 1 and the list from 0: of three pages, page 3 is List(2) and page 4 is
  // refused. Reset has already run, so a refused load leaves the slot empty.
  if (mPictureData == nullptr || PageNumber < 1 || PageNumber > Source.ListCount()) return false;
  const std::string page = Source.List(PageNumber - 1);
  const modVisualFunctions::PageLoadResult loaded =
      modVisualFunctions::LoadPageImage(*mPictureData, page, Source.Tag(), LoadOptions(load));
  if (!loaded.found) return false;
  TakeLoadedPage(PageNumber, page, loaded, ForceGirado, ForceGiradoNum, load.turnAll);
  return true;
}

// The slot turns the page itself (TakeLoadedPage, by the turn-all it is given), so the loader's turn-all stays off.
modVisualFunctions::PageLoadOptions PictureCache::LoadOptions(const SlotLoad& load) {
  modVisualFunctions::PageLoadOptions options;
  options.showErrors = true;
  options.decodeAside = true;
  options.applyFilters = true;
  options.toAscii = load.ascii;
  options.normalColour = load.normalColour;
  return modVisualFunctions::ForOpenDocument(options);
}

void PictureCache::TakeLoadedPage(int16_t PageNumber, const std::string& pageName,
                                  const modVisualFunctions::PageLoadResult& loaded, bool ForceGirado,
                                  PageRotation ForceGiradoNum, PageRotation turnAll) {
  ascii_text = loaded.asciiText;
  ascii_rtftext = loaded.asciiRtf;
  mMarginCropSwitchedOff = loaded.marginCropSwitchedOff;
  // Without the cast, whole-number division would make 800 x 1000 a ratio of 0 instead of 0.8.
  mSizeRatio = loaded.height > 0 ? static_cast<double>(loaded.width) / loaded.height : 0;
  mPagNumber = PageNumber;
  mGiradaOriginal = PageRotation::None;
  // Asked before TurnPicture, which replaces the picture this test looks at.
  mPlaceholder = mPictureData != nullptr && modVisualFunctions::IsPlaceholderPicture(*mPictureData);
  // Only image files are watched for changes; pages of archives, PDF files and videos are not.
  if (modMainStart::OpenMode == modMainStart::OpenModes::Images) mFileDateTime = FileModifiedTime(pageName);
  // A forced None counts too: the page then stays unturned whatever turnAll says.
  mGirada = ForceGirado ? ForceGiradoNum : turnAll;
  TurnPicture();
}

void PictureCache::TakeRotation(PageRotation state) {
  // The state is absolute, not added to the present turn: asking for Half on a picture already
  // turned a quarter would leave it at three quarters.
  mGirada = state;
  TurnPicture();
}

// A half turn is two clockwise quarters. A failed turn leaves the picture as far as it got and
// records that state.
void PictureCache::TurnPicture() {
  switch (mGirada) {
    case PageRotation::QuarterClockwise:
    case PageRotation::Half:
      if (!TurnOnce(TINTREL_ROTATE_QUARTER_CLOCKWISE))
        mGirada = PageRotation::None;
      else if (mGirada == PageRotation::Half && !TurnOnce(TINTREL_ROTATE_QUARTER_CLOCKWISE))
        mGirada = PageRotation::QuarterClockwise;
      break;
    case PageRotation::QuarterAnticlockwise:
      if (!TurnOnce(TINTREL_ROTATE_QUARTER_ANTICLOCKWISE)) mGirada = PageRotation::None;
      break;
    case PageRotation::None:
      return;
  }
  // The scratch surface gives its memory back.
  tk::PictureBox& work = WorkBox();
  work.SetPicture(nullptr);
  work.SetWidth(1);
  work.SetHeight(1);
}

bool PictureCache::TurnOnce(tintrel_rotate_type direction) {
  tk::PictureBox& work = WorkBox();
  // Leaving here skips the replacement below, so TurnPicture can record the last state that was
  // reached.
  if (!modVisualFunctions::RotateImage(*mPictureData, work, direction, false, false)) return false;
  mPictureData->SetPicture(work.Picture());
  work.SetPicture(nullptr);
  return true;
}
