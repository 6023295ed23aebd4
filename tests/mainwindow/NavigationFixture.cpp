/*
 * Opens a document of generated pages in a shown main window and turns what the page engine and
 * the window then do into log entries that tests can compare. OpenDocumentInto hangs Hear and
 * HearFocus on the window. A Chosen notice starts an entry, whose index showHeard_ holds while the
 * show runs. Settling rewrites that entry with the full result, while a show that is dropped gets
 * " not shown" added instead.
 */
#include "mainwindow/NavigationFixture.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "containers/DocumentReaders.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "support/BoundPageCache.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

// Small pages fit the view; tall ones need the vertical bar, which shows where a show started.
constexpr int kPageWidth = 20, kPageHeight = 30, kTallPageHeight = 2000;
// Where the saved scroll position is put as a document opens: a show that restores it starts its
// bar there instead of at the top.
constexpr double kSavedFraction = 0.5;
constexpr int kRoulette = 18;  // a transition that plays in either direction

}  // namespace

// The step is logged before the callback and the exception, so the log holds it even when it
// fails; with both set, the callback runs first.
void RecordingStores::CheckAskRating() {
  log->push_back("CheckAskRating");
  if (duringRating) duringRating();
  if (ratingFails) throw std::runtime_error("the ratings file cannot be read");
}

NavigationTest::NavigationTest()
    : callsInstalled([this](const std::string& path, bool recursive, bool fromOutside, int32_t source,
                            int16_t startPage, bool append) {
        log.push_back("OpenPath " + path + " " + (recursive ? "T " : "F ") + (fromOutside ? "T " : "F ") +
                      std::to_string(source) + " " + std::to_string(startPage) + (append ? " T" : " F"));
      }) {
  stores.log = &log;
  SetSlot(cfg::kTransitionSlot, std::to_string(kRoulette));
}

void NavigationTest::LeaveWindows() {
  // Reading ahead stops before the slots are emptied, so that it cannot fill one again, and the
  // slots let go before the windows they are bound to are destroyed.
  viewer::CancelReadAhead();
  viewer::PageCacheSlots.fill(PictureCache{});
  DestroyWindows();
}

void NavigationTest::OpenDocumentInto(NavigationMain& form, modMainStart::OpenModes openMode, int pages) {
  tk::Load(form);
  form.Show();
  form.cmdHaveFocus.GotFocus = [this] { HearFocus(); };
  form.heard = [this, &form](const viewer::PagesNotice& notice) { Hear(form, notice); };
  tk::Load(tk::FormOf<frmResources>());
  pmtest::BoundPageCache::Bind();
  MakePages(openMode, pages);
  modMainStart::CurrentPage = {1, -1};
  viewer::SavedScrollPos = {kSavedFraction, kSavedFraction};
  // FocusElsewhere works through window, so that is set first; the log is emptied last to drop
  // whatever the opening itself recorded.
  window = &form;
  FocusElsewhere();
  log.clear();
}

// Image files for a folder or a PDF's pages; an archive's entries are written as they are extracted.
void NavigationTest::MakePages(modMainStart::OpenModes openMode, int pages) {
  MakeImageList(0);
  modMainStart::OpenMode = openMode;
  modMainStart::IFileList& list = modMainStart::FileList();
  const std::string folder = pmtest::FreshFolder("doc");
  const bool archive = openMode == modMainStart::OpenModes::Archive;
  const int height = tallPages ? kTallPageHeight : kPageHeight;
  if (archive) {
    EXPECT_TRUE(pmtest::WriteFile(folder + "/doc.cbz", "stands for the archive"));
    list.SetTag(folder + "/doc.cbz");
    modMainStart::ArchiveKind = containers::kZipKind;
    modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
  }
  // A page's name is its plain number, the form in which DecodedAgain later looks for it among the
  // decoded names.
  for (int page = 1; page <= pages; ++page) {
    const std::string name = std::to_string(page);
    if (archive) {
      extractors.heights[name] = height;
      list.AddItem(name + "/" + name + ".jpg", -1);
    } else {
      EXPECT_TRUE(pmtest::WriteFile(folder + "/" + name + ".jpg", pagetest::PageBytes(kPageWidth, height, name)));
      list.AddItem(folder + "/" + name + ".jpg", -1);
    }
  }
}

void NavigationTest::Hear(const frmMain& form, const viewer::PagesNotice& notice) {
  using Stage = viewer::PagesNotice::Stage;
  if (notice.stage == Stage::Chosen) {
    HearChosen(notice);
    return;
  }
  // Only an entry still in the log is touched: TakeLog may empty the log during a show, and an
  // index of 4 into an empty log would be out of range.
  if (!showHeard_ || *showHeard_ >= log.size()) return;
  if (notice.stage == Stage::BarsPlaced) {
    laidOut_ = true;
  } else if (notice.stage == Stage::NotLoaded || notice.stage == Stage::Abandoned) {
    log[*showHeard_] += " not shown";
    showHeard_.reset();
  } else if (notice.stage == Stage::Settled && viewer::ShowingPage) {
    HearSettled(form, notice);
  }
}

