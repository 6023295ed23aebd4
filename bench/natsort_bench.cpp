// Page order and folder listing: SortListNatural on 9,999 names as comic archives and scan
// folders name their pages, and a recursive listing of a 10,000-file tree, beside
// `find | sort -V` on the same tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modMainStartFolders.h"
#include "ui/modMainStartPages.h"

namespace {

namespace fs = std::filesystem;

// Names as archives hold them: series folders with volumes and chapters, unpadded and padded
// numbers, mixed case, blanks and the odd "._" companion.
std::vector<std::string> RealisticNames(int count) {
  const char* series[] = {"Blue Harbor", "the_long_road", "Moonlit Tales (2019)", "ZERO HOUR"};
  std::vector<std::string> names;
  for (int i = 0; static_cast<int>(names.size()) < count; ++i) {
    const std::string folder = std::string(series[i % 4]) + "/Vol " + std::to_string(i / 600 + 1) + "/Chapter " +
                               std::to_string((i / 40) % 15 + 1) + "/";
    const int page = i % 40;
    names.push_back(folder + (i % 3 == 0 ? "Page_" : "page ") + (page < 10 ? "0" : "") + std::to_string(page) +
                    (i % 7 == 0 ? ".JPG" : ".jpg"));
    if (i % 97 == 0 && static_cast<int>(names.size()) < count)
      names.push_back(folder + "._page " + std::to_string(page));
  }
  return names;
}

std::string treeRoot;

// 10 volumes x 10 chapters x 100 pages, made once per run.
const std::string& Tree() {
  if (!treeRoot.empty()) return treeRoot;
  treeRoot = platform::SystemTempFolder() + "natsort-bench-tree";
  fs::remove_all(treeRoot);
  for (int v = 1; v <= 10; ++v) {
    for (int c = 1; c <= 10; ++c) {
      const std::string chapter = treeRoot + "/vol" + std::to_string(v) + "/ch" + std::to_string(c);
      fs::create_directories(chapter);
      for (int p = 1; p <= 100; ++p) std::ofstream(chapter + "/p" + std::to_string(p) + ".jpg");
    }
  }
  return treeRoot;
}

void BM_SortListNatural(benchmark::State& state) {
  frmResources& r = tk::FormOf<frmResources>();
  r.ListInputAux.Clear();
  for (const std::string& name : RealisticNames(9999)) r.ListInputAux.AddItem(name, -1);
  for (auto _ : state) ui::SortListNatural(r.ListInputAux, r.ListAuxOrdenada, r.ListFilesToLoad);
  state.SetItemsProcessed(state.iterations() * r.ListInputAux.ListCount());
}
BENCHMARK(BM_SortListNatural)->Unit(benchmark::kMillisecond);

// The same order without the lists, to see what filling them costs.
void BM_NaturalOrder(benchmark::State& state) {
  const std::vector<std::string> names = RealisticNames(9999);
  std::vector<std::string> work;
  for (auto _ : state) benchmark::DoNotOptimize(ui::NaturalOrder(names, work));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_NaturalOrder)->Unit(benchmark::kMillisecond);

// The recursive listing alone (sort:0), and followed by the natural sort (sort:1): what opening
// the folder costs before its first page is shown.
void BM_LoadFolderFiles(benchmark::State& state) {
  frmResources& r = tk::FormOf<frmResources>();
  const std::string& root = Tree();
  const bool sort = state.range(0) == 1;
  for (auto _ : state) {
    r.ListInputAux.Clear();
    ui::LoadFolderFiles(root, true);
    if (sort) ui::SortListNatural(r.ListInputAux, r.ListAuxOrdenada, r.ListFilesToLoad);
  }
  state.SetItemsProcessed(state.iterations() * r.ListInputAux.ListCount());
}
BENCHMARK(BM_LoadFolderFiles)->ArgName("sort")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: `find ROOT -type f | sort -V`, output read to the end.
void BM_FindSortV(benchmark::State& state) {
  const std::string command = "find '" + Tree() + "' -type f | sort -V";
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      state.SkipWithError("popen failed");
      break;
    }
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) ++lines;
    pclose(pipe);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FindSortV)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  std::error_code ignored;
  if (!treeRoot.empty()) fs::remove_all(treeRoot, ignored);
  return 0;
}
