// Real processes sharing the stores: writers killed at any moment, and two copies at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoresFixture.h"
#include "core/modMainStartState.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace cache = modSearchCache;

// The kill test works forward through these numbers and stops early if they run out. The test with
// two copies uses the first 100.
constexpr int kComics = 400;
constexpr int kPages = 100;

// Gives 1 to 7, so 6 gets 7 and 7 gets 1 again. It is never 0, which is what an unrated comic
// reads as, so a lost rating can't pass for a kept one.
int16_t RatingOf(int k) {
  return static_cast<int16_t>(1 + k % 7);
}
// Gives 2 to 51, inside kPages and never 1, because 1 is what a comic with no saved position reads
// as.
int16_t PageOf(int k) {
  return static_cast<int16_t>(2 + k % 50);
}

// Sent through the pipe as raw bytes. It is far smaller than the size up to which a pipe write is
// atomic, so a kill can't leave half a record for the parent to read.
struct Report {
  char kind;  // 'R' a rating, 'P' a reading position
  int32_t comic;
};

class TwoCopiesTest : public StoresTest {
 protected:
  TwoCopiesTest() {
    modMainStart::AppConfig.Slot(287) = "1";
    for (int k = 0; k < kComics; ++k) comics.push_back(Comic("c" + std::to_string(k) + ".cbz", 100 + k));
  }

  // Rates comic k and stores its reading position; false when either was not stored.
  bool RateAndRead(int k) {
    const bool rated = cache::SetRating(RatingOf(k), comics[k], false);
    OpenComic(comics[k], kPages, PageOf(k));
    cache::SavePagePosition();
    return rated;
  }

  // The child of the kill test: from comic `from` on, reports each save that returned.
  [[noreturn]] void RateAndReport(int from, int out) {
    for (int k = from; k < kComics; ++k) {
      Report rated{'R', k};
      // The report goes out after the save has returned, so a report that arrives proves a
      // finished save. The reverse doesn't hold: a kill between the two leaves a stored change
      // that nobody reported, and the test expects nothing of it.
      if (cache::SetRating(RatingOf(k), comics[k], false) && write(out, &rated, sizeof rated) != sizeof rated) _exit(1);
      OpenComic(comics[k], kPages, PageOf(k));
      cache::SavePagePosition();
      Report positioned{'P', k};
      if (write(out, &positioned, sizeof positioned) != sizeof positioned) _exit(1);
    }
    // Leaves with _exit so that the forked copy doesn't return into the test or run the exit
    // handlers it shares with the parent.
    _exit(0);
  }

  // Every line of both files is whole: "key*rating" after the dummy, "key page".
  void ExpectWholeFiles() {
    const std::string ratings = pmtest::ReadFile(Store(manager::kRatingsFileName));
    ASSERT_EQ(ratings.rfind("0*0\r\n", 0), 0u);
    ExpectLines(ratings, [](const std::string& line) {
      double key = 0;
      int16_t rating = 0;
      return cache::ParseRatingLine(line, key, rating);
    });
    ExpectLines(pmtest::ReadFile(Store(manager::kPagePositionsFileName)), [](const std::string& line) {
      std::string key;
      int32_t page = 0;
      return cache::ParsePagePosLine(line, key, page) && page > 1;
    });
  }
  template <class Whole>
  void ExpectLines(const std::string& text, Whole whole) {
    // The loop below relies on this check: with a line end at the close of the text, find succeeds
    // for every line. An empty text passes and skips the loop.
    ASSERT_TRUE(text.empty() || text.ends_with("\r\n"));
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      EXPECT_TRUE(whole(text.substr(at, end - at))) << text.substr(at, end - at);
      at = end + 2;
    }
  }

  std::vector<std::string> comics;
};

