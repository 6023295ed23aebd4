// Reading ahead on the background lane: turns that never wait for it, results that come too late
// or during a show, pages that turn out missing, pages extracted one at a time, and a show that
// waits for the page it needs instead of decoding it twice.
#include "viewer/modReadAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "containers/ArchiveBudget.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/EventLoop.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

using pagetest::PageEngineTest;

class ReadAheadTest : public PageEngineTest {
 protected:
  // The pages of a ZIP comic, read through the fake extractors; the archive's path.
  std::string MakeArchiveList(const std::vector<std::string>& pages) {
    const std::string archive = pmtest::FreshFolder("comic") + "/comic.cbz";
    EXPECT_TRUE(pmtest::WriteFile(archive, "stands for the archive"));
    MakeImageList(0);
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = 1;
    modMainStart::IFileList& list = modMainStart::FileList();
    list.SetTag(archive);
    for (const std::string& page : pages) list.AddItem(page, -1);
    return archive;
  }
};

TEST_F(ReadAheadTest, ATurnToACachedPageNeverWaitsForTheReadAhead) {
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  FinishReadAhead();
  TakeDecoded();
  ASSERT_TRUE(viewer::ShowPage(2));  // asks for page 3, which is held back
  EXPECT_EQ(lane.Queued(), 1u);
  ASSERT_TRUE(viewer::ShowPage(1));  // page 3 has left the window: it is not read at all
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
  EXPECT_EQ(lane.Queued(), 1u);  // page 10, behind page 1
  FinishReadAhead();
  EXPECT_EQ(TakeDecoded(), std::vector<std::string>{"p10"});
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2, 10}));
}

TEST_F(ReadAheadTest, LateResultsAreDroppedAndResultsDuringAShowWaitForItsEnd) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;  // after page 2 is decoded, before its result is back
    std::set<int> held;
  };
  const Case cases[] = {
      {"its page left the window", [] { viewer::ShowPage(6, {.a_bNoReadAhead = true}); }, {6}},
      {"a new list", [this] { MakeImageList(10); }, {}},
      {"the list changed under it",
       [] {
         modMainStart::FileList().RemoveItem(1);
         modMainStart::FileList().AddItem("elsewhere/p2.jpg", 1);
       },
       {1}},
      {"the page was loaded meanwhile",
       [] {
         viewer::GetCachedPage(1, 2, 2, viewer::PageCacheSlots, modMainStart::FileList(), false, PageRotation::None,
                               {});
       },
       {1, 2}},
      {"nothing changed", [] {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeImageList(10);
    ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
    EXPECT_EQ(lane.Run(), 1);
    c.meanwhile();
    FinishReadAhead();
    EXPECT_EQ(HeldPages(), c.held);
    EXPECT_LE(std::count_if(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                            [](const PictureCache& slot) { return slot.mPagNumber == 2; }),
              1)
        << "page 2 is held once";
  }

  SCOPED_TRACE("during a show");
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  EXPECT_EQ(lane.Run(), 1);
  std::set<int> heldDuringShow;
  duringShow = [&] {
    tk::DoEvents();
    heldDuringShow = HeldPages();
  };
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true, .a_bReload = true, .a_bNoReadAhead = true}));
  EXPECT_EQ(heldDuringShow, std::set<int>{1});
  tk::DoEvents();
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2}));
}

TEST_F(ReadAheadTest, APageAJobCannotFindIsRemovedAndTheNextOneAskedFor) {
  MakeImageList(10, {2});
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  main.calls.clear();
  FinishReadAhead();
  EXPECT_EQ(ListNames().size(), 9u);
  EXPECT_EQ(ListNames()[1], "p3.jpg");
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2}));
  EXPECT_EQ(TakeDecoded(), (std::vector<std::string>{"p1", "p3"}));
  // The panel is refilled, and the shown page's caption and selection redone, once the list is shorter.
  EXPECT_EQ(main.calls, (std::vector<std::string>{"ListChanged()", "Settled(p1.jpg, 1, -1)"}));
}

