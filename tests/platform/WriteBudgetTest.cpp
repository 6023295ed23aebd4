// The write budget of a run over an archive: what each entry may write, that an entry counts
// once, and that nothing goes past the rest of the budget, one page, or the floor of free space.
#include "platform/programs/WriteBudget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPage = 4096;

TEST(WriteBudget, EachEntryCountsOnceAndNoneGoesPastTheRestOrThePage) {
  const std::string folder = pmtest::FreshFolder("budget");
  platform::WriteBudget budget(10000, kPage, 0);
  struct Case {
    const char* what;
    const char* entry;
    uint64_t declared;
    uint64_t writes;  // what the write leaves in its file when it runs (0: it fails)
    bool runs;
    uint64_t allowance;  // what the write is given when it runs
    uint64_t left;       // after it
  };
  const Case cases[] = {
      {"a page", "a.jpg", 3000, 3000, true, kPage, 7000},
      {"the page read again", "a.jpg", 3000, 3000, true, kPage, 7000},
      {"a page larger than the cap: the reader's to refuse", "big.jpg", 5000, 0, true, kPage, 7000},
      {"another page", "b.jpg", 4000, 4000, true, kPage, 3000},
      {"a page past the rest", "c.jpg", 3500, 3500, false, 0, 3000},
      {"a page of a size not known: the rest is its limit", "d.jpg", 0, 2500, true, 3000, 500},
      {"a page read again when little is left", "b.jpg", 4000, 4000, true, 4000, 500},
      {"a page that fails", "e.jpg", 0, 0, true, 500, 500},
      {"the page written at last", "e.jpg", 0, 300, true, 500, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder + "/" + c.entry;
    bool ran = false;
    uint64_t given = 0;
    const bool written = budget.Write(c.entry, folder, c.declared, file, [&](uint64_t allowance) {
      ran = true;
      given = allowance;
      return c.writes > 0 && pmtest::WriteFile(file, std::string(c.writes, 'x'));
    });
    EXPECT_EQ(ran, c.runs);
    EXPECT_EQ(written, c.runs && c.writes > 0);
    if (c.runs) {
      EXPECT_EQ(given, c.allowance);
    }
    EXPECT_EQ(budget.Left(), c.left);
    fs::remove(file);
  }
}

TEST(WriteBudget, NothingIsWrittenPastTheFloorOfFreeSpace) {
  const std::string folder = pmtest::FreshFolder("floor");
  const uint64_t free = fs::space(folder).available;
  ASSERT_GT(free, kPage);
  platform::WriteBudget roomy(kPage, kPage, 0);
  platform::WriteBudget full(kPage, kPage, free + (uint64_t{1} << 40));
  // A folder not made yet is measured where it will be.
  for (const std::string& where : {folder, folder + "/not/yet"}) {
    SCOPED_TRACE(where);
    EXPECT_EQ(roomy.Allowance("a.jpg", where), kPage);
    EXPECT_EQ(full.Allowance("a.jpg", where), 0u);
    bool ran = false;
    EXPECT_FALSE(full.Write("a.jpg", where, 10, where + "/a.jpg", [&](uint64_t) { return ran = true; }));
    EXPECT_FALSE(ran);
  }
}

TEST(WriteBudget, AnArchiveKeepsItsBudgetUntilItsFileChanges) {
  const std::string archive = pmtest::FreshFolder("archive") + "/a.cbz";
  ASSERT_TRUE(pmtest::WriteFile(archive, std::string(100, 'z')));
  platform::WriteBudget& first = platform::ArchiveWriteBudget(archive, kPage);
  EXPECT_EQ(first.Left(), platform::ArchiveBudgetBytes(100, kPage));
  const std::string folder = pmtest::FreshFolder("out");
  ASSERT_TRUE(first.Write("p.jpg", folder, 10, folder + "/p.jpg",
                          [&](uint64_t) { return pmtest::WriteFile(folder + "/p.jpg", std::string(10, 'p')); }));
  EXPECT_EQ(&platform::ArchiveWriteBudget(archive, kPage), &first);
  EXPECT_EQ(platform::ArchiveWriteBudget(archive, kPage).Left(), platform::ArchiveBudgetBytes(100, kPage) - 10);
  ASSERT_TRUE(pmtest::WriteFile(archive, std::string(200, 'z')));
  EXPECT_EQ(platform::ArchiveWriteBudget(archive, kPage).Left(), platform::ArchiveBudgetBytes(200, kPage));
}

}  // namespace
