// The read-ahead keeps which pages are cached, in which slots and when, as a pass run at the end of
// a show would; only the reading and decoding leave the thread of the windows. A page of a plain
// file is read and decoded on the background lane; a page that must be extracted from an archive is
// extracted here, one page per turn of the event loop, and read and decoded on the lane. Each
// result is finished into a slot back here. A page that finds no room on disk, or that a run of other
// pages under way does not take, is left to its show, which may take the room of pages shown before.
#include "viewer/modReadAhead.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "containers/ArchiveBudget.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/FlagRaised.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PictureCache.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/PictureBox.h"
#include "viewer/PageWindow.h"
#include "viewer/ReadAheadLane.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// A shown page that was decoded ahead in the meantime comes without a repaint of the page before.
constexpr int kShownPageQuietMs = 100;

enum class JobState {
  Queued,   // posted, not started (or waiting for its extraction)
  Running,  // on the lane
  Done,     // its result waits to be taken
  Taken,    // taken into a slot, or dropped
};

// One page being read ahead. The lane's thread shares `state`, `found` and `decoded` under `mutex`;
// the rest belongs to the thread of the windows (what the job reads is set before it is posted).
struct PageJob {
  int16_t page = -1;
  std::string name, container;
  uint64_t list = 0;                          // the list generation it was asked in
  std::string path;                           // the file the job reads, once it is known
  std::shared_ptr<const void> extractedCopy;  // the extracted file, deleted once read
  bool workerCopy = false;
  bool needsExtraction = false;
  bool behind = false;  // before the pages on screen
  std::string extension;
  bool gdiPlusStarted = false;
  const codecs::Decoders* decoders = nullptr;
  uint64_t laneId = 0;

  std::mutex mutex;
  JobState state = JobState::Queued;
  bool found = false;
  modVisualFunctions::DecodedFile decoded;
};
using JobRef = std::shared_ptr<PageJob>;

struct ReadAheadState {
  ReadAheadWindow window;
  uint64_t list = 1;
  std::vector<JobRef> underWay;  // in the order asked
  std::deque<JobRef> toExtract;  // first in, first out
  bool extractionPosted = false;
  std::vector<JobRef> held;  // results that came during a show
  bool resumePosted = false;
  bool extracting = false;
};

ReadAheadState& S() {
  static ReadAheadState state;
  return state;
}

// The job still stands for the page at its position in the list it was asked in.
bool StillCurrent(const PageJob& job) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  return job.list == S().list && job.page >= 1 && job.page <= list.ListCount() && list.List(job.page - 1) == job.name &&
         list.Tag() == job.container;
}

bool InWindow(int16_t page) {
  const ReadAheadWindow& w = S().window;
  return w.first >= 1 && IsPageInWindow(page, w.Low(), w.High(), modMainStart::FileList().ListCount());
}

bool InSlot(int16_t page) {
  return std::any_of(PageCacheSlots.begin(), PageCacheSlots.end(),
                     [page](const PictureCache& slot) { return slot.mPagNumber == page; });
}

void Forget(const JobRef& job) {
  std::erase(S().underWay, job);
  std::erase(S().toExtract, job);
}

// Marks the job taken; false when it was taken already.
bool Take(PageJob& job) {
  std::lock_guard lock(job.mutex);
  if (job.state == JobState::Taken) return false;
  job.state = JobState::Taken;
  return true;
}

// A job not yet started never runs; a result under way is never taken.
void Drop(const JobRef& job) {
  Take(*job);
  if (job->laneId != 0) CurrentReadAheadLane().Cancel(job->laneId);
  Forget(job);
}

void FinishInto(PictureCache& slot, const PageJob& job, bool keepRotation, PageRotation rotation,
                const SlotLoad& load) {
  slot.Reset();
  if (slot.mPictureData == nullptr) return;
  const modVisualFunctions::PageLoadResult loaded = modVisualFunctions::FinishPageImage(
      *slot.mPictureData, job.decoded, job.extension, PictureCache::LoadOptions(load));
  slot.TakeLoadedPage(job.page, job.name, loaded, keepRotation, rotation, load.turnAll);
  if (loaded.marginCropSwitchedOff) NoticeMarginCropOff();
}

