// rar_bench [RUNS]: a hand-built 1,000-page stored RAR 5 and RAR 4 archive (200 KB pages) listed
// to the page list and pages 1, 500 and 1,000 extracted through ExtractRarFile, beside
// `bsdtar -tf` and `bsdtar -xOf ARCHIVE ENTRY`, `lsar -j` and `unar`, best wall time of RUNS runs
// (5 by default), and the helper's start alone (listing an empty archive).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "RarFixture.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modUnRAR.h"
#include "core/modManageFiles.h"
#include "platform/toolkit/Forms.h"

namespace {

namespace fs = std::filesystem;
using benchruns::Best;
using benchruns::Run;
using benchruns::Times;

// The last cell divides our times by bsdtar's alone, so 0.50 means half of bsdtar's time. The
// other column holds lsar for the listing and unar for the pages, and enters no ratio.
void Row(const std::string& archive, const std::string& step, Times ours, Times bsdtar, Times other) {
  std::printf("| %s | %s | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | %.2f / %.2f |\n", archive.c_str(), step.c_str(),
              ours.wall, ours.cpu, bsdtar.wall, bsdtar.cpu, other.wall, other.cpu, ours.wall / bsdtar.wall,
              ours.cpu / bsdtar.cpu);
}

// Zero-padded to five digits, so page 500 is "p00500.jpg". Both ExtractRarFile and bsdtar find
// their entry by this name, so it has to match the names rartest::Pages writes.
std::string PageName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "p%05d.jpg", page);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [runs, work] = benchruns::StartRuns(argc, argv);
  benchruns::PageListHolder& holder = tk::FormOf<benchruns::PageListHolder>();
  benchruns::PrintMachine();
  std::printf("1,000 stored pages of 200 KB; best of %d runs; wall / processor milliseconds\n\n", runs);
  std::printf(
      "| archive | step | pelmorad | bsdtar | lsar -j / unar | pelmorad / bsdtar |\n|---|---|---|---|---|---|\n");
  for (const auto format : {rartest::RarFormat::Rar5, rartest::RarFormat::Rar4}) {
    const std::string tag = format == rartest::RarFormat::Rar5 ? "RAR 5" : "RAR 4";
    const std::string path = work + "comic.cbr";
    // Both formats use the same path, so the RAR 4 archive replaces the RAR 5 one once that one's
    // rows are printed.
    rartest::WriteRar(path, format, rartest::Pages(1000, 200 * 1024));
    std::string info, presentation;
    // The count is checked too, so a listing that succeeds with fewer than 1,000 pages does not
    // pass as a good round.
    const Times list = Best(runs, [&] {
      return modUnRAR::ListRarImages(path, holder.pages, false, true, true, info, presentation) &&
             holder.pages.ListCount() == 1000;
    });
    const Times bsdList = Best(runs, [&] { return Run({"bsdtar", "-tf", path}); });
    const Times lsarList = Best(runs, [&] { return Run({"lsar", "-j", path}); });
    Row(tag, "list", list, bsdList, lsarList);
    for (const int page : {1, 500, 1000}) {
      const std::string name = PageName(page);
      const std::string out = work + "out/";
      const Times ours = Best(runs, [&] {
        // Without this, a page left by the round before would satisfy the exists check. The
        // removal is part of the measured round, here and for unar.
        fs::remove_all(out);
        return modUnRAR::ExtractRarFile(path, name, out, "page.jpg", true) && fs::exists(out + "page.jpg");
      });
      // With -O bsdtar writes the page to its standard output, so this round creates no file,
      // unlike ours and unar's.
      const Times bsd = Best(runs, [&] { return Run({"bsdtar", "-xOf", path, name}); });
      const Times unar = Best(runs, [&] {
        fs::remove_all(out);
        // With -i unar picks entries by index from 0 instead of by name, so page 500 is asked for
        // as "499".
        return Run({"unar", "-q", "-f", "-D", "-i", "-o", out, path, std::to_string(page - 1)});
      });
      Row(tag, "page " + std::to_string(page), ours, bsd, unar);
    }
  }
  const std::string empty = work + "empty.cbr";
  rartest::WriteRar(empty, rartest::RarFormat::Rar5, {});
  std::string info, presentation;
  const Times start =
      Best(runs, [&] { return modUnRAR::ListRarImages(empty, holder.pages, false, false, false, info, presentation); });
  std::printf("\nthe helper's start (listing an empty archive): %.0f ms wall, %.0f ms processor\n", start.wall,
              start.cpu);
  tk::DestroyAllForms();
  modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
