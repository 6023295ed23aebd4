// The disk budget of an archive's work folders: the folders themselves are the count, a claim
// holds room for a write under way, a dead process's claim counts nothing, room is made on demand,
// and two processes never both claim the same room.
#include "platform/programs/DiskBudget.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// A budget of `bytes` over a fresh ledger and one other fresh folder.
platform::DiskBudget FreshBudget(uint64_t bytes) {
  platform::DiskBudget budget;
  budget.budgetBytes = bytes;
  budget.ledger = pmtest::FreshFolder("ledger");
  budget.others = {pmtest::FreshFolder("other")};
  budget.floorBytes = 0;
  return budget;
}

void Fill(const std::string& path, uint64_t bytes) {
  ASSERT_TRUE(pmtest::WriteFile(path, std::string(bytes, 'x')));
}

// Files of whole blocks take on disk what they hold.
constexpr uint64_t kBlock = platform::kDiskBlockBytes;

TEST(DiskBudget, WhatTheFoldersAndTheLiveClaimsLeaveIsWhatMayBeClaimed) {
  const platform::DiskBudget budget = FreshBudget(10 * kBlock);
  Fill(budget.ledger + "/page.jpg", 3 * kBlock);
  fs::create_directory(budget.others[0] + "/sub");
  Fill(budget.others[0] + "/sub/copy.jpg", 2 * kBlock);
  // A second name of a file takes no more room.
  fs::create_hard_link(budget.ledger + "/page.jpg", budget.others[0] + "/same.jpg");
  EXPECT_EQ(platform::RoomLeft(budget), 5 * kBlock);

  std::optional<platform::DiskClaim> first = platform::ClaimRoom(budget, 4 * kBlock, 6 * kBlock);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Bytes(), 5 * kBlock);  // what is left, being at least the least
  EXPECT_FALSE(platform::ClaimRoom(budget, 1, 1));
  EXPECT_EQ(platform::FolderBytes({budget.ledger}), 3 * kBlock + 5 * kBlock);  // the claim counts, sparse
  first->Release();
  EXPECT_FALSE(platform::ClaimRoom(budget, 6 * kBlock, 6 * kBlock));
  const std::optional<platform::DiskClaim> second = platform::ClaimRoom(budget, 100, 100);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Bytes(), 100u);
  // None is made where there is no ledger to lock.
  platform::DiskBudget gone = budget;
  gone.ledger += "/missing";
  EXPECT_FALSE(platform::ClaimRoom(gone, 0, 1));
}

// The budget is one of disk: a file counts the blocks it takes, however large it says it is, and a
// file is never reckoned at less than it then takes.
TEST(DiskBudget, WhatIsWrittenCountsTheBlocksItTakes) {
  struct Case {
    const char* name;
    uint64_t data, size;  // bytes written from the start, then the size
  };
  const Case cases[] = {
      {"a one-byte page", 1, 1},
      {"a page of a block and a byte", kBlock + 1, kBlock + 1},
      {"a page of 300 KB", 300000, 300000},
      {"a 250 MiB page all hole", 0, 250ull << 20},
      {"a page of a byte and a hole of 250 MiB", 1, 250ull << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = pmtest::FreshFolder("written"), path = folder + "/page.bmp";
    Fill(path, c.data);
    fs::resize_file(path, c.size);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    const uint64_t blocks = static_cast<uint64_t>(status.st_blocks) * 512;
    ASSERT_NE(blocks, c.size) << "the file system gives no blocks apart from sizes";
    EXPECT_EQ(platform::FolderBytes({folder}), blocks);
    EXPECT_EQ(platform::BytesOnDisk(path), blocks);
    EXPECT_LE(blocks, platform::DiskBytesFor(c.data));
  }
}

TEST(DiskBudget, AClaimOfAProcessThatDiedCountsNothingAndGoes) {
  const platform::DiskBudget budget = FreshBudget(10000);
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string stale = budget.ledger + "/pmclaim-" + std::to_string(child) + "-1";
  std::ofstream(stale).close();
  fs::resize_file(stale, 9000);
  const std::string live = budget.ledger + "/pmclaim-" + std::to_string(getpid()) + "-99";
  std::ofstream(live).close();
  fs::resize_file(live, 1000);
  // An archive's own file of that name, deeper down, is no claim; nor is a page beside the claims
  // whose name only begins like one.
  const std::string ownFile = budget.ledger + "/Book/pmclaim-" + std::to_string(child) + "-1";
  fs::create_directories(budget.ledger + "/Book");
  std::ofstream(ownFile).close();
  const std::string page = budget.ledger + "/pmclaim-" + std::to_string(child) + "-1.jpg";
  std::ofstream(page).close();
  // A look only measures: nothing goes.
  EXPECT_EQ(platform::FolderBytes({budget.ledger}), 10000u);
  EXPECT_TRUE(fs::exists(stale));
  const std::optional<platform::DiskClaim> claim = platform::ClaimRoom(budget, 9000, 9000);
  ASSERT_TRUE(claim);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(ownFile));
  EXPECT_TRUE(fs::exists(page));
}