// On the lane: the page's file read (unless extracted already) and decoded.
ReadAheadLane::Completion RunJob(const JobRef& job, const std::stop_token& stop);

void Post(const JobRef& job) {
  job->laneId = CurrentReadAheadLane().Post([job](std::stop_token stop) { return RunJob(job, stop); });
}

void PostExtraction();
void TakeResult(const JobRef& job);
void Plan();

// The shown page's caption and the panel's selection after the pages moved under them.
void ShowRenumberedPages() {
  const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
  if (shown[0] == -1) return;
  PageWindow* main = AttachedPageWindow();
  if (main == nullptr) return;
  main->Notice({.stage = PagesNotice::Stage::Settled, .first = shown[0], .second = shown[1]});
}

// A page that cannot be found leaves the list; the shown pages and the window move down with the
// pages after it, and the page that took its place is asked for.
void PageMissing(int16_t page) {
  RemovePageFromList(page, PageCacheSlots);
  auto lower = [page](int16_t& value) {
    if (value > page) --value;
  };
  lower(modMainStart::CurrentPage[0]);
  lower(modMainStart::CurrentPage[1]);
  lower(S().window.first);
  lower(S().window.last);
  Plan();
  ResetSlotsOutsideWindow(S().window.Low(), S().window.High(), PageCacheSlots);
  ShowRenumberedPages();
}

void Install(const JobRef& job) {
  Forget(job);
  if (!Take(*job) || !StillCurrent(*job)) return;
  if (!job->found) {
    // A worker's copy that went away proves nothing: the page loads when it is shown.
    if (!job->workerCopy) PageMissing(job->page);
    return;
  }
  if (!InWindow(job->page) || InSlot(job->page)) return;
  const ReadAheadWindow& w = S().window;
  const int victim = ChooseVictimSlot(w.Low(), w.High(), PageCacheSlots, modMainStart::FileList().ListCount());
  if (victim == -1) return;
  {
    // Shows and other results stay out while the finish lets events run, as a show keeps a second
    // one out (a page's ASCII art: one conversion at a time).
    const ShowsHeldBack hold;
    // A result arrives on its own, so it is finished as the view stands now.
    FinishInto(PageCacheSlots[victim], *job, false, PageRotation::None, SlotLoadOf(CurrentViewSettings()));
  }
  ResumeReadAheadResults();
}

void TakeResult(const JobRef& job) {
  {
    std::lock_guard lock(job->mutex);
    if (job->state == JobState::Taken) return;
  }
  // The reader's asks go first: a result that comes before they are done waits for them.
  if (ShowingPage || AsksWaiting()) {
    S().held.push_back(job);
    return;
  }
  Install(job);
}

ReadAheadLane::Completion RunJob(const JobRef& job, const std::stop_token& stop) {
  {
    std::lock_guard lock(job->mutex);
    if (job->state != JobState::Queued) return {};
    job->state = JobState::Running;
  }
  modVisualFunctions::PageFile file;
  if (job->path.empty())
    file.found = true;  // its extraction left no file (damage told by the extractor): nothing to read
  else if (!stop.stop_requested())
    file = modVisualFunctions::ReadPageFile(job->path, stop);
  // Read: the extracted copy goes (on this thread, a large file's removal takes a while too).
  std::shared_ptr<const void>(std::move(job->extractedCopy)).reset();
  modVisualFunctions::DecodedFile decoded;
  if (file.found && !stop.stop_requested())
    decoded = modVisualFunctions::DecodePageFile(file, job->extension, 0, job->gdiPlusStarted, *job->decoders);
  {
    std::lock_guard lock(job->mutex);
    job->found = file.found;
    job->decoded = std::move(decoded);
    if (job->state == JobState::Running) job->state = JobState::Done;
  }
  return [job] { TakeResult(job); };
}

