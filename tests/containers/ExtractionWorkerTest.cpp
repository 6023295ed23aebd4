// The background worker's job inside this process: the order of its calls, its pauses and limit,
// its markers, and what each page leaves in the work folder. The extractor is a fake except where
// a real archive is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RarFixture.h"
#include "ZipTestSupport.h"
#include "containers/DocumentReaders.h"
#include "containers/modExtractionWorker.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/ListBox.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using modExtractionWorker::ExtractOutward;

// Pages count from 1 and the numbers are not padded, so page 12 is "p12.jpg". The order checks
// below rebuild the same names from page numbers.
std::vector<std::string> PageList(int count) {
  std::vector<std::string> list;
  for (int i = 1; i <= count; ++i) list.push_back("p" + std::to_string(i) + ".jpg");
  return list;
}

// Files below a folder, as paths relative to it.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  // An empty result therefore does not prove that the folder is there.
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory iteration has no set order. Sorting lets callers compare with a literal list, in
  // which "end" stands before "p00001.jpg" but after "a2.jpg".
  std::sort(files.begin(), files.end());
  return files;
}

// An extractor that writes the entry's name as the file's bytes and records which page it was
// asked for; `during` runs at each call with the number of calls so far.
struct FakeExtractor {
  std::vector<std::string> asked;
  // May be left empty. Returning false makes the fake report failure without writing its own file,
  // though the hook may already have put something at the target.
  std::function<bool(int call, const std::string& target)> during;

  containers::ExtractFileFn Fn() {
    // The returned function keeps a pointer to this object, so the fake must outlive every use of
    // it and stay where it is.
    return [this](const std::string&, const std::string& entry, const std::string& folder, const std::string& fileName,
                  bool showErrors) {
      EXPECT_FALSE(showErrors);
      // Recorded before the hook runs, so the first call is number 1 and a call that fails still
      // counts.
      asked.push_back(entry);
      const std::string target = folder + fileName;
      if (during && !during(static_cast<int>(asked.size()), target)) return false;
      // The bytes are the entry's name, not the file name asked for, so a test can tell from the
      // content which page ended up under a name.
      return pmtest::WriteFile(target, entry);
    };
  }
};

// The viewer stays; each pause of 0.5 s is noted with the calls made before it.
struct PauseLog {
  std::vector<int> afterCalls;
  // Has to be set before the pause function is first called, since the calls are counted through
  // it without a null check.
  const FakeExtractor* extractor = nullptr;
  int viewerGoneAfter = -1;  // the viewer is gone once this many calls were made

  modExtractionWorker::PauseFn Fn() {
    return [this](int64_t ms) {
      const int calls = static_cast<int>(extractor->asked.size());
      // Tested before the pause is noted, so a viewer that is gone adds nothing to the log. The
      // default of -1 turns this off.
      if (viewerGoneAfter >= 0 && calls >= viewerGoneAfter) return false;
      // A call with 0 ms only asks whether the viewer is still there; it is answered but not
      // logged as a pause.
      if (ms > 0) {
        EXPECT_EQ(ms, 500);
        afterCalls.push_back(calls);
      }
      return true;
    };
  }
};

std::string WorkFolder() {
  // The slash is needed because paths here are made by plain joining, as in folder + "end".
  return pmtest::FreshFolder("PMTEMPCACHE_1_") + "/";
}