TEST_F(TwoCopiesTest, AKilledWriterLeavesWholeFilesWithEveryReportedChange) {
  // The fixed seed repeats the same waits and delays in each run, though where the kill lands
  // still depends on scheduling.
  std::mt19937 random(35);
  std::map<int, bool> rated, positioned;
  int next = 0;
  constexpr int kKills = 16;
  for (int round = 0; round < kKills && next < kComics; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      RateAndReport(next, reports[1]);
    }
    // Without this close the parent would hold a write end itself, and the draining loop after the
    // kill would block instead of meeting the end of the pipe.
    close(reports[1]);
    // Let it finish a few saves, then strike somewhere in the next ones.
    Report report{};
    for (int wait = std::uniform_int_distribution<int>(1, 6)(random); wait > 0; --wait) {
      ASSERT_EQ(read(reports[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
      (report.kind == 'R' ? rated : positioned)[report.comic] = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Collects reports sent between the last counted read and the kill. The child has been waited
    // for by now, so the loop ends once the pipe is empty.
    while (read(reports[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report))
      (report.kind == 'R' ? rated : positioned)[report.comic] = true;
    close(reports[0]);
    // Goes on after the highest comic reported in either map. With ratings up to 12 and positions
    // up to 11, the next child starts at 13.
    next = std::max(rated.empty() ? 0 : rated.rbegin()->first, positioned.empty() ? 0 : positioned.rbegin()->first) + 1;

    ExpectWholeFiles();
    // The child's changes exist only in the files as far as this process knows, so both stores are
    // loaded again. The maps grow over the rounds, so each kill also rechecks what earlier
    // children saved.
    cache::LoadRatings();
    cache::LoadPagePositions();
    for (const auto& [k, done] : rated) EXPECT_EQ(cache::GetRating(Id(comics[k])), RatingOf(k)) << "comic " << k;
    for (const auto& [k, done] : positioned) EXPECT_EQ(cache::GetSavedPage(comics[k]), PageOf(k)) << "comic " << k;
  }
}

TEST_F(TwoCopiesTest, WhatKilledWritersLeftIsNeverReadAndGoesBeforeTheFirstSave) {
  namespace fs = std::filesystem;
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Leftover {
    std::string name;
    bool old;
  } leftovers[] = {
      {std::string(manager::kRatingsFileName) + ".pmtmpa1B2c3", true},
      {std::string(manager::kRatingsFileName) + ".pmtmpLive01", false},  // a live copy writing now
      {std::string(manager::kPagePositionsFileName) + ".pmtmpx1y2z3", true},
  };
  for (const Leftover& l : leftovers) {
    // Gives comic 1 a rating of 7 and page 9, values that would show up below if a leftover were
    // read in place of, or along with, the real store.
    pmtest::WriteFile(Store(l.name.c_str()), CrLf({"0*0", Key(comics[1]) + "*7", Key(comics[1]) + " 9"}));
    if (l.old) fs::last_write_time(Store(l.name.c_str()), longAgo);
  }
  cache::LoadRatings();
  cache::LoadPagePositions();
  EXPECT_EQ(cache::GetRating(Id(comics[1])), 0);
  EXPECT_EQ(cache::GetSavedPage(comics[1]), 1);
  // Saves to both stores, so the leftovers of each get their chance to be cleared.
  EXPECT_TRUE(RateAndRead(0));
  for (const Leftover& l : leftovers) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(fs::exists(Store(l.name.c_str())), !l.old);
  }
  EXPECT_EQ(cache::GetRating(Id(comics[1])), 0);
  EXPECT_EQ(cache::GetSavedPage(comics[1]), 1);
}

TEST_F(TwoCopiesTest, TwoCopiesRatingDifferentComicsAtOnceKeepEveryChange) {
  constexpr int kEach = kComics / 8;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t children[2];
  for (int copy = 0; copy < 2; ++copy) {
    children[copy] = fork();
    ASSERT_GE(children[copy], 0);
    if (children[copy] == 0) {
      close(start[1]);
      char go = 0;
      // Nothing is ever written to this pipe, so read returns 0 once the last write end is closed.
      // That is why each child closes its own copy first.
      if (read(start[0], &go, 1) != 0) _exit(2);  // both start when the pipe closes
      // With kEach at 50, copy 0 takes 0, 2 up to 98 and copy 1 takes 1, 3 up to 99, so each comic
      // has one writer and any missing value is a change lost to the other copy.
      int failed = 0;
      // By turns: copy 0 the even comics, copy 1 the odd ones.
      for (int k = copy; k < 2 * kEach; k += 2) failed += RateAndRead(k) ? 0 : 1;
      _exit(failed == 0 ? 0 : 1);
    }
  }
  close(start[0]);
  close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ExpectWholeFiles();
  cache::LoadRatings();
  cache::LoadPagePositions();
  for (int k = 0; k < 2 * kEach; ++k) {
    EXPECT_EQ(cache::GetRating(Id(comics[k])), RatingOf(k)) << "comic " << k;
    EXPECT_EQ(cache::GetSavedPage(comics[k]), PageOf(k)) << "comic " << k;
  }
}

}  // namespace
}  // namespace storestest
