#include "viewer/modShowPage.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "containers/ArchiveBudget.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modFormFlash.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowCachedPages.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// A bar without range gives 0, not a division by zero that would end the show.
double Fraction(const tk::ScrollBar& bar) {
  return bar.Max() > 0 ? static_cast<double>(bar.Value()) / bar.Max() : 0;
}

std::array<double, 2> ScrollFractions(PageWindow& main) {
  return {Fraction(main.VerticalScrollBar()), Fraction(main.HorizontalScrollBar())};
}

void EnableScrollBars(PageWindow& main, bool enabled) {
  main.VerticalScrollBar().SetEnabled(enabled);
  main.HorizontalScrollBar().SetEnabled(enabled);
}

void Tell(PageWindow& main, PagesNotice::Stage stage, int16_t first = -1, int16_t second = -1) {
  main.Notice({.stage = stage, .first = first, .second = second});
}

// A show from the moment its pages are settled: the re-entry guard, the slideshow's tick count
// and the scroll bars held still. However the show ends, the guard is cleared and the bars work
// again; when nothing reached the screen the window is told, to put its kept caption back.
class ShowInProgress {
 public:
  ShowInProgress(PageWindow& main, int16_t asked, std::array<int16_t, 2> pages)
      : main_(main), documents_(DocumentsOpened()), asked_(asked), pages_(pages) {
    ShowingPage = true;
    underWay = this;
    modMainStart::AutoShowTicks = 0;
    EnableScrollBars(main, false);
  }
  ~ShowInProgress() {
    ShowingPage = false;
    underWay = nullptr;
    core::RunSkipping([this] {
      EnableScrollBars(main_, true);
      if (!shown_) Tell(main_, PagesNotice::Stage::Abandoned);
    });
    // What the reader asked during the show goes before what was read ahead meanwhile.
    ResumeReaderAsks();
    ResumeReadAheadResults();
  }
  ShowInProgress(const ShowInProgress&) = delete;
  ShowInProgress& operator=(const ShowInProgress&) = delete;

  void Shown() { shown_ = true; }
  // The reader asked for something that replaces the show while it waited, or another document was
  // opened meanwhile (then nothing it read belongs there).
  bool GivenUp() const { return platform::GiveUpRequested() || DocumentsOpened() != documents_; }
  int16_t Asked() const { return asked_; }
  // The page it was asked for, or one it brings: a show of the pair brings either of its pages.
  bool Brings(int16_t page) const { return page == asked_ || page == pages_[0] || page == pages_[1]; }

  // The one under way (a show never starts inside another).
  static inline const ShowInProgress* underWay = nullptr;

 private:
  PageWindow& main_;
  // Whatever waits for the show's pages gives up once the reader asks for something that replaces it.
  platform::GiveUpScope mayGiveUp_;
  uint64_t documents_;
  int16_t asked_;
  std::array<int16_t, 2> pages_;  // the page, and its partner or -1
  bool shown_ = false;
};

// With KeepScroll the new page starts at the old one's fractions, and the saved fractions come
// back afterwards, whatever happens in between.
class KeptScroll {
 public:
  KeptScroll(PageWindow& main, bool keep) : kept_(keep ? std::optional(SavedScrollPos) : std::nullopt) {
    if (keep) SavedScrollPos = ScrollFractions(main);
  }
  ~KeptScroll() {
    if (kept_) SavedScrollPos = *kept_;
  }
  KeptScroll(const KeptScroll&) = delete;
  KeptScroll& operator=(const KeptScroll&) = delete;

 private:
  std::optional<std::array<double, 2>> kept_;
};

enum class ShowEnd {
  Shown,          // on screen: the tail runs, the result is True
  OutOfRange,     // the tail runs, the result is False
  NothingLoaded,  // no tail, False
  GivenUp,        // for what the reader asked meanwhile, or another document: no tail, True
};

