// The comic manager's preview of a 1,000-page cbz (stored 1200 x 1800 JPEG pages, shuffled, and a
// ComicInfo.xml), beside unzip:
// - BM_ManagerPreview: the comic's line selected in the real manager window (loaded, not shown)
//   until its cover is drawn, its info read afresh each time; the counters split the time into
//   the archive's part (listing, info and cover extraction: "archive_ms") and the rest (decoding,
//   the EXIF test, scaling and drawing: "picture_ms");
// - BM_UnzipListAndCover: `unzip -Z1` of the archive plus `unzip -p` of the cover entry, the
//   archive's part done by another program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "containers/ZipWriter.h"
#include "core/ConfigSlotNames.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "imaging/modXLibrary.h"
#include "language/CLanguage.h"
#include "manager/ComicPreview.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/Folders.h"
#include "platform/codecs/Encoders.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 1000, kWidth = 1200, kHeight = 1800;

std::string root, comic;

// A page of colour ramps, as a camera or scanner would not make it but a JPEG encoder works on.
std::string PageJpeg() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t r = x * 255 / kWidth, g = y * 255 / kHeight, b = (x + y) % 256;
      pixels[static_cast<size_t>(y) * kWidth + x] = r << 16 | g << 8 | b;
    }
  }
  std::string jpeg;
  codecs::Encode(tk::Bitmap32(kWidth, kHeight, std::move(pixels)), codecs::EncodeFormat::Jpeg, {}, jpeg);
  return jpeg;
}

void MakeComic() {
  root = platform::SystemTempFolder() + "manager-preview-bench";
  fs::remove_all(root);
  fs::create_directories(root + "/config");
  comic = root + "/comic.cbz";
  const std::string page = PageJpeg();
  std::vector<int> order(kPages);
  for (int i = 0; i < kPages; ++i) order[static_cast<size_t>(i)] = i + 1;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  containers::ZipWriter writer;
  writer.Open(comic);
  writer.AddBytes("<ComicInfo><Writer>Someone</Writer><Year>2001</Year><Genre>Bench</Genre></ComicInfo>",
                  "ComicInfo.xml", false);
  for (int i : order) writer.AddBytes(page, "page" + std::to_string(i) + ".jpg", false);
  writer.Finish();
  // Warm the file-system cache once.
  std::system(("cat '" + comic + "' > /dev/null").c_str());
}

// The program's readers, their time kept apart.
struct TimedArchives : manager::PreviewArchiveHooks {
  Clock::duration spent{};
  bool List(manager::PreviewKind kind, const std::string& path, tk::ListBox& list, bool wantInfo,
            std::string& infoEntry, int32_t listIndex) override {
    const auto start = Clock::now();
    const bool listed = PreviewArchiveHooks::List(kind, path, list, wantInfo, infoEntry, listIndex);
    spent += Clock::now() - start;
    return listed;
  }
  bool Extract(manager::PreviewKind kind, const std::string& path, const std::string& entry, const std::string& folder,
               const std::string& fileName) override {
    const auto start = Clock::now();
    const bool extracted = PreviewArchiveHooks::Extract(kind, path, entry, folder, fileName);
    spent += Clock::now() - start;
    return extracted;
  }
};

void BM_ManagerPreview(benchmark::State& state) {
  TimedArchives archives;
  manager::ScopedPreviewArchiveHooks useArchives(archives);
  modMainStart::AppConfig.Slot(cfg::kManagerDescriptionSlot) = "1";
  frmSearchCb& window = tk::FormOf<frmSearchCb>();
  tk::Load(window);
  cache::SearchResults.Clear();
  cache::SearchResultEntry result;
  result.FullPath = comic;
  result.FileName = "comic.cbz";
  cache::SearchResults.Append(result);
  window.WriteListfiles();
  Clock::duration total{};
  for (auto _ : state) {
    window.listVisible.SetListIndex(-1);
    window.last_selected_index = -1;
    cache::SearchResults.Entry(0).InfoLoaded = false;
    const auto start = Clock::now();
    window.listVisible.SetListIndex(0);
    total += Clock::now() - start;
    if (!window.ImagePreview.Visible()) state.SkipWithError("no cover drawn");
  }
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["archive_ms"] = ms(archives.spent);
  state.counters["picture_ms"] = ms(total - archives.spent);
  state.SetLabel(window.lblNumImagesInput.Caption() + ", " + window.lblAuthorInput.Caption());
  tk::Unload(window);
}
BENCHMARK(BM_ManagerPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipListAndCover(benchmark::State& state) {
  // The cover: the first page in case-blind alphabetical order.
  const std::string command = "unzip -Z1 '" + comic + "' > /dev/null && unzip -p '" + comic + "' page1.jpg > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_UnzipListAndCover)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::fprintf(stderr, "manager_preview: making the comic...\n");
  MakeComic();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  modMainStart::AppConfig.ConfigFile.b_SetPath(root + "/config/pelmorad.cfg", false, true);
  tk::Load(tk::FormOf<frmResources>());
  modXLibrary::StartGdiPlus();
  benchmark::RunSpecifiedBenchmarks();
  modXLibrary::StopGdiPlus();
  tk::DestroyAllForms();
  benchmark::Shutdown();
  fs::remove_all(root);
  return 0;
}