TEST(ExtractionWorker, PagesGoOutwardFromTheStartWithPausesAndALimit) {
  struct Case {
    const char* name;
    int16_t start;
    int count;
    std::vector<int> order;  // empty: only the count below is checked
    int calls;
    bool end;
  };
  // From 5 of 8 the order reads as the pairs 5 4, 6 3, 7 2, 8 1. The last two rows show that a
  // pass is finished before the limit stops the run: 501 passes of one call, but 251 passes of
  // two, which makes 502.
  const Case cases[] = {
      {"5 of 8", 5, 8, {5, 4, 6, 3, 7, 2, 8, 1}, 8, true},
      {"1 of 3", 1, 3, {1, 2, 3}, 3, true},
      {"the last of 8", 8, 8, {8, 7, 6, 5, 4, 3, 2, 1}, 8, true},
      {"12 of 8 starts at the last", 12, 8, {8, 7, 6, 5, 4, 3, 2, 1}, 8, true},
      {"0 of 3 starts at the first", 0, 3, {1, 2, 3}, 3, true},
      {"1 of 1000: one call a pass", 1, 1000, {}, 501, false},
      {"500 of 1000: two calls a pass", 500, 1000, {}, 502, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = WorkFolder();
    FakeExtractor extractor;
    PauseLog pauses{.extractor = &extractor};
    ExtractOutward(PageList(c.count), c.start, "/a.cbz", folder, extractor.Fn(), pauses.Fn());
    // Fatal, because the last check of the loop takes the final entry of this list, which must not
    // be empty.
    ASSERT_EQ(static_cast<int>(extractor.asked.size()), c.calls);
    if (!c.order.empty()) {
      std::vector<std::string> expected;
      for (int page : c.order) expected.push_back("p" + std::to_string(page) + ".jpg");
      EXPECT_EQ(extractor.asked, expected);
    }
    std::vector<int> expectedPauses;
    // One pause is due after every 30 calls: none for 8 calls, and 16 of them, at 30, 60 and so on
    // to 480, for both 501 and 502.
    for (int calls = 30; calls <= c.calls; calls += 30) expectedPauses.push_back(calls);
    EXPECT_EQ(pauses.afterCalls, expectedPauses);
    // The marker stands for a complete run, so a run cut short by the limit must not leave it.
    EXPECT_EQ(fs::exists(folder + "end"), c.end);
    // Every call left its page under its own name, and nothing temporary.
    EXPECT_EQ(FilesIn(folder).size(), static_cast<size_t>(c.calls) + (c.end ? 1 : 0));
    // The fake wrote the entry's name as content, so a match shows that the last page came to rest
    // under its own name.
    EXPECT_EQ(pmtest::ReadFile(folder + extractor.asked.back()), extractor.asked.back());
  }
}

TEST(ExtractionWorker, StopsForCancelForAVanishedFolderAndForAGoneViewer) {
  struct Case {
    const char* name;
    bool cancelFirst;
    std::function<void(int call, const std::string& folder)> during;
    int viewerGoneAfter;
    // An upper bound, not an exact count: a stop may be noticed a little after its cause. With the
    // cancel marker written during call 3, up to 5 calls are accepted.
    int maxCalls;
    bool folderStays;
  };
  const auto cancelAt = [](int at) {
    // The number is captured by value because the inner function is used after the outer call has
    // returned.
    return [at](int call, const std::string& folder) {
      if (call == at) pmtest::WriteFile(folder + "cancel", "");
    };
  };
  const Case cases[] = {
      {"cancel before the first page", true, nullptr, -1, 0, false},
      {"cancel after three pages", false, cancelAt(3), -1, 5, false},
      {"the folder removed", false,
       [](int call, const std::string& folder) {
         if (call == 3) fs::remove_all(folder);
       },
       -1, 4, false},
      {"the viewer gone", false, nullptr, 3, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = WorkFolder();
    if (c.cancelFirst) pmtest::WriteFile(folder + "cancel", "");
    FakeExtractor extractor;
    // Wraps the case's hook to hand it the work folder instead of the target. It returns true, so
    // the fake still tries to write the page during which the marker appeared or the folder went.
    extractor.during = [&](int call, const std::string&) {
      if (c.during) c.during(call, folder);
      return true;
    };
    PauseLog pauses{.extractor = &extractor, .viewerGoneAfter = c.viewerGoneAfter};
    ExtractOutward(PageList(20), 10, "/a.cbz", folder, extractor.Fn(), pauses.Fn());
    EXPECT_LE(static_cast<int>(extractor.asked.size()), c.maxCalls);
    EXPECT_EQ(fs::exists(folder), c.folderStays);
    // This matters most for the viewer that is gone, where the folder stays: without the marker it
    // cannot pass for a finished one.
    EXPECT_FALSE(fs::exists(folder + "end"));
  }
}

// What one entry leaves in the folder: its page under the mapped name, inside the folder only,
// or nothing at all.
TEST(ExtractionWorker, EachEntryLeavesItsWholePageOrNothing) {
  const std::string folder = WorkFolder();
  const std::vector<std::string> list = {"ok.jpg",   "bad.jpg",     "sub/dir/deep.jpg",         "../evil.jpg",
                                         "/abs.jpg", "x.pmtmp.jpg", "said-ok-wrote-nothing.jpg"};
  FakeExtractor extractor;
  extractor.during = [](int, const std::string& target) {
    // The extractor is given a temporary name, with ".pmtmp" put before the extension. Here it
    // leaves half a page there and fails, and neither that file nor "bad.jpg" may remain.
    if (target.ends_with("bad.pmtmp.jpg")) {
      pmtest::WriteFile(target, "half a page");
      return false;
    }
    return !target.ends_with("said-ok-wrote-nothing.pmtmp.jpg");
  };
  // Page numbers start at 1, so the last valid one equals the size of the list.
  for (int16_t index = 1; index <= static_cast<int16_t>(list.size()); ++index)
    modExtractionWorker::ExtractOneToCache(index, list, "/a.cbz", folder, extractor.Fn());
  // In sorted order, as the listing returns them. A leading "/" or "../" is dropped from the name,
  // while ordinary subfolders are kept.
  const std::vector<std::string> expected = {"abs.jpg", "evil.jpg", "ok.jpg", "sub/dir/deep.jpg"};
  EXPECT_EQ(FilesIn(folder), expected);
  EXPECT_EQ(pmtest::ReadFile(folder + "sub/dir/deep.jpg"), "sub/dir/deep.jpg");
  // A name that looks temporary is never asked for: the viewer would not take it.
  EXPECT_EQ(std::count(extractor.asked.begin(), extractor.asked.end(), "x.pmtmp.jpg"), 0);
  // The folder's path ends in a slash, so the first parent_path only removes that slash and the
  // second gives the folder above, where "../evil.jpg" would have landed.
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "evil.jpg"));
}