struct LoadedPages {
  int first = -1, second = -1;  // slots
  int16_t last = -1;            // the last page loaded
};

class PageShow {
 public:
  PageShow(PageWindow& main, const ViewSettings& settings, const ShowPageOptions& options)
      : main_(main), settings_(settings), options_(options) {}

  ShowEnd Run(int16_t asked);

 private:
  bool SameAsShown() const { return pag_ == modMainStart::CurrentPage[0] && second_ == modMainStart::CurrentPage[1]; }
  void SaveScrollOnStepForward();
  bool PairPossible(int16_t page) const;
  int LoadFirstPage();
  int LoadSecondPage(int firstSlot);
  void KeepZoom(int firstSlot);

  PageWindow& main_;
  const ViewSettings& settings_;
  const ShowPageOptions& options_;
  modMainStart::IFileList& list_ = modMainStart::FileList();
  bool doublePage_ = false;
  int16_t pag_ = -1, second_ = -1, last_ = -1;
  int ahead_ = 1, behind_ = 1;
};

void PageShow::SaveScrollOnStepForward() {
  const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
  const bool stepForward =
      (doublePage_ && pag_ == shown[1] + 1) || (!doublePage_ && pag_ == shown[0] + 1) || (pag_ == 2 && shown[0] == 1);
  if (stepForward) SavedScrollPos = ScrollFractions(main_);
}

bool PageShow::PairPossible(int16_t page) const {
  return doublePage_ && page < list_.ListCount() && (cfg::Is(cfg::kPairingSlot, 0) || page != 1);
}

// The reader waits for the show's pages: they may take the room of the pages shown before, and a
// run unpacked with them follows the way the reader goes. A step is a turn of one page or pair;
// anything further, and the first page of a list but the first, a jump.
containers::PageRequest AskedPage(int16_t page) {
  using containers::ReadingWay;
  const int16_t shown = modMainStart::CurrentPage[0];
  const int step = shown == -1 ? page - 1 : page - shown;
  const ReadingWay way = step < 0 ? ReadingWay::Backward : ReadingWay::Forward;
  return {.asked = true, .way = std::abs(step) > 2 ? ReadingWay::Jump : way};
}

// A page that cannot be found is dropped and the page that moves into its place is tried.
int PageShow::LoadFirstPage() {
  const bool keep = pag_ == modMainStart::CurrentPage[0];
  const int high = PairPossible(pag_) ? pag_ + 1 : pag_;
  const containers::PageRequestScope asked(AskedPage(pag_));
  int slot = -1;
  do {
    // Named with the partner settled above: a spread shown alone has none, whatever follows it.
    Tell(main_, PagesNotice::Stage::Loading, pag_, second_);
    slot = GetCachedPage(pag_ - behind_, high + ahead_, pag_, PageCacheSlots, list_, keep, CurrentPageRotation[0],
                         SlotLoadOf(settings_));
    if (slot == kNoSlotForPage) return -1;
    if (slot == -1)
      RemovePageFromList(pag_, PageCacheSlots);
    else
      last_ = pag_;
  } while (slot == -1 && list_.ListCount() >= pag_);
  return slot;
}

int PageShow::LoadSecondPage(int firstSlot) {
  if (pag_ >= list_.ListCount() || second_ == -1 || (!cfg::Is(cfg::kPairingSlot, 0) && pag_ == 1)) return -1;
  const bool keep = second_ == modMainStart::CurrentPage[1];
  const auto q = static_cast<int16_t>(pag_ + 1);
  const PinnedSlot pinned(firstSlot);
  const containers::PageRequestScope asked(AskedPage(pag_));
  int slot = -1;
  do {
    slot = GetCachedPage(pag_ - behind_, q + ahead_, q, PageCacheSlots, list_, keep, CurrentPageRotation[1],
                         SlotLoadOf(settings_));
    if (slot == kNoSlotForPage) return -1;
    if (slot == -1) {
      RemovePageFromList(q, PageCacheSlots);
      Tell(main_, PagesNotice::Stage::Loading, pag_, q);
    } else {
      last_ = q;
    }
  } while (slot == -1 && list_.ListCount() >= q);
  return slot;
}

