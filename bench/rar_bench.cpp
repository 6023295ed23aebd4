// rar_bench [RUNS]: a hand-built 1,000-page stored RAR 5 and RAR 4 archive (200 KB pages) listed
// to the page list and pages 1, 500 and 1,000 extracted through ExtractRarFile, beside
// `bsdtar -tf` and `bsdtar -xOf ARCHIVE ENTRY`, `lsar -j` and `unar`, best wall time of RUNS runs
// (5 by default), and the helper's start alone (listing an empty archive).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RarFixture.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modUnRAR.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/Process.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ListBox.h"

namespace {

namespace fs = std::filesystem;

class Holder : public tk::Form {
 public:
  Holder() : Form("Holder") {}
  tk::ListBox pages{this, "pages"};
};

double BestMs(int runs, const std::function<bool()>& work) {
  double best = 1e18;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

bool Run(std::vector<std::string> command) {
  platform::ProcessRequest request;
  request.program = command.front();
  request.arguments.assign(command.begin() + 1, command.end());
  return platform::RunProcess(request).Succeeded();
}

std::string PageName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "p%05d.jpg", page);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::string work = modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMBENCH", true);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  Holder& holder = tk::FormOf<Holder>();
  std::printf("machine: %u cores, load average ", std::thread::hardware_concurrency());
  std::fflush(stdout);
  std::system("cut -d' ' -f1-3 /proc/loadavg");
  std::printf("1,000 stored pages of 200 KB; best of %d runs; milliseconds\n\n", runs);
  std::printf(
      "| archive | step | pelmorad | bsdtar | lsar -j / unar | pelmorad / bsdtar |\n|---|---|---|---|---|---|\n");
  for (const auto format : {rartest::RarFormat::Rar5, rartest::RarFormat::Rar4}) {
    const std::string tag = format == rartest::RarFormat::Rar5 ? "RAR 5" : "RAR 4";
    const std::string path = work + "comic.cbr";
    rartest::WriteRar(path, format, rartest::Pages(1000, 200 * 1024));
    std::string info, presentation;
    const double list = BestMs(runs, [&] {
      return modUnRAR::ListRarImages(path, holder.pages, false, true, true, info, presentation) &&
             holder.pages.ListCount() == 1000;
    });
    const double bsdList = BestMs(runs, [&] { return Run({"bsdtar", "-tf", path}); });
    const double lsarList = BestMs(runs, [&] { return Run({"lsar", "-j", path}); });
    std::printf("| %s | list | %.1f | %.1f | %.1f | %.2f |\n", tag.c_str(), list, bsdList, lsarList, list / bsdList);
    for (const int page : {1, 500, 1000}) {
      const std::string name = PageName(page);
      const std::string out = work + "out/";
      const double ours = BestMs(runs, [&] {
        fs::remove_all(out);
        return modUnRAR::ExtractRarFile(path, name, out, "page.jpg", true) && fs::exists(out + "page.jpg");
      });
      const double bsd = BestMs(runs, [&] { return Run({"bsdtar", "-xOf", path, name}); });
      const double unar = BestMs(runs, [&] {
        fs::remove_all(out);
        return Run({"unar", "-q", "-f", "-D", "-i", "-o", out, path, std::to_string(page - 1)});
      });
      std::printf("| %s | page %d | %.1f | %.1f | %.1f | %.2f |\n", tag.c_str(), page, ours, bsd, unar, ours / bsd);
    }
  }
  const std::string empty = work + "empty.cbr";
  rartest::WriteRar(empty, rartest::RarFormat::Rar5, {});
  std::string info, presentation;
  const double start = BestMs(
      runs, [&] { return modUnRAR::ListRarImages(empty, holder.pages, false, false, false, info, presentation); });
  std::printf("\nthe helper's start (listing an empty archive): %.1f ms\n", start);
  tk::DestroyAllForms();
  modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