// A claim is only a name MakeClaim gives: a process id as a kernel gives one and a count from 1,
// each written without a leading zero. A file of any other name in the ledger is none: it counts
// what it takes on disk, whoever lives, and stays.
TEST(DiskBudget, OnlyNamesAsMakeClaimWritesThemAreClaims) {
  const std::string pid = std::to_string(getpid());
  struct Case {
    const char* name;
    std::string file;
    bool claim;
  };
  const Case cases[] = {
      {"process id 0, which kill takes for its own group", "pmclaim-0-1", false},
      {"process id 1", "pmclaim-1-1", true},
      {"a process id with a leading zero", "pmclaim-0" + pid + "-1", false},
      {"a process id past any kernel's", "pmclaim-4194305-1", false},
      {"the highest process id", "pmclaim-4194304-1", true},
      {"a count of 0", "pmclaim-" + pid + "-0", false},
      {"a count with a leading zero", "pmclaim-" + pid + "-01", false},
      {"a count past 64 bits", "pmclaim-" + pid + "-18446744073709551616", false},
      {"the highest count", "pmclaim-" + pid + "-18446744073709551615", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::IsClaimName(c.file), c.claim);
  }
  const platform::DiskBudget budget = FreshBudget(10000);
  const std::string notAClaim = budget.ledger + "/pmclaim-0-1";
  std::ofstream(notAClaim).close();
  fs::resize_file(notAClaim, 9000);
  EXPECT_EQ(platform::RoomLeft(budget), 10000u);
  EXPECT_TRUE(fs::exists(notAClaim));
}

TEST(DiskBudget, FilesAreFreedUntilTheClaimFitsAndNoFurther) {
  const platform::DiskBudget budget = FreshBudget(40 * kBlock);
  for (int i = 1; i <= 4; ++i) Fill(budget.ledger + "/p" + std::to_string(i) + ".jpg", 10 * kBlock);
  std::vector<uint64_t> asked;
  int next = 1;
  const platform::MakeRoomFn makeRoom = [&](uint64_t bytes) {
    asked.push_back(bytes);
    if (next > 3) return false;  // the last page may not go
    return fs::remove(budget.ledger + "/p" + std::to_string(next++) + ".jpg");
  };
  const std::optional<platform::DiskClaim> claim = platform::ClaimRoom(budget, 16 * kBlock, 16 * kBlock, makeRoom);
  ASSERT_TRUE(claim);
  EXPECT_EQ(asked, (std::vector<uint64_t>{16 * kBlock, 6 * kBlock}));
  EXPECT_TRUE(fs::exists(budget.ledger + "/p3.jpg"));
  // More than can be freed: everything that may go goes, and nothing is claimed.
  EXPECT_FALSE(platform::ClaimRoom(budget, 36 * kBlock, 36 * kBlock, makeRoom));
  EXPECT_TRUE(fs::exists(budget.ledger + "/p4.jpg"));
}

TEST(DiskBudget, NothingIsClaimedPastTheFloorOfFreeSpace) {
  platform::DiskBudget budget = FreshBudget(10000);
  budget.floorBytes = fs::space(budget.ledger).available + (uint64_t{1} << 40);
  EXPECT_FALSE(platform::ClaimRoom(budget, 1, 1));
  EXPECT_EQ(platform::RoomLeft(budget), 0u);
}

// Writers that claim at once (each with a lock of its own on the ledger, as a process has): only
// as many claims as the budget holds are granted, however their measures interleave.
TEST(DiskBudget, WritersClaimingAtOnceNeverShareTheRoom) {
  const platform::DiskBudget budget = FreshBudget(10000);
  std::atomic<int> granted{0};
  std::vector<std::thread> writers;
  std::vector<std::optional<platform::DiskClaim>> claims(8);
  for (auto& claim : claims) {
    writers.emplace_back([&] {
      claim = platform::ClaimRoom(budget, 3000, 3000);
      if (claim) ++granted;
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(granted, 3);
}

}  // namespace