// The new picture keeps the absolute size of the one shown before.
void PageShow::KeepZoom(int firstSlot) {
  const tk::PictureBox* picture = PageCacheSlots[firstSlot].mPictureData;
  const double width = picture != nullptr ? picture->Width() : 0;
  const double height = picture != nullptr ? picture->Height() : 0;
  if (width <= 0 || height <= 0) return;
  if (ZoomFactor[0] != ZoomFactor[1]) {
    ZoomFactor[0] *= options_.a_lOldWidth / width;
    ZoomFactor[1] *= options_.a_lOldHeight / height;
  } else {
    ZoomFactor[0] *= options_.a_lOldWidth / width;
    ZoomFactor[1] = ZoomFactor[0];
  }
}

ShowEnd PageShow::Run(int16_t asked) {
  using modMainStart::CurrentPage;
  doublePage_ = settings_.doublePage;

  AdjustPairingForShowLast(asked, settings_);
  PagePair pair = PairForPage(asked, settings_);
  pag_ = pair.first;
  SaveScrollOnStepForward();
  ApplySpreadTest(asked, pair, settings_);
  pag_ = pair.first;
  second_ = pair.second;
  if (pag_ > list_.ListCount() || pag_ < 1) return ShowEnd::OutOfRange;
  Tell(main_, PagesNotice::Stage::Chosen, pag_, second_);

  // The first show of a list: nothing read ahead for an earlier list may land in this one.
  if (CurrentPage[0] == -1) CancelReadAhead();
  ShowInProgress show(main_, asked, {pag_, second_});
  ahead_ = doublePage_ ? 2 : 1;
  behind_ = options_.a_bNoLookBehind ? 0 : ahead_;
  // A page asked for while another was on its way comes at once: the reader is ahead of the screen.
  const bool transition = options_.a_bTransition && !KeptAskRunning() && !ReaderWaiting();
  const bool forward = transition && pag_ > CurrentPage[0];
  const bool backward = transition && pag_ < CurrentPage[0];

  if (options_.a_bReload || !SameAsShown()) {
    const int firstSlot = LoadFirstPage();
    if (show.GivenUp()) return ShowEnd::GivenUp;
    if (firstSlot == -1) {
      Tell(main_, PagesNotice::Stage::NotLoaded, CurrentPage[0], CurrentPage[1]);
      return ShowEnd::NothingLoaded;
    }
    const int secondSlot = LoadSecondPage(firstSlot);
    if (show.GivenUp()) return ShowEnd::GivenUp;
    if (options_.a_bKeepZoom) KeepZoom(firstSlot);
    {
      const KeptScroll keptScroll(main_, options_.a_bKeepScroll);
      ShowCachedPages(firstSlot, secondSlot, options_.a_bRestoreScroll || options_.a_bKeepScroll, forward, backward,
                      settings_);
    }
    // The reader has moved on from a page whose show was given up: its decode, which may hold
    // hundreds of megabytes, is not kept any longer.
    modVisualFunctions::LetGoOfDecodeLeft();
  } else {
    last_ = second_ == -1 ? pag_ : second_;
    Tell(main_, PagesNotice::Stage::Loading, pag_, second_);
  }
  show.Shown();

  Tell(main_, PagesNotice::Stage::Shown, pag_, second_);
  SetReadAheadWindow(pag_, last_, ahead_, behind_);
  if (!options_.a_bNoReadAhead) ReadAheadPass();
  main_.Notice({.stage = PagesNotice::Stage::Settled,
                .first = CurrentPage[0],
                .second = CurrentPage[1],
                .takeFocus = options_.a_bSetFocus});
  const ReadAheadWindow& window = CurrentReadAheadWindow();
  ResetSlotsOutsideWindow(window.Low(), window.High(), PageCacheSlots);
  return ShowEnd::Shown;
}