void NavigationTest::HearChosen(const viewer::PagesNotice& notice) {
  const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
  // The entry is written as soon as the pages are chosen, so whatever is logged during the show
  // follows it. CurrentPage still holds the pages shown before, and the recorded effects and
  // decodings are dropped so that only this show's work counts.
  showHeard_ = log.size();
  heard_ = {.from = shown[0], .first = notice.first, .second = notice.second};
  log.push_back(Describe(heard_));
  effects.calls.clear();
  samePages_ = notice.first == shown[0] && notice.second == shown[1];
  laidOut_ = false;
  startedClean_ = viewer::ReadAheadUnderWay() == 0;
  focusInShow_ = false;
  decoders.Forget();
}

void NavigationTest::HearSettled(const frmMain& form, const viewer::PagesNotice& notice) {
  heard_.focus = notice.takeFocus;
  heard_.back = form.VScroll1.Value() > 0;
  heard_.transition = !effects.calls.empty();
  heard_.notReadAhead = startedClean_ && LeftUnread();
  heard_.reloaded = samePages_ && (laidOut_ || DecodedAgain());
  log[*showHeard_] = Describe(heard_);
  // Cleared before showSettled runs: a show started from there sets its own index, which a later
  // reset would lose.
  showHeard_.reset();
  // The window's own focus for the show comes after this; the grab while laying out is undone.
  if (focusInShow_) FocusElsewhere();
  if (showSettled) showSettled(heard_);
}

bool NavigationTest::LeftUnread() const {
  // Pages still being read count as asked for. Otherwise one page without a slot is enough: with 4
  // and 5 due and slots holding 3 and 4, the missing 5 gives true. Nothing due gives false.
  if (viewer::ReadAheadUnderWay() != 0) return false;
  const std::vector<int16_t> next =
      viewer::PagesToReadAhead(viewer::CurrentReadAheadWindow(), modMainStart::FileList().ListCount());
  return std::any_of(next.begin(), next.end(), [](int16_t page) {
    return std::none_of(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                        [page](const PictureCache& slot) { return slot.mPagNumber == page; });
  });
}

bool NavigationTest::DecodedAgain() {
  const std::vector<std::string> decoded = TakeDecoded();
  // Only the shown pages count, not a neighbour that was decoded. Without a partner the second
  // number is -1, which no page has as its name.
  return std::any_of(decoded.begin(), decoded.end(), [this](const std::string& name) {
    return name == std::to_string(heard_.first) || name == std::to_string(heard_.second);
  });
}

void NavigationTest::HearFocus() {
  // Before the show settles, the focus comes from laying the pages out, not from the command.
  if (viewer::ShowingPage && showHeard_) {
    log.push_back("focus (in show)");
    focusInShow_ = true;
    return;
  }
  log.push_back("focus");
}

std::string NavigationTest::Describe(const HeardShow& show) {
  std::string text = "ShowPage " + std::to_string(show.first);
  if (show.second != -1) text += "-" + std::to_string(show.second);
  if (show.focus) text += " focus";
  if (show.back) text += " back";
  if (show.transition) text += " transition";
  if (show.notReadAhead) text += " (not read ahead)";
  if (show.reloaded) text += " (reloaded)";
  return text;
}

std::string NavigationTest::TakeLog() {
  std::string joined;
  for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
  log.clear();
  return joined;
}

void NavigationTest::FocusElsewhere() {
  if (window != nullptr) window->pctImageVisible.SetFocus();
}

void NavigationTest::ShowScrolledHalfway(int16_t page) {
  // The pages must be taller than the view, or the bar has no range to halve. Idle finishes the
  // reading ahead, so the next show starts with none under way.
  EXPECT_TRUE(viewer::ShowPage(page));
  tk::ScrollBar& bar = window->VScroll1;
  EXPECT_GT(bar.Max(), 0);
  bar.SetValue(bar.Max() / 2);
  Idle();
  FocusElsewhere();
  log.clear();
}

void NavigationTest::Type(tk::TextBox& box, const std::string& keys) {
  for (char key : keys) {
    // The handlers may change the key or drop it by giving 0, so the text and selection are read
    // after they have run. With "12" wholly selected, typing 7 gives "7" and puts the caret at 1.
    const int kept = tk::input::KeyPress(box, static_cast<unsigned char>(key));
    if (kept == 0) continue;
    const std::string text = box.Text();
    const size_t start = static_cast<size_t>(box.SelStart());
    const std::string next =
        text.substr(0, start) + static_cast<char>(kept) + text.substr(start + static_cast<size_t>(box.SelLength()));
    // The length is checked with the selection already replaced, so a full box still takes a key
    // typed over selected text. A limit of 0 means none.
    if (box.MaxLength() > 0 && static_cast<int>(next.size()) > box.MaxLength()) continue;
    box.UserEdited(next, static_cast<int>(start) + 1);
  }
}

void NavigationTest::Click(tk::CommandButton& button) {
  button.SetFocus();
  button.SetValue(true);
}