// One extraction per turn. Its file is moved to a name of its own, which the lane reads and deletes,
// so the next extraction may use the same temporary name.
void ExtractNext() {
  ReadAheadState& s = S();
  s.extractionPosted = false;
  if (ShowingPage || AsksWaiting()) return;  // the end of the show, or of the asks, posts it again
  if (modVisualFunctions::ExtractionRunning()) {
    PostExtraction();
    return;
  }
  while (!s.toExtract.empty()) {
    const JobRef job = s.toExtract.front();
    s.toExtract.pop_front();
    if (!StillCurrent(*job) || !InWindow(job->page) || InSlot(job->page)) {
      Drop(job);
      continue;  // nothing was extracted: the next one may go in this turn
    }
    modVisualFunctions::PageFile file;
    bool givenUp = false;
    {
      // A show would want the same temporary file, or the same slot.
      const ShowsHeldBack hold;
      const platform::GiveUpScope mayGiveWay;
      const core::FlagRaised extracting(s.extracting);
      const containers::PageRequestScope request(
          {.asked = false,
           .way = job->behind ? containers::ReadingWay::Backward : containers::ReadingWay::Forward,
           .ahead = true});
      // Quietly: the extractor's box belongs to the page the user turns to, which says it once
      // (a wrong password told again for every page read ahead is noise).
      file = modVisualFunctions::ExtractPageFile(job->name, job->container,
                                                 modVisualFunctions::ForOpenDocument({}).document, false);
      givenUp = platform::GivenUp();
    }
    job->needsExtraction = false;
    if (!file.found && (file.noRoom || file.archiveChanged || givenUp)) {
      // The page stays; its show finds the room, reads it when the reader gets there, or tells
      // that its archive changed.
      Drop(job);
    } else if (!file.found) {
      {
        std::lock_guard lock(job->mutex);
        job->found = false;
        job->state = JobState::Done;
      }
      TakeResult(job);
    } else if (StillCurrent(*job)) {
      job->path = file.path;
      job->extractedCopy = std::move(file.extractedCopy);
      Post(job);
    } else {
      Drop(job);
    }
    break;
  }
  // Results that came while the extraction let events run were held as during a show.
  ResumeReadAheadResults();
}

void PostExtraction() {
  ReadAheadState& s = S();
  if (s.extractionPosted || s.toExtract.empty()) return;
  s.extractionPosted = true;
  tk::PostDeferred(ExtractNext);
}

bool UnderWay(int16_t page) {
  return std::any_of(S().underWay.begin(), S().underWay.end(),
                     [page](const JobRef& job) { return job->page == page && StillCurrent(*job); });
}

void Ask(int16_t page, bool behind) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  auto job = std::make_shared<PageJob>();
  job->page = page;
  job->name = list.List(page - 1);
  job->container = list.Tag();
  job->list = S().list;
  job->behind = behind;
  job->extension = modVisualFunctions::PageExtension(job->name);
  job->gdiPlusStarted = modXLibrary::GdiPlusStarted == 1;
  job->decoders = &imaging::CurrentDecoders();
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive)
    job->path = job->name;
  else
    job->workerCopy = modMultiThreadingExtract::GetPreExtractedFile(job->name, job->path);
  job->needsExtraction = job->path.empty();
  S().underWay.push_back(job);
  if (job->needsExtraction) {
    S().toExtract.push_back(job);
    PostExtraction();
  } else {
    Post(job);
  }
}

// Pages not yet started that left the window are not read at all.
void DropQueuedOutsideWindow() {
  std::vector<JobRef> leaving;
  for (const JobRef& job : S().underWay) {
    std::lock_guard lock(job->mutex);
    if (job->state == JobState::Queued && !InWindow(job->page)) leaving.push_back(job);
  }
  for (const JobRef& job : leaving) Drop(job);
}

