// extract-bench COMIC [RUNS]: every page of a cbz extracted unchanged to a folder as the extraction
// job does it (SaveCurrentPageToFolder, its progress window shown offscreen), in one run beside
//  - `unzip -o -j -q` and `bsdtar -xf` of the same archive, and
//  - the same job taking the pages from a filled worker folder, beside `cp` of that folder's files.
// Each is timed RUNS times (3), taken in turns so the machine's load falls on all alike, into an
// emptied folder on the same file system; the best times are printed with their ratios. With
// `over`, every page replaces the one a run before left under its name, in the job's folder and
// the peers' alike.
// Exits 1 when the job's folder does not hold unzip's files byte for byte, 2 for a wrong command line.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modExtractPages.h"
#include "containers/modExtractionWorker.h"
#include "containers/modMultiThreadingExtract.h"
#include "containers/modUnZIP.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/shell/FileSystem.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether each run writes over the files of the run before, or into an emptied folder.
bool over = false;

// The folder emptied (unless `over`), then the work timed.
template <class Work>
double Timed(const std::string& folder, Work work) {
  if (!over) modManageFiles::DeleteFolderTree(folder, true);
  fs::create_directories(folder);
  const auto start = Clock::now();
  work();
  return MsSince(start);
}

bool Run(const std::string& program, const std::vector<std::string>& arguments) {
  return platform::RunProcess({.program = program, .arguments = arguments}).Succeeded();
}

// The files of a folder tree, relative name and bytes, in name order.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string bytes;
    platform::ReadWholeFile(entry.path().string(), bytes, 1 << 30);
    files.emplace_back(entry.path().filename().string(), std::move(bytes));
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Best {
  double ms = 1e300;
  void Take(double run) { ms = std::min(ms, run); }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  over = argc == 4 && std::string(argv[3]) == "over";
  if (argc < 2 || argc > 4 || (argc == 4 && !over)) {
    std::fprintf(stderr, "usage: extract-bench COMIC [RUNS [over]]\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::string comic = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  for (int slot : {86, 230, 290, 306, 307, 308}) modMainStart::AppConfig.ChangeSetting(slot, "0");
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  tk::ListBox& pages = resources.ListFilesToLoad;
  std::string info, presentation;
  if (work.empty() || !modUnZIP::ListZipImages(comic, pages, false, false, false, info, presentation, false, -1) ||
      pages.ListCount() == 0) {
    std::fprintf(stderr, "no comic to extract\n");
    return 2;
  }
  pages.SetTag(comic);
  const auto count = static_cast<int16_t>(pages.ListCount());
  const std::string out = work + "out", ours = work + "ours", worker = work + "worker";
  modMainStart::ExtractOverwrite = true;
  modMainStart::ExtractImageFormat = 0;

  // The worker's folder, filled as the background worker fills it.
  platform::MakePrivateFolder(worker);
  modExtractionWorker::RunExtractionWorker({comic, worker + "/", 1}, [](int64_t) { return true; });
  std::vector<std::string> copyArguments;
  for (const auto& entry : fs::directory_iterator(worker)) {
    if (entry.path().filename() != "end") copyArguments.push_back(entry.path().string());
  }
  copyArguments.push_back(out);

  frmProgressExtract& progress = tk::FormOf<frmProgressExtract>();
  progress.Show();
  const auto job = [&](const std::string& preExtracted, const std::string& folder) {
    modMultiThreadingExtract::PreExtractFolder = preExtracted;
    modMainStart::ExtractDestFolder = folder;
    modExtractPages::SaveCurrentPageToFolder(pages, 1, count);
  };
  Best fromArchive, unzip, bsdtar, fromWorker, cp;
  bool same = true;
  if (over) {
    // The pages a run before would have left, for the first timed runs to replace.
    fs::create_directories(ours);
    job("", ours);
    Run("unzip", {"-o", "-j", "-q", comic, "-d", out});
  }
  for (int run = 0; run < runs; ++run) {
    fromArchive.Take(Timed(ours, [&] { job("", ours); }));
    unzip.Take(Timed(out, [&] { Run("unzip", {"-o", "-j", "-q", comic, "-d", out}); }));
    same = same && Contents(ours) == Contents(out);
    bsdtar.Take(Timed(out, [&] { Run("bsdtar", {"-xf", comic, "-C", out}); }));
    fromWorker.Take(Timed(ours, [&] { job(worker + "/", ours); }));
    cp.Take(Timed(out, [&] { Run("cp", copyArguments); }));
    same = same && Contents(ours) == Contents(out);
  }
  tk::DestroyAllForms();

  std::printf("%d pages, best of %d runs%s\n", count, runs, over ? ", each over the pages of the run before" : "");
  std::printf("from the archive: ours %.1f ms, unzip -o -j -q %.1f ms, bsdtar -xf %.1f ms; ours / unzip %.2f\n",
              fromArchive.ms, unzip.ms, bsdtar.ms, fromArchive.ms / unzip.ms);
  std::printf("from the worker's folder: ours %.1f ms, cp %.1f ms; ours / cp %.2f\n", fromWorker.ms, cp.ms,
              fromWorker.ms / cp.ms);
  modManageFiles::DeleteFolderTree(work, true);
  if (!same) std::fprintf(stderr, "the job's folder differs from the peer's\n");
  return same ? 0 : 1;
}