class WorkerJobTest : public testing::Test {
 protected:
  // The archive kind is kept in state shared by the whole process, so it is reset before and after
  // each test to keep one job from showing in the next.
  WorkerJobTest() { modMainStart::ResetCoreState(); }
  ~WorkerJobTest() override { modMainStart::ResetCoreState(); }

  // The job on `archive` into `folder`, the viewer staying.
  void Run(const std::string& archive, const std::string& folder, int16_t page) {
    // The pause function returns at once, so the job runs at full speed and is never told that the
    // viewer has gone.
    modExtractionWorker::RunExtractionWorker({archive, folder, page}, [](int64_t) { return true; });
  }
};

TEST_F(WorkerJobTest, AZipArchiveIsExtractedWholeInItsOwnOrder) {
  ziptest::FakeArchive archive;
  for (int i = 1; i <= 5; ++i) {
    // Size and content depend on i, so pages swapped or written under a wrong name would fail the
    // comparison below.
    archive.entries.push_back({"page" + std::to_string(i) + ".jpg", ziptest::RandomBytes(3000 + i, i), 8});
  }
  // Added last, so pages 1 to 5 stay at positions 0 to 4 of the entries. It must not be extracted,
  // or the file count would be 7.
  archive.entries.push_back({"notes.txt", ziptest::ToBytes("not a page")});
  const std::string path = pmtest::FreshFolder("zip") + "/a.cbz";
  ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
  const std::string folder = WorkFolder();
  Run(path, folder, 3);
  EXPECT_EQ(modMainStart::ArchiveKind, containers::kZipKind);
  for (int i = 1; i <= 5; ++i) {
    const ziptest::Bytes& bytes = archive.entries[static_cast<size_t>(i - 1)].data;
    EXPECT_EQ(pmtest::ReadFile(folder + "page" + std::to_string(i) + ".jpg"), std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_EQ(FilesIn(folder).size(), 6u);  // five pages and "end"
  EXPECT_TRUE(fs::exists(folder + "end"));
}

// The kind comes from the first bytes, whatever the name; RAR goes through the real reader, ACE
// through a stand-in in its row of the reader table.
TEST_F(WorkerJobTest, EachKindIsReadThroughItsRowOfTheReaderTable) {
  // Both archives carry a .cbz name although neither is a ZIP, so the name cannot lead to the
  // right reader.
  const std::string rar = pmtest::FreshFolder("rar") + "/a.cbz";
  rartest::WriteRar(rar, rartest::RarFormat::Rar5, rartest::Pages(4, 300));
  const std::string ace = pmtest::FreshFolder("ace") + "/a.cbz";
  // The length is given because the text holds zero bytes, at which a plain C string would end: 7
  // bytes stand before the 7 of "**ACE**", 14 in all.
  ASSERT_TRUE(pmtest::WriteFile(ace, std::string("\x31\x00\x00\x00\x00\x00\x00**ACE**", 14) + std::string(40, '\0')));
  containers::ArchiveReader& aceRow = containers::ArchiveReaderOfKind(containers::kAceKind);
  // The row is a reference into a table shared with other tests. The copy is put back at the end,
  // so nothing in between may leave the test early; the row would keep a pointer to the local
  // fake.
  const containers::ArchiveReader savedAce = aceRow;
  aceRow.list = [](const std::string&, tk::ListBox& list, bool askPassword, bool reportNoPages, bool wantInfo,
                   std::string&, std::string&) {
    // The job must list pages without asking for a password or reporting an empty archive.
    EXPECT_FALSE(askPassword || reportNoPages || wantInfo);
    list.Clear();
    for (const char* page : {"a1.jpg", "a2.jpg"}) list.AddItem(page);
    return true;
  };
  FakeExtractor aceExtractor;
  aceRow.extract = aceExtractor.Fn();
  struct Case {
    const char* name;
    std::string archive;
    int16_t kind;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"RAR", rar, containers::kRarKind, {"end", "p00001.jpg", "p00002.jpg", "p00003.jpg", "p00004.jpg"}},
      {"ACE", ace, containers::kAceKind, {"a1.jpg", "a2.jpg", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = WorkFolder();
    Run(c.archive, folder, 2);
    EXPECT_EQ(modMainStart::ArchiveKind, c.kind);
    EXPECT_EQ(FilesIn(folder), c.files);
  }
  aceRow = savedAce;
}

// All steps share one work folder and rely on the step before having left it empty. The cancelled
// case comes last because it removes the folder.
TEST_F(WorkerJobTest, FoldersItMustNotTouchAndArchivesItDoesNotTake) {
  const std::string zip = pmtest::FreshFolder("zip") + "/a.cbz";
  ziptest::FakeArchive archive;
  archive.entries.push_back({"page.jpg", ziptest::RandomBytes(100, 1)});
  ASSERT_TRUE(ziptest::WriteBytes(zip, ziptest::BuildZip(archive)));
  const std::string sevenZip = pmtest::FreshFolder("7z") + "/a.cb7";
  ASSERT_TRUE(pmtest::WriteFile(sevenZip, std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(64, '\0')));

  const std::string real = WorkFolder();
  const std::string link = pmtest::FreshFolder("links") + "/PMTEMPCACHE_9_1";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  // With a slash after it, a link's path resolves to the folder it points to, so the link has to
  // be recognised from the name without the slash.
  Run(zip, link + "/", 1);
  EXPECT_TRUE(FilesIn(real).empty()) << "a folder that is a link";

  Run(zip, real + "missing/", 1);
  // The job must not create the folder itself.
  EXPECT_FALSE(fs::exists(real + "missing")) << "a folder that is not there";

  Run(sevenZip, real, 1);
  // Empty also means that no "end" marker was written for an archive that was not taken.
  EXPECT_TRUE(FilesIn(real).empty()) << "a 7z archive";

  const std::string damaged = pmtest::FreshFolder("bad") + "/a.cbz";
  // It begins with the letters of a ZIP file but has no entries to list, so the job has to stop at
  // the listing.
  ASSERT_TRUE(pmtest::WriteFile(damaged, "PK but nothing more"));
  Run(damaged, real, 1);
  EXPECT_TRUE(FilesIn(real).empty()) << "a listing that fails";

  // The marker is there before the job starts, so the folder has to go even though the archive is
  // good.
  pmtest::WriteFile(real + "cancel", "");
  Run(zip, real, 1);
  EXPECT_FALSE(fs::exists(real)) << "a folder already cancelled";
}

}  // namespace
