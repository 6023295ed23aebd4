// worker-bench COMIC PELMORAD [RUNS]: the background worker on a cbz of JPEG pages, in one run.
//  - The worker's job (listing and extracting every page into a work folder, without its designed
//    start delay and pauses) beside `unzip -o` of the same archive: best of RUNS (3) wall times.
//  - The first page found and decoded as the viewer does it, without a worker and with one started
//    for the list just before (PELMORAD as the worker): best of RUNS.
//  - Pages 1 to 20 found and decoded one after the other, 0.5 s of reading between them (not
//    counted), without and with a worker: the viewer's time and how many pages the worker had ready.
// Exits 1 when a page could not be found or decoded, 2 for a wrong command line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "containers/modExtractionWorker.h"
#include "containers/modMultiThreadingExtract.h"
#include "containers/modUnZIP.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/Process.h"
#include "platform/shell/FileSystem.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/ListBox.h"

namespace {

namespace fs = std::filesystem;
namespace extract = modMultiThreadingExtract;

constexpr int kReadPages = 20;
constexpr auto kReadingTime = std::chrono::milliseconds(500);

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class Work>
double BestMs(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, MsSince(start));
  }
  return best;
}

uint64_t BytesIn(const std::string& folder) {
  uint64_t bytes = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().filename() != "end") bytes += entry.file_size();
  }
  return bytes;
}

// A page as the viewer takes it: the worker's file or its own extraction, then decoded.
bool ShowPage(const std::string& comic, const std::string& name) {
  const modVisualFunctions::PageFile file =
      modVisualFunctions::FindPageFile(name, comic, modVisualFunctions::ForOpenDocument({}).document, false);
  if (!file.found) return false;
  const modVisualFunctions::DecodedFile decoded =
      modVisualFunctions::DecodePageFile(file, "jpg", 0, modXLibrary::GdiPlusStarted == 1, imaging::CurrentDecoders());
  return decoded.code == modVisualFunctions::kDecoded;
}

struct Reading {
  double viewerMs = 0;
  int fromWorker = 0;
  bool ok = true;
};

Reading ReadPages(const std::string& comic, const std::vector<std::string>& pages, bool withWorker) {
  Reading reading;
  extract::PreExtractFolder.clear();
  auto start = Clock::now();
  if (withWorker) extract::StartBackgroundExtraction(1, comic);
  for (int page = 0; page < kReadPages; ++page) {
    std::string path;
    if (extract::GetPreExtractedFile(pages[static_cast<size_t>(page)], path)) ++reading.fromWorker;
    reading.ok = ShowPage(comic, pages[static_cast<size_t>(page)]) && reading.ok;
    reading.viewerMs += MsSince(start);
    // The event loop turns while the page is read.
    tk::DoEvents();
    std::this_thread::sleep_for(kReadingTime);
    start = Clock::now();
  }
  extract::EndBackgroundExtraction();
  extract::PreExtractFolder.clear();
  return reading;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: worker-bench COMIC PELMORAD [RUNS]\n");
    return 2;
  }
  const std::string comic = fs::absolute(argv[1]).string();
  extract::WorkerProgram = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  modXLibrary::StartGdiPlus();
  tk::ListBox list{nullptr, "pages"};
  std::string info, presentation;
  if (work.empty() || !modUnZIP::ListZipImages(comic, list, false, false, false, info, presentation, false, -1) ||
      list.ListCount() < kReadPages) {
    std::fprintf(stderr, "no comic of at least %d pages\n", kReadPages);
    return 2;
  }
  std::vector<std::string> pages;
  for (int i = 0; i < list.ListCount(); ++i) pages.push_back(list.List(i));

  const std::string target = work + "out";
  uint64_t bytes = 0;
  const double workerMs = BestMs(runs, [&] {
    modManageFiles::DeleteFolderTree(target, true);
    platform::MakePrivateFolder(target);
    modExtractionWorker::RunExtractionWorker({comic, target + "/", 1}, [](int64_t) { return true; });
    bytes = BytesIn(target);
  });
  const double unzipMs = BestMs(runs, [&] {
    modManageFiles::DeleteFolderTree(target, true);
    platform::RunProcess({.program = "unzip", .arguments = {"-o", "-qq", comic, "-d", target}});
  });
  const uint64_t unzipBytes = BytesIn(target);
  modManageFiles::DeleteFolderTree(target, true);
  modMainStart::ArchiveKind = 1;

  // Taken in turns, so the machine's load falls on both alike. The worker's process starts once
  // the page is shown and the event loop turns; it is ended before the next opening, as a reader
  // stays on a comic longer than its start takes.
  bool ok = true;
  double firstAlone = 1e300, firstWithWorker = 1e300, startMs = 1e300;
  for (int run = 0; run < runs; ++run) {
    firstAlone = std::min(firstAlone, BestMs(1, [&] { ok = ShowPage(comic, pages.front()) && ok; }));
    firstWithWorker = std::min(firstWithWorker, BestMs(1, [&] {
                                 extract::StartBackgroundExtraction(1, comic);
                                 ok = ShowPage(comic, pages.front()) && ok;
                               }));
    startMs = std::min(startMs, BestMs(1, [] { tk::DoEvents(); }));
    extract::EndBackgroundExtraction();
    extract::PreExtractFolder.clear();
  }
  const Reading alone = ReadPages(comic, pages, false);
  const Reading withWorker = ReadPages(comic, pages, true);
  ok = ok && alone.ok && withWorker.ok;

  const auto mbPerSecond = [](uint64_t count, double ms) { return static_cast<double>(count) / 1e6 / (ms / 1000); };
  std::printf("archive: %zu pages, %llu bytes unpacked (unzip: %llu); best of %d runs\n", pages.size(),
              static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(unzipBytes), runs);
  std::printf("extraction: worker job %.1f ms (%.0f MB/s), unzip -o %.1f ms (%.0f MB/s), worker / unzip speed %.2f\n",
              workerMs, mbPerSecond(bytes, workerMs), unzipMs, mbPerSecond(unzipBytes, unzipMs), unzipMs / workerMs);
  std::printf("first page: without a worker %.1f ms, with a worker started %.1f ms (its process then %.1f ms)\n",
              firstAlone, firstWithWorker, startMs);
  std::printf("pages 1-%d: without a worker %.1f ms, with a worker %.1f ms (%d of %d from the worker)\n", kReadPages,
              alone.viewerMs, withWorker.viewerMs, withWorker.fromWorker, kReadPages);
  modXLibrary::StopGdiPlus();
  modManageFiles::DeleteFolderTree(work, true);
  if (!ok) std::fprintf(stderr, "a page was not found or not decoded\n");
  return ok ? 0 : 1;
}
