#include "platform/WorkPool.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A gate jobs wait at until the test opens it; waits are bounded so a fault fails instead of
// hanging the run.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// What the jobs of a test did, in order, and waiting for a count of it.
class Record {
 public:
  void Add(const std::string& what) {
    std::lock_guard lock(mutex_);
    entries_.push_back(what);
    changed_.notify_all();
  }
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return entries_.size() >= count; });
  }
  std::vector<std::string> Entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> entries_;
};

TEST(ParallelFor, EveryIndexRunsOnceInContiguousBands) {
  struct Case {
    const char* name;
    int begin, end, bands;
    size_t expectedBands;
  } cases[] = {
      {"many rows", 0, 1000, 7, 7},    {"more bands than rows", -10, 10, 100, 20},
      {"one row", 5, 6, 4, 1},         {"no row", 3, 3, 4, 0},
      {"no band asked", 0, 100, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::atomic<int>> seen(c.end - c.begin + 1);
    std::mutex mutex;
    std::set<std::pair<int, int>> bands;
    EXPECT_TRUE(platform::ParallelFor(c.begin, c.end, c.bands, [&](int first, int last) {
      for (int i = first; i < last; ++i) ++seen[i - c.begin];
      std::lock_guard lock(mutex);
      bands.insert({first, last});
    }));
    for (int i = c.begin; i < c.end; ++i) EXPECT_EQ(seen[i - c.begin], 1) << i;
    EXPECT_EQ(bands.size(), c.expectedBands);
    int next = c.begin;
    for (const auto& [first, last] : bands) {
      EXPECT_EQ(first, next);
      EXPECT_LT(first, last);
      next = last;
    }
  }
}

// A failing band is caught on its thread; the other bands still run.
TEST(ParallelFor, AFailingBandIsReportedAndTheOthersRun) {
  std::atomic<int> rows{0};
  EXPECT_FALSE(platform::ParallelFor(0, 64, 8, [&](int first, int last) {
    if (first == 0) throw std::runtime_error("no memory for this band");
    rows += last - first;
  }));
  EXPECT_EQ(rows, 56);
}

// Calls from inside a band, from a background job and from two threads at once all finish: a call
// that finds the threads busy runs its bands itself.
TEST(ParallelFor, CallsThatFindThePoolBusyRunOnTheirCaller) {
  auto sum = [] {
    std::atomic<int> total{0};
    platform::ParallelFor(0, 100, 10, [&](int first, int last) {
      for (int i = first; i < last; ++i) total += i;
    });
    return total.load();
  };
  std::atomic<int> nested{0};
  platform::ParallelFor(0, 4, 4, [&](int, int) { nested += sum(); });
  EXPECT_EQ(nested, 4 * 4950);

  std::vector<std::thread> callers;
  std::atomic<int> together{0};
  for (int i = 0; i < 3; ++i) callers.emplace_back([&] { together += sum(); });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(together, 3 * 4950);

  platform::BackgroundLane lane(2);
  std::atomic<int> fromJob{0};
  lane.Post([&](std::stop_token) {
    fromJob = sum();
    return platform::Completion{};
  });
  lane.WaitIdle();
  EXPECT_EQ(fromJob, 4950);
}

// The bands run on threads of their own, made once, even while every background job is busy: two
// bands meet inside the call.
TEST(ParallelFor, BandsRunTogetherOnLastingThreadsWhileBackgroundJobsWait) {
  if (platform::ParallelThreads() < 2) GTEST_SKIP() << "one core: the caller runs every band";
  platform::BackgroundLane lane(2);
  Gate gate;
  for (int i = 0; i < 3; ++i) {
    lane.Post([&](std::stop_token) {
      gate.Wait();
      return platform::Completion{};
    });
  }
  std::set<pid_t> threads;
  for (int call = 0; call < 2; ++call) {
    std::mutex mutex;
    std::condition_variable met;
    int inside = 0;
    bool together = true;
    platform::ParallelFor(0, 2, 2, [&](int, int) {
      std::unique_lock lock(mutex);
      threads.insert(gettid());
      ++inside;
      met.notify_all();
      together = together && met.wait_for(lock, 20s, [&] { return inside == 2; });
    });
    EXPECT_TRUE(together) << "call " << call;
  }
  gate.Open();
  lane.WaitIdle();
  for (pid_t thread : threads) {
    EXPECT_TRUE(std::filesystem::exists("/proc/self/task/" + std::to_string(thread))) << "thread " << thread;
  }
}

// Each time one of the two running jobs ends, the next one posted starts, and no other.
TEST(BackgroundLane, TwoJobsRunAtATimeStartedInTheOrderPosted) {
  platform::BackgroundLane lane(2);
  Gate gates[6];
  Record started;
  std::atomic<int> running{0}, most{0};
  for (int i = 1; i <= 5; ++i) {
    lane.Post([&, i](std::stop_token) {
      started.Add(std::to_string(i));
      const int now = ++running;
      for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      gates[i].Wait();
      --running;
      return platform::Completion{};
    });
  }
  auto startedSoFar = [&] {
    std::vector<std::string> entries = started.Entries();
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  ASSERT_TRUE(started.WaitFor(2));
  EXPECT_EQ(startedSoFar(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(lane.Pending(), 5);
  gates[2].Open();
  ASSERT_TRUE(started.WaitFor(3));
  EXPECT_EQ(startedSoFar(), (std::vector<std::string>{"1", "2", "3"}));
  gates[1].Open();
  ASSERT_TRUE(started.WaitFor(4));
  EXPECT_EQ(startedSoFar(), (std::vector<std::string>{"1", "2", "3", "4"}));
  for (Gate& gate : gates) gate.Open();
  lane.WaitIdle();
  EXPECT_EQ(startedSoFar(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(most, 2);
}

// What a job gives back runs on the thread that delivers (the UI thread), never on the lane; the
// lane only asks for the delivery, once per batch.
TEST(BackgroundLane, CompletionsRunWhereTheyAreDelivered) {
  std::atomic<int> wakes{0};
  platform::BackgroundLane lane(2, [&] { ++wakes; });
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<std::string> installed;
  for (int page = 1; page <= 3; ++page) {
    lane.Post([&, page](std::stop_token) -> platform::Completion {
      EXPECT_NE(std::this_thread::get_id(), ui);
      std::string decoded = "page " + std::to_string(page);
      return [&, decoded] {
        EXPECT_EQ(std::this_thread::get_id(), ui);
        installed.push_back(decoded);
      };
    });
  }
  lane.WaitIdle();
  EXPECT_TRUE(installed.empty());  // nothing runs before the delivery
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(lane.DeliverCompletions(), 3);
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(installed, (std::vector<std::string>{"page 1", "page 2", "page 3"}));
  EXPECT_EQ(lane.DeliverCompletions(), 0);
  EXPECT_EQ(lane.Pending(), 0);
}

// A cancelled job gives nothing back, wherever it was: queued (it never runs), running (its token
// asks it to stop) or finished but not yet delivered.
TEST(BackgroundLane, ACancelledJobGivesNothingBack) {
  platform::BackgroundLane lane(1);
  Gate gate;
  Record record;
  auto job = [&](const std::string& name, bool untilStopped) {
    return [&, name, untilStopped](std::stop_token stop) -> platform::Completion {
      record.Add(name + " ran");
      if (untilStopped) {
        while (!stop.stop_requested()) std::this_thread::yield();
        record.Add(name + " stopped");
      } else {
        gate.Wait();
      }
      return [&, name] { record.Add(name + " installed"); };
    };
  };
  platform::JobId running = lane.Post(job("running", true));
  platform::JobId queued = lane.Post(job("queued", false));
  platform::JobId finished = lane.Post(job("finished", false));
  platform::JobId delivered = lane.Post(job("delivered", false));
  ASSERT_TRUE(record.WaitFor(1));
  EXPECT_TRUE(lane.Cancel(queued));
  EXPECT_TRUE(lane.Cancel(running));
  gate.Open();
  lane.WaitIdle();
  EXPECT_TRUE(lane.Cancel(finished));
  EXPECT_EQ(lane.DeliverCompletions(), 1);
  EXPECT_FALSE(lane.Cancel(delivered));
  EXPECT_FALSE(lane.Cancel(12345));
  EXPECT_EQ(record.Entries(), (std::vector<std::string>{"running ran", "running stopped", "finished ran",
                                                        "delivered ran", "delivered installed"}));
}

// A lane that goes away stops its running job, drops the queued ones and waits for its threads.
TEST(BackgroundLane, GoingAwayStopsTheRunningJobAndDropsTheRest) {
  Record record;
  {
    platform::BackgroundLane lane(1);
    lane.Post([&](std::stop_token stop) {
      record.Add("started");
      while (!stop.stop_requested()) std::this_thread::yield();
      return platform::Completion{};
    });
    lane.Post([&](std::stop_token) {
      record.Add("never");
      return platform::Completion{};
    });
    ASSERT_TRUE(record.WaitFor(1));
  }
  EXPECT_EQ(record.Entries(), (std::vector<std::string>{"started"}));
}

}  // namespace