// The open archive said gone, while it stays gone and open.
struct ToldGone {
  std::string archive;
  uint64_t documents;  // DocumentsOpened() then
};
std::optional<ToldGone> toldGone;

// The archive's file went away while it was open: said once, however many pages are asked of it
// before it is back.
bool ArchiveVanished(PageWindow& main) {
  const std::string container = modMainStart::FileList().Tag();
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive || modManageFiles::PathExists(container)) {
    toldGone.reset();
    return false;
  }
  Tell(main, PagesNotice::Stage::ArchiveGone);
  if (toldGone && toldGone->archive == container && toldGone->documents == DocumentsOpened()) return true;
  toldGone = ToldGone{container, DocumentsOpened()};
  modMainStart::ShowGuardedBox(modManageFiles::GetFileName(container) + AppLanguage.GetString("FRMMSGBOX_NOTFOUND"),
                               tk::vbExclamation | tk::vbOKOnly, AppLanguage.GetString("ERROR"));
  return true;
}

// The slideshow's interval counts from the new page.
void Tail() {
  core::RunSkipping([] { modFormFlash::FlashMainWindow(); });
  core::RunSkipping([] {
    tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
    if (!slideshow.Enabled()) return;
    slideshow.SetEnabled(false);
    slideshow.SetEnabled(true);
  });
}

// The last show, when it gave up its wait, for when what replaced it did not come: kept until the
// next show, and taken up only while no ask has stopped the pages since it began.
struct GivenUpShow {
  int16_t page;
  ShowPageOptions options;
  uint64_t stops;  // ShowsStopped() as it began
};
std::optional<GivenUpShow> lastGivenUp;

}  // namespace

bool ShowPage(int16_t page, const ShowPageOptions& options) {
  // The reader's own asks meanwhile are kept by the window (ReaderAsks.h); a window about to
  // close shows nothing more.
  if (ShowingPage || ExitWaiting()) return true;
  PageWindow* main = AttachedPageWindow();
  if (main == nullptr) return false;
  ShowEnd end = ShowEnd::NothingLoaded;
  const uint64_t stops = ShowsStopped();
  lastGivenUp.reset();
  try {
    if (ArchiveVanished(*main)) return false;
    end = PageShow(*main, main->Settings(), options).Run(page);
  } catch (...) {
    // An error anywhere in the show ends it; the show's guard has put the window right.
    return false;
  }
  if (end == ShowEnd::Shown || end == ShowEnd::OutOfRange) Tail();
  if (end == ShowEnd::GivenUp) lastGivenUp = GivenUpShow{page, options, stops};
  return end == ShowEnd::Shown || end == ShowEnd::GivenUp;
}

std::optional<int16_t> PageOnItsWay() {
  const ShowInProgress* show = ShowInProgress::underWay;
  if (show == nullptr || show->GivenUp()) return std::nullopt;
  return show->Asked();
}

bool OnItsWay(int16_t page) {
  const ShowInProgress* show = ShowInProgress::underWay;
  return show != nullptr && !show->GivenUp() && show->Brings(page);
}

void ResumeGivenUpShow() {
  // A picture handed over waits in the queue to open its folder: that is what comes.
  if (!modMainStart::QueuedOpenPath.empty()) return;
  const std::optional<GivenUpShow> show = std::exchange(lastGivenUp, std::nullopt);
  if (!show || show->stops != ShowsStopped() || show->page > modMainStart::FileList().ListCount()) return;
  ShowPage(show->page, show->options);
}

void ShowPageAgain(ShowPageOptions options) {
  ResetPictureCaches();
  options.a_bReload = true;
  options.a_bKeepScroll = true;
  options.a_bNoReadAhead = true;
  ShowPage(modMainStart::CurrentPage[0], options);
}

}  // namespace viewer
