// Turning pages of a comic in the real main window (offscreen): 200 JPEG pages of 1988 x 3056 in a
// stored cbz (made at start with ffmpeg and zip, or given as the first argument), fit page in a
// 1920 x 1080 window, no transition.
// - BM_CachedTurn: ShowPage to a page the read-ahead has decoded, through to the repainted page;
//   the read-ahead of the next page finishes between turns, outside the time.
// - BM_QtScaledPeer: the same decoded page scaled smoothly by Qt to the same size and drawn into a
//   1920 x 1080 image.
// - BM_ReadThrough: every page from 1 to 200, one turn every 250 ms with the event loop running
//   between turns; the turn times of cached and uncached pages apart, and the peak resident
//   memory (VmHWM) of the read-through.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/qt/QtConvert.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/ComicWindow.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"

extern char** environ;

namespace {

constexpr int kPages = 200;
constexpr int kPageWidth = 1988, kPageHeight = 3056;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kTurnEveryMs = 250;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Run(std::vector<std::string> args, const std::string& folder) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Noisy test pictures, as scanned pages are, stored in the archive as comic tools keep JPEGs.
std::string MakeComic(const std::string& folder) {
  const std::string size = std::to_string(kPageWidth) + "x" + std::to_string(kPageHeight);
  if (!Run({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
            "testsrc2=size=" + size + ":rate=1,noise=alls=12:allf=t", "-frames:v", std::to_string(kPages), "-q:v", "3",
            "page%03d.jpg"},
           folder) ||
      !Run({"sh", "-c", "zip -q -0 comic.cbz page*.jpg && rm page*.jpg"}, folder))
    return "";
  return folder + "/comic.cbz";
}

// The peak resident memory in MB since the last reset.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Viewer {
  frmMain* main = nullptr;
  QWidget* page = nullptr;  // ImageVisible's widget
};

Viewer& TheViewer() {
  static Viewer viewer;
  return viewer;
}

// Lets the read-ahead finish: its decodes and their installation on this thread.
void SettleReadAhead() {
  tk::DoEvents();
  while (viewer::ReadAheadUnderWay() > 0) tk::WaitForEvents(2);
}

// A new list: empty slots, nothing on screen, page `page` first.
void StartList(int16_t page) {
  viewer::ResetPictureCaches();
  viewer::CancelReadAhead();
  modMainStart::CurrentPage = {-1, -1};
  viewer::ShowPage(page, {.a_bNoLookBehind = true});
  SettleReadAhead();
}

// One turn, from ShowPage to the repainted page, in milliseconds.
double Turn(int16_t page) {
  const Clock::time_point start = Clock::now();
  viewer::ShowPage(page);
  if (QWidget* widget = TheViewer().page) widget->repaint();
  return MsSince(start);
}

bool IsCached(int16_t page) {
  return std::any_of(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                     [page](const PictureCache& slot) { return slot.mPagNumber == page; });
}

void BM_CachedTurn(benchmark::State& state) {
  StartList(1);
  int16_t page = 1;
  for (auto _ : state) {
    page = static_cast<int16_t>(page % kPages + 1);
    const bool cached = IsCached(page);
    state.SetIterationTime(Turn(page) / 1000);
    if (!cached) state.SkipWithError("a turn found its page not cached");
    SettleReadAhead();
  }
}
BENCHMARK(BM_CachedTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_QtScaledPeer(benchmark::State& state) {
  const int width = kPageWidth * kScreenHeight / kPageHeight;
  StartList(1);
  const auto shown = std::find_if(viewer::PageCacheSlots.begin(), viewer::PageCacheSlots.end(),
                                  [](const PictureCache& slot) { return slot.mPagNumber == 1; });
  const tk::PictureRef decoded = shown != viewer::PageCacheSlots.end() ? shown->mPictureData->Picture() : nullptr;
  if (!decoded) {
    state.SkipWithError("page 1 was not decoded");
    return;
  }
  const QImage page = tk::qt::ToQImage(*decoded);
  QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.fillRect(screen.rect(), Qt::black);
    painter.drawImage((kScreenWidth - width) / 2, 0,
                      page.scaled(width, kScreenHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_QtScaledPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadThrough(benchmark::State& state) {
  std::vector<double> cached, uncached;
  double peak = 0;
  for (auto _ : state) {
    ResetPeakResident();
    StartList(1);
    for (int16_t page = 2; page <= kPages; ++page) {
      const bool wasCached = IsCached(page);
      (wasCached ? cached : uncached).push_back(Turn(page));
      const Clock::time_point start = Clock::now();
      for (double left = kTurnEveryMs; left > 0; left = kTurnEveryMs - MsSince(start))
        tk::WaitForEvents(static_cast<int64_t>(left) + 1);
    }
    peak = PeakResidentMb();
  }
  auto median = [](std::vector<double> times) {
    if (times.empty()) return 0.0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  auto most = [](const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
  };
  state.counters["peak_MB"] = peak;
  state.counters["cached"] = static_cast<double>(cached.size());
  state.counters["cached_median_ms"] = median(cached);
  state.counters["cached_max_ms"] = most(cached);
  state.counters["uncached"] = static_cast<double>(uncached.size());
  state.counters["uncached_median_ms"] = median(uncached);
  state.counters["uncached_max_ms"] = most(uncached);
}
BENCHMARK(BM_ReadThrough)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

bool OpenViewer(const std::string& comic) {
  frmMain* main = pmtest::OpenComicWindow(comic, kScreenWidth, kScreenHeight);
  if (main == nullptr || modMainStart::FileList().ListCount() != kPages) return false;
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(main->ImageVisible.GetPeer());
  TheViewer() = {main, peer != nullptr ? peer->Widget() : nullptr};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  const std::string comic = argc > 1 ? std::string(argv[1]) : MakeComic(work);
  int code = 1;
  if (comic.empty() || !OpenViewer(comic)) {
    std::fprintf(stderr, "page_turn_bench: no comic of %d pages to read (ffmpeg and zip make one)\n", kPages);
  } else {
    benchmark::RunSpecifiedBenchmarks();
    code = 0;
  }
  pmtest::CloseComicWindow();
  benchmark::Shutdown();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return code;
}