// Pages named alike in different folders of an archive share one temporary name; a page asked for
// while one is extracted waits for it.
TEST_F(ReadAheadTest, ArchivePagesAreExtractedOneATurnEachReadBeforeTheNext) {
  pagetest::FakeExtractors extractors;
  extractors.heights = {{"a", 11}, {"b", 22}, {"c", 33}};
  MakeArchiveList({"a/01.jpg", "b/01.jpg", "c/01.jpg"});

  ASSERT_TRUE(viewer::ShowPage(1));  // reads 2 ahead and 3 behind
  EXPECT_EQ(extractors.extractions, 1);
  extractors.during = [&] {
    extractors.during = nullptr;
    tk::DoEvents();  // an outside program's wait lets events run
    viewer::ShowPageWhenFree(3);
  };
  tk::DoEvents();
  EXPECT_EQ(extractors.extractions, 2);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
  FinishReadAhead();
  // The page asked for meanwhile is shown once the extraction is done, not lost.
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{3, -1}));
  EXPECT_EQ(extractors.extractions, 3);
  EXPECT_EQ(extractors.deepest, 1);
  // Only the shown pages may tell why they cannot be extracted: the pages read ahead say nothing.
  EXPECT_EQ(extractors.loud, (std::vector<std::string>{"a/01.jpg", "c/01.jpg"}));
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    if (slot.mPagNumber == -1) continue;
    SCOPED_TRACE(slot.mPagNumber);
    EXPECT_EQ(slot.mPictureData->Picture()->Height(), 11 * slot.mPagNumber);
  }
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2, 3}));
}

// Pages of one archive may share their temporary name. A page read ahead is read from a copy of its
// own, however soon a show extracts the next page under the same name.
TEST_F(ReadAheadTest, APageReadAheadIsReadAsItWasExtractedWhateverComesAfterIt) {
  pagetest::FakeExtractors extractors;
  extractors.heights = {{"a", 11}, {"b", 22}, {"c", 33}};
  MakeArchiveList({"a/01.jpg", "b/01.jpg", "c/01.jpg"});

  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));  // reads page 2 ahead
  tk::DoEvents();                                               // extracted; its read waits on the lane
  ASSERT_EQ(lane.Queued(), 1u);
  ASSERT_TRUE(viewer::ShowPage(3));  // extracted under the same name, read and deleted
  FinishReadAhead();
  EXPECT_EQ(ListNames().size(), 3u);
  const auto readAhead = std::find_if(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                                      [](const PictureCache& slot) { return slot.mPagNumber == 2; });
  ASSERT_NE(readAhead, viewer::PageCacheSlots.end());
  EXPECT_EQ(readAhead->mPictureData->Picture()->Height(), 22);
}

// A page that finds no room on disk is no missing page: read ahead, it is left for its show; shown,
// it gives its placeholder, and why is told once for the archive, however often it is shown.
TEST_F(ReadAheadTest, APageWithoutRoomStaysInTheListAndIsToldOnce) {
  pagetest::FakeExtractors extractors;
  extractors.heights = {{"a", 11}, {"b", 22}, {"c", 33}};
  extractors.claims = {{"b", 5 << 20}};
  const std::string archive = MakeArchiveList({"a/01.jpg", "b/01.jpg", "c/01.jpg"});
  const std::string ledger = pmtest::FreshFolder("ledger");
  containers::UseWorkFolder(archive, ledger, {}, 2 << 20, true);
  host.AnswerMsgBox(tk::vbOK);

  ASSERT_TRUE(viewer::ShowPage(1));  // reads page 2 ahead, which has no room
  FinishReadAhead();
  EXPECT_EQ(ListNames().size(), 3u);
  EXPECT_TRUE(host.MsgBoxes().empty());
  for (int16_t page : {2, 3, 2}) {
    SCOPED_TRACE(page);
    viewer::ResetPictureCaches();
    ASSERT_TRUE(viewer::ShowPage(page));
    FinishReadAhead();
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{page, -1}));
  }
  EXPECT_EQ(ListNames().size(), 3u);
  const auto shown = std::find_if(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                                  [](const PictureCache& slot) { return slot.mPagNumber == 2; });
  ASSERT_NE(shown, viewer::PageCacheSlots.end());
  EXPECT_TRUE(shown->mPlaceholder);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt,
            "01.jpg is too large to unpack: it needs 5 MB, and comic.cbz may unpack no more than 2 MB at once.");
  containers::ForgetWorkFolder(ledger);
}

