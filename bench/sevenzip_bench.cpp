// sevenzip_bench [RUNS]: a 1,000-page cb7 (7zz's default compression) and cbt of JPEG pages made
// by ffmpeg (1000 x 1500, each frame its own noise, so no page repeats another) opened to the page
// list through List7ZipImages, and its run unpacking the whole archive as the viewer does waited for
// to its end; beside it
// `bsdtar -xf` and `7zz x` (the whole unpack) and `bsdtar -tf` and `7zz l` (the listing floor).
// Best wall and processor time of RUNS runs (5 by default). Every run unpacks into an empty folder,
// emptied before it outside the time: the viewer's work folder as when no 7z or tar comic was open
// (opening one after another also deletes the other's files, timed apart).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchRuns.h"
#include "app/modMainStartSteps.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modUn7Zip.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/Folders.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Forms.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Best;
using benchruns::Run;
using benchruns::Times;

constexpr int kPages = 1000;

bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

std::string Cell(Times times) {
  char cell[48];
  std::snprintf(cell, sizeof cell, "%.0f / %.0f", times.wall, times.cpu);
  return cell;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [runs, work] = benchruns::StartRuns(argc, argv);
  ZipMessages::UseProgramServices();
  app::FindOutsidePrograms(modMainStart::AppConfig, platform::ProgramFolder(), platform::FindProgramInPath);
  benchruns::PageListHolder& holder = tk::FormOf<benchruns::PageListHolder>();

  const std::string pages = work + "pages";
  fs::create_directories(pages);
  if (!Shell("ffmpeg -loglevel error -f lavfi -i 'testsrc=size=1000x1500:rate=25,noise=alls=12:allf=t' -frames:v " +
             std::to_string(kPages) + " -q:v 5 '" + pages + "/p%04d.jpg'") ||
      !Shell("cd '" + pages + "' && 7zz a -bd ../comic.cb7 . > /dev/null && tar -cf ../comic.cbt .")) {
    std::fprintf(stderr, "sevenzip_bench: ffmpeg, 7zz and tar make the archives\n");
    return 1;
  }
  fs::remove_all(pages);

  benchruns::PrintMachine();
  std::printf("%d JPEG pages; best of %d runs; wall / processor milliseconds\n\n", kPages, runs);
  std::printf(
      "| archive | size | pelmorad | bsdtar -xf | 7zz x | bsdtar -tf | 7zz l | pelmorad / bsdtar -xf | pelmorad, "
      "another open |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  const std::string out = work + "out";
  const auto emptyOut = [&] {
    fs::remove_all(out);
    fs::create_directories(out);
  };
  for (const char* kind : {"cb7", "cbt"}) {
    const std::string path = work + "comic." + kind;
    std::string info, presentation;
    const auto open = [&] {
      const bool listed = modUn7Zip::List7ZipImages(path, holder.pages, true, true, true, info, presentation) &&
                          holder.pages.ListCount() == kPages;
      while (modUn7Zip::PollRun()) usleep(1000);
      return listed;
    };
    const Times ours = Best(runs, open, [] { modManageFiles::DeleteFolderTree(modUn7Zip::Temp7ZipFolder, true); });
    // The same archive opened while it is open: its unpacked files are deleted first.
    const Times again = Best(runs, open);
    const Times bsdtar = Best(
        runs,
        [&] {
          return Run({"bsdtar", "-xf", path, "-C", out});
        },
        emptyOut);
    const Times sevenZip = Best(
        runs,
        [&] {
          return Run({"7zz", "x", "-y", "-bd", "-o" + out, path});
        },
        emptyOut);
    const Times bsdtarList = Best(runs, [&] { return Run({"bsdtar", "-tf", path}); });
    const Times sevenZipList = Best(runs, [&] { return Run({"7zz", "l", path}); });
    std::printf("| %s | %.0f MB | %s | %s | %s | %s | %s | %.2f / %.2f | %s |\n", kind, fs::file_size(path) / 1e6,
                Cell(ours).c_str(), Cell(bsdtar).c_str(), Cell(sevenZip).c_str(), Cell(bsdtarList).c_str(),
                Cell(sevenZipList).c_str(), ours.wall / bsdtar.wall, ours.cpu / bsdtar.cpu, Cell(again).c_str());
  }
  tk::DestroyAllForms();
  if (!modUn7Zip::Temp7ZipFolder.empty()) modManageFiles::DeleteFolderTree(modUn7Zip::Temp7ZipFolder, true);
  modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
