// One screen of the page thumbnails (20 cells) in the real window, offscreen, over a main window of
// 1000 x 600 pixels (argument 0: the window keeps its designed cells, 140 pixels) or filling a
// 1920 x 1080 screen (argument 1: the cells grow to 283 pixels): from a folder of 20 JPEG pages of 3000 x 4500 with a
// cold thumbnail cache (emptied before every round) and a warm one, and from a cbz of the same pages (each page
// extracted by the viewer itself: no background worker), beside `vipsthumbnail --size N` over the same 20 files, N
// being the pixels the window asks of its loader. Pages and cache live in a private folder under HOME: the desktop's
// cache keeps no entries for files in the system temporary folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchDialogs.h"
#include "BenchPages.h"
#include "PhotoPage.h"
#include "app/modMainStartOpen.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/Process.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "slideshow/frmPreview.h"
#include "support/ComicWindow.h"

extern char** environ;

namespace {

constexpr int kPages = 20, kPageWidth = 3000, kPageHeight = 4500;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

struct RunFolder {
  std::string path;
  std::vector<std::string> pages;
  ~RunFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::string Cache() const { return path + "/cache"; }
  std::string Comic() const { return path + "/pages.cbz"; }
};

// The pages (each a little different, so that none is a copy of another), their cbz (stored, as
// comics of JPEG pages are) and the thumbnail cache's folder.
const RunFolder& Folder() {
  static const RunFolder folder = [] {
    const char* home = std::getenv("HOME");
    RunFolder made{std::string(home != nullptr ? home : ".") + "/.pelmorad-preview-bench-" + std::to_string(getpid()),
                   {}};
    std::filesystem::create_directories(made.path + "/pages");
    setenv("XDG_CACHE_HOME", made.Cache().c_str(), 1);
    QImage page = benchpages::PhotoPage(kPageWidth, kPageHeight);
    platform::ProcessRequest zip;
    zip.program = "zip";
    zip.arguments = {"-q", "-0", "-j", made.Comic()};
    for (int i = 1; i <= kPages; ++i) {
      page.setPixel(i, i, 0xFFFFFFFF);
      char name[32];
      std::snprintf(name, sizeof name, "/pages/page%02d.jpg", i);
      made.pages.push_back(made.path + name);
      page.save(QString::fromStdString(made.pages.back()), "JPEG", 90);
      zip.arguments.push_back(made.pages.back());
    }
    if (!platform::RunProcess(zip).Succeeded()) std::fprintf(stderr, "preview_bench: zip failed\n");
    return made;
  }();
  return folder;
}

// The program's page loader, counting the pages found and keeping the size the window asks for.
class CountingLoader : public imaging::ImagingHooks {
 public:
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& container,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    lastRequest = options.thumbnailSize;
    modVisualFunctions::PageLoadResult loaded = ImagingHooks::LoadPageImage(target, pageName, container, options);
    found_ += loaded.found ? 1 : 0;
    return loaded;
  }
  int TakeFound() { return std::exchange(found_, 0); }
  int32_t lastRequest = 0;

 private:
  int found_ = 0;
};

CountingLoader& Loader() {
  static CountingLoader loader;
  return loader;
}

frmMain*& Main() {
  static frmMain* main = nullptr;
  return main;
}

// The pixels the window asked for, by the benchmarks' argument.
std::map<int64_t, int32_t>& RequestedPixels() {
  static std::map<int64_t, int32_t> pixels;
  return pixels;
}

void OpenDocument(const std::string& path, int64_t mainWindow) {
  frmMain& main = *Main();
  main.SetWindowState(tk::vbNormal);
  if (mainWindow == 0)
    main.Move(0, 0, 1000 * 15, 600 * 15);
  else
    main.Move(0, 0, kScreenWidth * 15, kScreenHeight * 15);
  app::OpenPath(path, false, true, modMainStart::kLastPath, 1, false);
  modMainStart::CurrentPage = {1, -1};
}

// The window loads its first screen when it is first activated; nobody keeps it open afterwards.
// Milliseconds of wall time.
double OneScreen(benchmark::State& state) {
  Loader().TakeFound();
  const auto start = std::chrono::steady_clock::now();
  tk::FormOf<frmPreview>().Show(tk::vbModal, Main());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (Loader().TakeFound() != kPages) state.SkipWithError("the screen did not load 20 pages");
  return took.count();
}

template <class Prepare>
void Screens(benchmark::State& state, const std::string& document, Prepare prepare) {
  OpenDocument(document, state.range(0));
  if (modMainStart::FileList().ListCount() != kPages) state.SkipWithError("the document did not open");
  const double cpuStart = benchpages::ProcessorSeconds();
  for (auto _ : state) {
    prepare();
    state.SetIterationTime(OneScreen(state));
  }
  state.counters["cpu_ms"] =
      (benchpages::ProcessorSeconds() - cpuStart) * 1000 / std::max<int64_t>(1, state.iterations());
  state.counters["pixels"] = RequestedPixels()[state.range(0)] = Loader().lastRequest;
}

void BM_FolderColdCache(benchmark::State& state) {
  Screens(state, Folder().path + "/pages", [] {
    std::error_code error;
    std::filesystem::remove_all(Folder().Cache(), error);
  });
}
BENCHMARK(BM_FolderColdCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FolderWarmCache(benchmark::State& state) {
  Screens(state, Folder().path + "/pages", [] {});
}
BENCHMARK(BM_FolderWarmCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Cbz(benchmark::State& state) {
  Screens(state, Folder().Comic(), [] {});
}
BENCHMARK(BM_Cbz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// One process over the 20 files, its start included, at the pixels the window asked for.
void BM_Vipsthumbnail(benchmark::State& state) {
  const int32_t pixels = RequestedPixels()[state.range(0)];
  if (pixels <= 0) state.SkipWithError("no screen was loaded at this size");
  const std::string size = std::to_string(pixels);
  const std::string out = Folder().path + "/vips-%s.jpg";
  std::vector<const char*> argv = {"vipsthumbnail", "--size", size.c_str(), "-o", out.c_str()};
  for (const std::string& page : Folder().pages) argv.push_back(page.c_str());
  argv.push_back(nullptr);
  const double cpuStart = benchpages::ProcessorSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("vipsthumbnail failed (libvips-tools installed?)");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms"] =
      (benchpages::ProcessorSeconds() - cpuStart) * 1000 / std::max<int64_t>(1, state.iterations());
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_Vipsthumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The offscreen display's screen is 800 x 600; the window grows as on a 1920 x 1080 one.
  tk::FixedScreen screen({{0, 0, kScreenWidth, kScreenHeight, true}});
  tk::SetScreenService(&screen);
  benchmark::Initialize(&argc, argv);
  Folder();
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  // The viewer extracts every page of the cbz itself: the worker started for it ends at once.
  modMultiThreadingExtract::WorkerProgram = "/bin/true";
  Main() = pmtest::OpenComicWindow(Folder().path + "/pages", kScreenWidth, kScreenHeight);
  core::HookSlot<imaging::ImagingHooks>::Install(&Loader());
  benchdialogs::NobodyThere nobody;
  tk::SetModalHost(&nobody);
  int code = 1;
  if (Main() == nullptr) {
    std::fprintf(stderr, "preview_bench: the pages did not open\n");
  } else {
    benchmark::RunSpecifiedBenchmarks();
    code = 0;
  }
  tk::SetModalHost(nullptr);
  pmtest::CloseComicWindow();
  tk::SetScreenService(nullptr);
  benchmark::Shutdown();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return code;
}
