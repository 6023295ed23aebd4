// The comic manager's disk search and list rebuild on a generated tree of 100,000 comics (every
// kind, small files with real signatures) and 100,000 other files in 5,000 folders, beside find:
// - BM_ManagerSearch/filter:0 and /filter:1: "Update" pressed in the real manager window (loaded,
//   not shown), unfiltered and with the search text "man": the walk, the signature test, the
//   quick ids, the rating look-ups, the sorted list and, unfiltered, the cache written;
// - BM_ManagerSearchShown/filter:0: the same with the window shown (offscreen), its list in Qt;
// - BM_FindHead: find TREE -type f ( -iname '*.cbr' -o ... -iname '*.cbt' ) feeding
//   xargs -0 head -qc 10 (every candidate opened once, as the signature test does);
// - BM_FindGrep: the same find piped to grep -ci man;
// - BM_WriteListfiles/order:N: the list rebuilt from the 100,000 results in each order;
// - BM_SortKeys/order:N: std::sort of the same texts with the sorted lists' comparison.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "containers/modManageCompressFiles.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/Folders.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ListItems.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;

constexpr int kSeries = 50, kFoldersPerSeries = 100, kComicsPerFolder = 20, kOthersPerFolder = 20;

std::string root, tree, stores;

// Five signatures, one per kind in the search's order.
const std::string kHeads[] = {std::string("Rar!\x1a\x07\x00", 7), std::string("PK\x03\x04", 4),
                              std::string("\x00\x00\x00\x00\x00\x00\x00**ACE**", 14),
                              std::string("7z\xbc\xaf\x27\x1c", 6), "ustar comic"};
const char* kKinds[] = {".cbr", ".cbz", ".cba", ".cb7", ".cbt"};
const char* kNames[] = {"Batman",   "Saga",    "Spider-Man", "Bone",  "Moon Knight",
                        "Superman", "Hellboy", "Sandman",    "Akira", "Watchmen"};

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The tree, a ratings store with every tenth comic rated, and the settings beside them.
void MakeTree() {
  root = platform::SystemTempFolder() + "comic-search-bench";
  tree = root + "/tree";
  stores = root + "/config";
  fs::remove_all(root);
  fs::create_directories(stores);
  std::vector<double> rated;
  int n = 0;
  for (int s = 0; s < kSeries; ++s) {
    for (int f = 0; f < kFoldersPerSeries; ++f) {
      const std::string folder = tree + "/series " + std::to_string(s) + "/vol " + std::to_string(f);
      fs::create_directories(folder);
      for (int c = 0; c < kComicsPerFolder; ++c, ++n) {
        const std::string path = folder + "/" + kNames[n % 10] + " " + std::to_string(n) + kKinds[c % 5];
        Write(path, kHeads[c % 5] + std::string(100 + n % 400, static_cast<char>('a' + n % 26)));
        if (n % 10 == 0) rated.push_back(modManageCompressFiles::GetFileQuickId(path).value_or(0));
      }
      for (int o = 0; o < kOthersPerFolder; ++o) {
        Write(folder + "/page " + std::to_string(o) + (o % 2 ? ".jpg" : ".txt"), std::string(50 + o, 'x'));
      }
    }
  }
  std::sort(rated.begin(), rated.end());
  std::string ratings = "0*0\r\n";
  for (size_t i = 0; i < rated.size(); ++i) {
    ratings += modManageCompressFiles::QuickIdText(rated[i]) + "*" + std::to_string(i % 8) + "\r\n";
  }
  Write(stores + "/managcbstate.pmr", ratings);
  // Warm the file-system cache once.
  std::system(("find '" + tree + "' -type f -print0 | xargs -0 cat > /dev/null").c_str());
}

frmSearchCb& Manager(bool shown) {
  frmSearchCb& window = tk::FormOf<frmSearchCb>();
  if (!window.IsLoaded()) tk::Load(window);
  if (shown && !window.Visible()) window.Show();
  if (!shown && window.Visible()) window.Hide();
  return window;
}

void Search(benchmark::State& state, bool shown) {
  frmSearchCb& window = Manager(shown);
  const bool filtered = state.range(0) == 1;
  window.chkFiltro.SetValue(filtered ? tk::vbChecked : tk::vbUnchecked);
  window.txtfiltro.SetText(filtered ? "man" : "");
  window.optNoGlobal.SetValue(true);
  window.txtPath.SetText(tree);
  for (auto _ : state) window.cmdSearch.SetValue(true);
  state.counters["results"] = static_cast<double>(cache::SearchResults.size());
}

void BM_ManagerSearch(benchmark::State& state) {
  Search(state, false);
}
BENCHMARK(BM_ManagerSearch)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManagerSearchShown(benchmark::State& state) {
  Search(state, true);
  Manager(false);
}
BENCHMARK(BM_ManagerSearchShown)
    ->ArgName("filter")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

std::string FindComics() {
  return "find '" + tree +
         "' -type f \\( -iname '*.cbr' -o -iname '*.cbz' -o -iname '*.cba' -o -iname '*.cb7' -o -iname '*.cbt' \\)";
}

void BM_FindHead(benchmark::State& state) {
  const std::string command = FindComics() + " -print0 | xargs -0 head -qc 10 > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_FindHead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindGrep(benchmark::State& state) {
  const std::string command = FindComics() + " | grep -ci man > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_FindGrep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The unfiltered results in memory, and the order chosen without a rebuild.
frmSearchCb& ManagerWithResults(int order) {
  frmSearchCb& window = Manager(false);
  if (cache::SearchResults.size() < static_cast<size_t>(kSeries * kFoldersPerSeries * kComicsPerFolder)) {
    window.chkFiltro.SetValue(tk::vbUnchecked);
    window.optNoGlobal.SetValue(true);
    window.txtPath.SetText(tree);
    window.cmdSearch.SetValue(true);
  }
  window.updating_combos = true;
  window.cmbOrdenar.SetListIndex(order);
  window.updating_combos = false;
  return window;
}

void BM_WriteListfiles(benchmark::State& state) {
  frmSearchCb& window = ManagerWithResults(static_cast<int>(state.range(0)));
  for (auto _ : state) window.WriteListfiles();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cache::SearchResults.size()));
}
BENCHMARK(BM_WriteListfiles)->ArgName("order")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortKeys(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  frmSearchCb& window = ManagerWithResults(order);
  std::vector<std::string> texts;
  for (const cache::SearchResultEntry& result : cache::SearchResults.Entries()) {
    texts.push_back(
        *manager::SortedItemText(order, result, false, window.rating_order_keys, window.started_first_keys));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> work = texts;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(),
              [](const std::string& a, const std::string& b) { return tk::CompareListText(a, b) < 0; });
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_SortKeys)->ArgName("order")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::fprintf(stderr, "comic_search: making the tree...\n");
  MakeTree();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  modMainStart::AppConfig.ConfigFile.b_SetPath(stores + "/pelmorad.cfg", false, true);
  tk::Load(tk::FormOf<frmResources>());
  benchmark::RunSpecifiedBenchmarks();
  tk::DestroyAllForms();
  benchmark::Shutdown();
  fs::remove_all(root);
  return 0;
}
