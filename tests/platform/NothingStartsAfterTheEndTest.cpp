// Once the program's end is asked for, nothing starts a thread: each thing that would start one at
// its first use, in a process of its own (a pool once made serves every later call) that has opened
// the display as the program does. The end is asked as soon as the signal comes: the thread of the
// windows takes it, never one that may wait to run.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PictureFixtures.h"
#include "platform/EndRequest.h"
#include "platform/Process.h"
#include "platform/ThreadStarts.h"
#include "platform/WorkPool.h"
#include "platform/codecs/Codecs.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/net/Network.h"
#include "platform/toolkit/qt/QtApplication.h"
#include "support/FreshProcess.h"
#include "support/TestFolders.h"

namespace {

// What the starters work on, made before the count begins (libheif's encoder has threads too).
struct Material {
  QImage page{1200, 1200, QImage::Format_ARGB32_Premultiplied};
  std::string heif;
  platform::TintrelLibrary tintrel{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
};

using Starter = std::function<void(Material&)>;

struct Case {
  const char* name;
  Starter start;
};

void RunOnLane(platform::BackgroundLane& lane) {
  lane.Post([](std::stop_token) { return platform::Completion{}; });
  lane.WaitIdle();
}

const std::vector<Case>& Starters() {
  static const std::vector<Case> cases = {
      {"the bands of a stretch", [](Material&) { platform::ParallelFor(0, 64, 64, [](int, int) {}); }},
      {"the count of the bands' threads", [](Material&) { platform::ParallelThreads(); }},
      {"the program's background lane", [](Material&) { RunOnLane(platform::BackgroundJobs()); }},
      {"the lane of the page to show", [](Material&) { RunOnLane(platform::WaitedJobs()); }},
      {"a lane of its own",
       [](Material&) {
         platform::BackgroundLane lane(2);
         RunOnLane(lane);
       }},
      {"Qt's fill of a translucent colour",
       [](Material& m) {
         QPainter painter(&m.page);
         painter.fillRect(m.page.rect(), QColor(10, 20, 30, 100));
       }},
      {"Qt's smooth scaling",
       [](Material& m) { m.page = m.page.scaled(900, 900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }},
      {"Qt's conversion", [](Material& m) { m.page = m.page.convertToFormat(QImage::Format_RGB888); }},
      {"the roulette's tables",
       [](Material& m) {
         std::vector<double> radius(512 * 512), angle(512 * 512);
         m.tintrel.ComputeModuleAndAngle(512, 512, radius.data(), angle.data());
       }},
      {"a HEIF picture", [](Material& m) { codecs::Decode(m.heif, codecs::DecoderRole::ImagingComponent); }},
      {"the network's reachability", [](Material&) { platform::ReadNetworkReachability(); }},
  };
  return cases;
}

std::string Heif() {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  return pictest::Heif(picture, pictest::HeifCodec::Av1);
}

// The threads a starter started in this process, the display open and the end asked for or not;
// "" when none.
std::string ThreadsStartedBy(const Starter& start, bool endAsked) {
  static int argc = 1;
  static char name[] = "pelmorad";
  static char* argv[] = {name, nullptr};
  const auto application = tk::qt::OpenDisplay(argc, argv);
  if (!application) return "no display";
  Material material;
  material.page.fill(Qt::white);
  material.heif = Heif();
  if (endAsked) platform::RequestEnd();
  const int64_t before = pmtest::ThreadsStarted();
  start(material);
  const int64_t started = pmtest::ThreadsStarted() - before;
  return started == 0 ? "" : std::to_string(started) + " started";
}

TEST(NothingStartsAfterTheEnd, NoThreadStartsOnceTheEndIsAsked) {
  // Else their rows would show nothing.
  ASSERT_FALSE(Material().tintrel.IsMissing());
  ASSERT_FALSE(Heif().empty());
  for (const Case& c : Starters()) {
    SCOPED_TRACE(c.name);
    pmtest::ExpectNoFaultsInFreshProcess([&c] { return ThreadsStartedBy(c.start, true); });
  }
}

// Qt's pool cannot be told to start none: its threads come with the display and stay, so a paint
// starts none at any later moment, whether the end is asked for or not.
TEST(NothingStartsAfterTheEnd, QtsPoolHasItsThreadsFromTheDisplaysOpening) {
  for (const Case& c : Starters()) {
    if (std::string(c.name).rfind("Qt's", 0) != 0) continue;
    SCOPED_TRACE(c.name);
    pmtest::ExpectNoFaultsInFreshProcess([&c] { return ThreadsStartedBy(c.start, false); });
  }
}

// Whether a thread or a process holds back every one of the end's signals ("SigBlk" in its status,
// a bit a signal from 1 up).
bool HoldsBackTheEndsSignals(const std::string& status) {
  std::ifstream file(status);
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("SigBlk:", 0) != 0) continue;
    const uint64_t held = std::stoull(line.substr(7), nullptr, 16);
    const auto heldBack = [held](int signal) { return (held >> (signal - 1) & 1) != 0; };
    const std::array<int, 3> end = platform::EndSignals();
    return std::all_of(end.begin(), end.end(), heldBack);
  }
  return false;
}

// Which threads take the end's signals, besides the thread of the windows, once the display is open
// and the work pool has its threads; and whether a program started from one of those takes them.
std::string ThreadsTakingTheEndsSignals() {
  static int argc = 1;
  static char name[] = "pelmorad";
  static char* argv[] = {name, nullptr};
  const auto application = tk::qt::OpenDisplay(argc, argv);
  if (!application) return "no display";
  platform::ParallelFor(0, 64, 64, [](int, int) {});
  platform::ChildProcess program;
  platform::BackgroundJobs().Post([&program](std::stop_token) {
    program.Start({"sleep", {"60"}});
    return platform::Completion{};
  });
  platform::BackgroundJobs().WaitIdle();
  RunOnLane(platform::WaitedJobs());
  std::string faults;
  const std::string own = std::to_string(getpid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const bool windows = task.path().filename() == own;
    if (HoldsBackTheEndsSignals(task.path() / "status") == windows) faults += task.path().filename().string() + " ";
  }
  if (HoldsBackTheEndsSignals("/proc/" + std::to_string(program.Pid()) + "/status")) faults += "the program";
  program.Kill();
  return faults;
}

TEST(NothingStartsAfterTheEnd, OnlyTheThreadOfTheWindowsTakesTheEndsSignals) {
  pmtest::ExpectNoFaultsInFreshProcess(ThreadsTakingTheEndsSignals);
}

// A hold of the end's signals leaves each as the thread held it before, whichever it held.
TEST(NothingStartsAfterTheEnd, AHoldLeavesEachSignalAsTheThreadHeldIt) {
  const std::vector<std::vector<int>> heldBefore = {
      {}, {SIGINT}, {SIGTERM}, {SIGHUP, SIGINT}, {SIGTERM, SIGINT, SIGHUP}};
  for (const std::vector<int>& held : heldBefore) {
    // A thread of its own, so the test's own mask stays as it was.
    std::thread([&held] {
      sigset_t set;
      sigemptyset(&set);
      for (const int signal : held) sigaddset(&set, signal);
      pthread_sigmask(SIG_SETMASK, &set, nullptr);
      { const platform::EndSignalsHeldBack hold; }
      sigset_t after;
      pthread_sigmask(SIG_SETMASK, nullptr, &after);
      for (const int signal : platform::EndSignals()) {
        const bool wasHeld = std::find(held.begin(), held.end(), signal) != held.end();
        EXPECT_EQ(sigismember(&after, signal) == 1, wasHeld) << "signal " << signal << " of " << held.size() << " held";
      }
    }).join();
  }
}

}  // namespace
