// A writer killed at any moment of a settings write leaves the old settings or the new ones.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/ConfigStore.h"
#include "core/modConfigWriter.h"
#include "support/TestFolders.h"

namespace {

using configtest::FileSlots;

// Slot i of the complete settings A or B: long, so that a write takes a while.
std::string SetText(char set, int slot) {
  return std::string(1, set) + std::to_string(slot) + ":" + std::string(1000, set);
}

// Which complete set the file holds: 'A', 'B', or '?' for anything else.
char HeldSet(const std::string& path) {
  if (configtest::LineCount(path) != kConfigSlots) return '?';
  const std::vector<std::string> lines = FileSlots(path);
  for (char set : {'A', 'B'}) {
    bool whole = true;
    for (int i = 0; i < kConfigSlots && whole; ++i) whole = lines[static_cast<size_t>(i)] == SetText(set, i);
    if (whole) return set;
  }
  return '?';
}

// One flush of the writer that puts the whole set in place.
void FlushSet(ConfigStore& store, char set) {
  for (int i = 0; i < kConfigSlots; ++i) store.ChangeSetting(i, SetText(set, i));
  int32_t interval = modConfigWriter::kWriterIntervalMs;
  modConfigWriter::WriterTick(store, interval, {});
}

// The child: flushes the two sets by turns, starting with `first`, and reports each finished
// flush by one byte on `progress`, until it is killed.
[[noreturn]] void FlushByTurns(const std::string& path, char first, int progress) {
  ConfigStore store;
  configtest::Bind(store, path);
  for (char set = first;; set = set == 'A' ? 'B' : 'A') {
    FlushSet(store, set);
    if (write(progress, &set, 1) != 1) _exit(1);
  }
}

TEST(ConfigWriterKill, AKilledWriterLeavesOneWholeSetAndReleasesItsLock) {
  const std::string path = pmtest::FreshFolder("kill") + "/pelmorad.cfg";
  pmtest::WriteFile(path, "");
  ConfigStore parent;
  configtest::Bind(parent, path);
  // How long one flush takes here, so that the kills are spread over a whole write.
  constexpr int kTimedFlushes = 4;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedFlushes; ++i) FlushSet(parent, i % 2 == 0 ? 'B' : 'A');
  const auto flush = (std::chrono::steady_clock::now() - start) / kTimedFlushes;
  ASSERT_EQ(HeldSet(path), 'A');

  // Each kill lets the child finish 0, 1 or 2 flushes, then strikes at a point from the start
  // of the next flush (its read, before any temporary file) to past its rename.
  constexpr int kFinished = 3, kPoints = 8;
  std::set<char> seen;
  for (int k = 0; k < kFinished * kPoints; ++k) {
    const int finished = k % kFinished, point = k / kFinished;
    SCOPED_TRACE("kill " + std::to_string(k));
    const char held = HeldSet(path);
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(progress[0]);
      FlushByTurns(path, held == 'A' ? 'B' : 'A', progress[1]);
    }
    close(progress[1]);
    char done = 0;
    for (int i = 0; i < finished; ++i) ASSERT_EQ(read(progress[0], &done, 1), 1);
    std::this_thread::sleep_for(flush * point / (kPoints - 2));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(progress[0]);

    const char after = HeldSet(path);
    ASSERT_NE(after, '?');
    seen.insert(after);
    // Its lock died with it: a writer that does not wait at all gets through.
    ConfigStore next;
    configtest::Bind(next, path);
    next.LockWaitMs = 0;
    next.ChangeSetting(7, next.Slot(7));
    EXPECT_TRUE(next.MergeChanges());
  }
  // Kills fell both before and after whole writes.
  EXPECT_EQ(seen, (std::set<char>{'A', 'B'}));

  // What the killed writers left beside the file goes at the next start, the file stays.
  parent.RemoveLeftoverTemporaries(std::chrono::system_clock::now() + std::chrono::seconds(1));
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    others += entry.path().filename() != "pelmorad.cfg" && entry.path().filename() != "pelmorad.cfg.lock";
  EXPECT_EQ(others, 0);
  EXPECT_NE(HeldSet(path), '?');
}

}  // namespace