void Plan() {
  DropQueuedOutsideWindow();
  const ReadAheadWindow& w = S().window;
  const int count = modMainStart::FileList().ListCount();
  const std::vector<int16_t> behind = PagesToReadAhead({w.first, w.last, 0, w.behind}, count);
  for (int16_t page : PagesToReadAhead(w, count)) {
    if (!InSlot(page) && !UnderWay(page)) Ask(page, std::find(behind.begin(), behind.end(), page) != behind.end());
  }
}

}  // namespace

std::vector<int16_t> PagesToReadAhead(const ReadAheadWindow& w, int count) {
  std::vector<int16_t> pages;
  if (count == 0 || w.first < 1 || w.first > count) return pages;
  auto next = [count](int page) { return page + 1 > count ? 1 : page + 1; };
  auto previous = [count](int page) { return page - 1 < 1 ? count : page - 1; };
  int j = w.last >= count ? 1 : w.last + 1;
  for (int k = 0; k < w.ahead && j != w.first; ++k, j = next(j)) pages.push_back(static_cast<int16_t>(j));
  int m = previous(w.first);
  for (int k = 0; k < w.behind && m != w.last; ++k, m = previous(m)) pages.push_back(static_cast<int16_t>(m));
  return pages;
}

const ReadAheadWindow& CurrentReadAheadWindow() {
  return S().window;
}

void SetReadAheadWindow(int16_t first, int16_t last, int ahead, int behind) {
  S().window = {first, last, ahead, behind};
}

void ReadAheadPass() {
  Plan();
}

int ReadAheadUnderWay() {
  return static_cast<int>(S().underWay.size());
}

void CancelReadAhead() {
  ReadAheadState& s = S();
  ++s.list;
  for (const JobRef& job : std::vector<JobRef>(s.underWay)) Drop(job);
  s.toExtract.clear();
  s.held.clear();
  s.window = {};
}

void RenumberReadAhead(const std::function<int16_t(int16_t)>& renumber) {
  std::vector<JobRef> gone;
  for (const JobRef& job : S().underWay) {
    const int16_t page = renumber(job->page);
    if (page == -1)
      gone.push_back(job);
    else
      job->page = page;
  }
  for (const JobRef& job : gone) Drop(job);
}

ReadAheadClaim ClaimReadAhead(int16_t page, const modMainStart::IFileList& list, PictureCache& slot, bool keepRotation,
                              PageRotation rotation, const SlotLoad& load) {
  const auto found = std::find_if(S().underWay.begin(), S().underWay.end(), [&](const JobRef& job) {
    return job->page == page && &list == &modMainStart::FileList() && StillCurrent(*job);
  });
  if (found == S().underWay.end()) return ReadAheadClaim::NotUnderWay;
  const JobRef job = *found;
  {
    std::lock_guard lock(job->mutex);
    if (job->state == JobState::Queued) job->state = JobState::Taken;  // it will not start now
  }
  // Started: the show waits for it rather than decode the page twice, the window answering, unless
  // the program's end comes first or the show gives up.
  const bool finished = tk::WaitLettingEventsRun(
      [&job] {
        std::lock_guard lock(job->mutex);
        return job->state != JobState::Running;
      },
      kShownPageQuietMs);
  if (!finished || !Take(*job)) {
    Drop(job);
    return ReadAheadClaim::NotUnderWay;
  }
  Forget(job);
  if (!job->found) return job->workerCopy ? ReadAheadClaim::NotUnderWay : ReadAheadClaim::Missing;
  FinishInto(slot, *job, keepRotation, rotation, load);
  return ReadAheadClaim::Installed;
}

bool ReadAheadExtracting() {
  return S().extracting;
}

void ResumeReadAheadResults() {
  ReadAheadState& s = S();
  PostExtraction();
  if (s.held.empty() || s.resumePosted) return;
  s.resumePosted = true;
  tk::PostDeferred([] {
    S().resumePosted = false;
    std::vector<JobRef> held;
    held.swap(S().held);
    for (const JobRef& job : held) TakeResult(job);
  });
}

}  // namespace viewer
