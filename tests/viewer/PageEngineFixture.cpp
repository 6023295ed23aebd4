/*
 * Lets a test step the page engine by hand, with text files standing for images. The list maker
 * and the extractor write each page as a short line, which the fake decoder turns into a blank
 * picture whose height tells which page it is. A lane job's result needs two steps to arrive: the
 * job must run, then the event loop must turn, so the helpers that finish work alternate the two
 * until nothing is left. The cache slots, current page and file list are global, so they are put
 * back to a known state around the tests.
 */
#include "viewer/PageEngineFixture.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "containers/ArchiveBudget.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace pagetest {

// Page 1 of an image list is "PAGE 10 11 p1". The name must hold no white space, because the
// decoder reads it as a single word.
std::string PageBytes(int width, int height, const std::string& name) {
  return "PAGE " + std::to_string(width) + " " + std::to_string(height) + " " + name;
}

codecs::DecodedImage FakeDecoders::Decode(std::string_view bytes, codecs::DecoderRole /*role*/,
                                          const codecs::DecodeLimits& /*limits*/) const {
  codecs::DecodedImage image;
  std::istringstream in{std::string(bytes)};
  std::string tag, name;
  int width = 0, height = 0;
  // Bytes that don't parse return before the hold below, so they neither wait nor wake
  // WaitUntilEntered.
  if (!(in >> tag >> width >> height >> name) || tag != "PAGE") return image;
  {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    // The number is copied so that a later Hold can't catch this decode too: held at 1, it goes on
    // once released_ is 1, even if holds_ is 2 by then. With no Hold made, 0 >= 0 passes at once.
    const int hold = holds_;
    changed_.wait(lock, [this, hold] { return released_ >= hold; });
  }
  if (!image.picture.Allocate(width, height, 0xFFFFFF)) return image;
  image.status = codecs::DecodeStatus::Decoded;
  image.sourceWidth = width;
  image.sourceHeight = height;
  // Locked only now, so the picture is allocated outside the lock. A page whose allocation fails
  // never gets its name in the list.
  std::lock_guard lock(mutex_);
  decoded_.push_back(name);
  return image;
}

void FakeDecoders::Hold() {
  std::lock_guard lock(mutex_);
  ++holds_;
  // Cleared so that WaitUntilEntered answers for a decode that comes after this Hold, not for an
  // earlier one.
  entered_ = false;
}

void FakeDecoders::Release() {
  std::lock_guard lock(mutex_);
  released_ = holds_;
  changed_.notify_all();
}

void FakeDecoders::WaitUntilEntered() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return entered_; });
}

std::vector<std::string> FakeDecoders::Decoded() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

void FakeDecoders::Forget() {
  std::lock_guard lock(mutex_);
  decoded_.clear();
}

uint64_t FakeLane::Post(Job job) {
  queue_.push_back({++last_, std::move(job)});
  return last_;
}

void FakeLane::Cancel(uint64_t id) {
  std::erase_if(queue_, [id](const Entry& entry) { return entry.id == id; });
  // Remembered even when the job has left the queue: it may have run already, with its result
  // still waiting in the event loop, and Deliver looks here. Ids only count up, so a cancelled one
  // can't hit a later job.
  cancelled_.insert(id);
}

int FakeLane::Run(int count) {
  int ran = 0;
  for (; ran < count && !queue_.empty(); ++ran) {
    Entry entry = std::move(queue_.front());
    // The job is taken off the queue before it runs. One it posts goes to the back and still runs
    // in this call if `count` allows.
    queue_.pop_front();
    Deliver(entry.id, entry.job(std::stop_token{}));
  }
  return ran;
}

void FakeLane::Start() {
  ASSERT_FALSE(queue_.empty());
  started_ = std::move(queue_.front());
  queue_.pop_front();
  // Each Start needs its Join before the next one, since assigning to a thread that is still
  // joinable ends the program.
  thread_ = std::thread([this] { startedResult_ = started_.job(std::stop_token{}); });
}

void FakeLane::Join() {
  thread_.join();
  // The result is written on the other thread, so it may be read only after the join.
  Deliver(started_.id, std::move(startedResult_));
}

void FakeLane::Deliver(uint64_t id, Completion completion) {
  if (!completion) return;
  // Cancellation is checked when the event loop gets here, not when the job ends, so a Cancel made
  // in between still drops the result. The callback holds a pointer to the lane, which must
  // outlive it.
  tk::PostDeferred([this, id, completion] {
    if (!cancelled_.contains(id)) completion();
  });
}

bool FakeExtractors::Extract(const std::string& archive, const std::string& entry, const std::string& folder,
                             const std::string& fileName, bool showErrors) {
  ++extractions;
  if (showErrors) loud.push_back(entry);
  // "b/01.jpg" gives "b", the key for all the maps here; an entry without a slash is its own key.
  const std::string tag = entry.substr(0, entry.find('/'));
  containers::ArchiveWrite write(archive, folder);
  if (claims.count(tag) > 0 && !write.Claim(claims[tag])) return false;
  if (leaveNoFile.count(tag) > 0) return true;
  // An extraction started from within `during` finds running_ at 1 and raises deepest to 2; one
  // after the other leaves it at 1.
  deepest = std::max(deepest, ++running_);
  const bool written = pmtest::WriteFile(folder + fileName, PageBytes(10, heights[tag], tag));
  // A copy: `during` may put itself away.
  if (const std::function<void()> run = during) run();
  --running_;
  return written;
}

bool TurningLoader::RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type /*direction*/,
                                bool /*forceOwnLoop*/, bool /*silent*/) {
  target.SetPicture(source.Picture());
  return true;
}