// An extractor that has told a page's damage itself says done and leaves no file. Read ahead, that
// page is no missing page either: it stays in the list and shows its placeholder.
TEST_F(ReadAheadTest, APageWhoseExtractionLeavesNoFileStaysInTheListAsItsPlaceholder) {
  pagetest::FakeExtractors extractors;
  extractors.heights = {{"a", 11}, {"b", 22}, {"c", 33}};
  extractors.leaveNoFile = {"b"};
  MakeArchiveList({"a/01.jpg", "b/01.jpg", "c/01.jpg"});

  ASSERT_TRUE(viewer::ShowPage(1));  // reads page 2 ahead
  FinishReadAhead();
  EXPECT_EQ(ListNames().size(), 3u);
  const auto readAhead = std::find_if(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                                      [](const PictureCache& slot) { return slot.mPagNumber == 2; });
  ASSERT_NE(readAhead, viewer::PageCacheSlots.end());
  EXPECT_TRUE(readAhead->mPlaceholder);
  ASSERT_TRUE(viewer::ShowPage(2));
  FinishReadAhead();
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{2, -1}));
  EXPECT_EQ(ListNames().size(), 3u);
}

// The ASCII-art step of a page lets events run, and the program's lane hands the next result over
// right then; that result waits for the step instead of starting a second conversion, which would
// be refused and leave its page unconverted.
TEST_F(ReadAheadTest, AResultThatComesWhileAPageIsConvertedWaitsForIt) {
  struct Lane : viewer::ReadAheadLane {
    uint64_t Post(Job job) override {
      jobs.push_back(std::move(job));
      return jobs.size();
    }
    void Cancel(uint64_t) override {}
    std::vector<Job> jobs;
  } completions;
  viewer::ScopedReadAheadLane useCompletions{completions};
  struct EventfulConversion : pagetest::TurningLoader {
    int16_t ConvertPictureToASCII(bool, bool, int32_t, tk::PictureBox&, tk::PictureBox&, tk::PictureBox&,
                                  std::string& rtf, std::string& text) override {
      deepest = std::max(deepest, ++depth);
      if (events) std::exchange(events, nullptr)();
      --depth;
      rtf = "{\\rtf1 art}";
      text = "art\r\n";
      return 1;
    }
    std::function<void()> events;
    int depth = 0, deepest = 0;
  } converting;
  imaging::ScopedImagingHooks useConverting{converting};
  main.settings.ascii = true;
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(1));  // reads page 2 ahead and page 10 behind
  ASSERT_EQ(completions.jobs.size(), 2u);
  const viewer::ReadAheadLane::Completion page2 = completions.jobs[0](std::stop_token{});
  const viewer::ReadAheadLane::Completion page10 = completions.jobs[1](std::stop_token{});
  converting.events = page10;
  page2();
  tk::DoEvents();
  EXPECT_EQ(converting.deepest, 1);
  EXPECT_EQ(HeldPages(), (std::set<int>{1, 2, 10}));
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    if (slot.mPagNumber == -1) continue;
    SCOPED_TRACE(slot.mPagNumber);
    EXPECT_EQ(slot.ascii_text, "art\r\n");
  }
}

TEST_F(ReadAheadTest, AShowWaitsForAPageAlreadyBeingDecodedInsteadOfDecodingItTwice) {
  MakeImageList(10);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  TakeDecoded();
  decoders.Hold();
  lane.Start();
  decoders.WaitUntilEntered();
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    decoders.Release();
  });
  EXPECT_TRUE(viewer::ShowPage(2, {.a_bNoReadAhead = true}));
  release.join();
  lane.Join();
  FinishReadAhead();
  EXPECT_EQ(TakeDecoded(), std::vector<std::string>{"p2"});
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{2, -1}));
  EXPECT_EQ(shows.back().pages[0], 2);
}

}  // namespace