pmtest::WatchedPageWindow::Watch PageEngineFakes::Watched() {
  return [this](const viewer::PagesNotice& notice) {
    using Stage = viewer::PagesNotice::Stage;
    if (notice.stage == Stage::Loading && failShow) throw std::runtime_error("the show failed");
    if (notice.stage != Stage::LaidOut || !viewer::ShowingPage) return;
    // Recorded before duringShow runs, so the callback already finds its own show at the back of
    // `shows`.
    shows.push_back({modMainStart::CurrentPage, viewer::SavedScrollPos});
    if (duringShow) duringShow();
  };
}

PageEngineFakes::PageEngineFakes() {
  tk::Load(tk::FormOf<frmResources>());
  for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].Init(static_cast<int16_t>(i + 1));
  viewer::CancelReadAhead();
}

// The order matters: read-ahead is cancelled first, so the results the event loop then hands over
// are dropped, and this happens while the lane they point to still exists.
PageEngineFakes::~PageEngineFakes() {
  viewer::CancelReadAhead();
  // Nothing a show gave up is left for the next test.
  modVisualFunctions::LetGoOfDecodeLeft();
  tk::DoEvents();  // the results still on their way back find themselves cancelled
  viewer::PageCacheSlots = {};
  host.ExpectAllUsed();
}

PageEngineTest::PageEngineTest()
    : MainWindowTest([]() -> pmtest::frmMainStandIn& { return tk::FormOf<pmtest::PageWindowStandIn>(); }),
      main(static_cast<pmtest::PageWindowStandIn&>(MainWindowTest::main)) {
  viewer::ResetViewerState();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"MS Sans Serif", 0.5});
}

PageEngineTest::~PageEngineTest() {
  viewer::ResetViewerState();
}

void PageEngineTest::SetSlot(int slot, const std::string& text) {
  modMainStart::AppConfig.Slot(slot) = text;
}

void PageEngineFakes::MakeImageList(int count, const std::set<int>& missing) {
  // As a new list starts: an empty cache, nothing on screen.
  viewer::CancelReadAhead();
  for (PictureCache& slot : viewer::PageCacheSlots) slot.Reset();
  modMainStart::CurrentPage = {-1, -1};
  viewer::CurrentPageRotation = {PageRotation::None, PageRotation::None};
  folder_ = pmtest::FreshFolder("pages");
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modMainStart::IFileList& list = modMainStart::FileList();
  list.Clear();
  list.SetTag("");
  for (int page = 1; page <= count; ++page) {
    if (!missing.contains(page)) {
      // The height names the page: page 3 is 10 x 13. A missing page gets no file but is still
      // listed below, so list index stays page number minus one.
      EXPECT_TRUE(pmtest::WriteFile(PagePath(page), PageBytes(10, 10 + page, "p" + std::to_string(page))));
    }
    list.AddItem(PagePath(page), -1);
  }
}

std::string PageEngineFakes::PagePath(int page) const {
  return folder_ + "/p" + std::to_string(page) + ".jpg";
}

std::vector<int> PageEngineFakes::SlotPages() {
  std::vector<int> pages;
  for (const PictureCache& slot : viewer::PageCacheSlots) pages.push_back(slot.mPagNumber);
  return pages;
}

int PageEngineFakes::ShownHeight() {
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    if (slot.mPagNumber == modMainStart::CurrentPage[0] && slot.mPictureData->Picture())
      return slot.mPictureData->Picture()->Height();
  }
  return 0;
}

std::set<int> PageEngineFakes::HeldPages() {
  std::set<int> pages;
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    // Being a set, this hides a page held in two slots; SlotPages shows both.
    if (slot.mPagNumber != -1) pages.insert(slot.mPagNumber);
  }
  return pages;
}

void PageEngineFakes::FillSlots(const std::vector<int>& pages) {
  for (size_t i = 0; i < viewer::PageCacheSlots.size(); ++i) {
    viewer::PageCacheSlots[i].Reset();
    // Only the number is set, with no picture behind it. Slots beyond the given pages stay empty,
    // and pages beyond the last slot are ignored.
    if (i < pages.size()) viewer::PageCacheSlots[i].mPagNumber = static_cast<int16_t>(pages[i]);
  }
}

std::vector<std::string> PageEngineFakes::TakeDecoded() {
  std::vector<std::string> names = decoders.Decoded();
  decoders.Forget();
  return names;
}

void PageEngineFakes::FinishReadAhead() {
  // A delivered result may lead to new jobs, hence the loop. The limit of 100 turns makes a
  // read-ahead that never ends fail the check below instead of hanging the test.
  for (int turn = 0; turn < 100 && (viewer::ReadAheadUnderWay() > 0 || lane.Queued() > 0); ++turn) {
    lane.Run();
    tk::DoEvents();
  }
  EXPECT_EQ(viewer::ReadAheadUnderWay(), 0);
}

void PageEngineFakes::RunOut() {
  for (int turn = 0; turn < 500 && (viewer::AsksWaiting() || viewer::ReadAheadUnderWay() > 0 || lane.Queued() > 0);
       ++turn) {
    lane.Run();
    tk::DoEvents();
  }
  EXPECT_FALSE(viewer::AsksWaiting());
}

std::vector<std::string> PageEngineFakes::ListNames() const {
  std::vector<std::string> names;
  const modMainStart::IFileList& list = modMainStart::FileList();
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    const std::string path = list.List(i);
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // kept.
    names.push_back(path.substr(path.find_last_of('/') + 1));
  }
  return names;
}

}  // namespace pagetest
