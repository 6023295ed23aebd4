// rar_bench [RUNS]: a hand-built 1,000-page stored RAR 5 and RAR 4 archive (200 KB pages) listed
// to the page list and pages 1, 500 and 1,000 extracted through ExtractRarFile, beside
// `bsdtar -tf` and `bsdtar -xOf ARCHIVE ENTRY`, `lsar -j` and `unar`, best wall time of RUNS runs
// (5 by default), and the helper's start alone (listing an empty archive).
#include <sys/resource.h>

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

// The processor time of this process and its finished children, in milliseconds.
double ProcessorMs() {
  double total = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  }
  return total;
}

// The best wall and the best processor time of RUNS runs.
struct Times {
  double wall = 1e18;
  double cpu = 1e18;
};

Times Best(int runs, const std::function<bool()>& work) {
  Times best;
  for (int i = 0; i < runs; ++i) {
    const double cpuStart = ProcessorMs();
    const auto start = std::chrono::steady_clock::now();
    if (!work()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best.wall = std::min(best.wall, took.count());
    best.cpu = std::min(best.cpu, ProcessorMs() - cpuStart);
  }
  return best;
}

void Row(const std::string& archive, const std::string& step, Times ours, Times bsdtar, Times other) {
  std::printf("| %s | %s | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | %.2f / %.2f |\n", archive.c_str(), step.c_str(),
              ours.wall, ours.cpu, bsdtar.wall, bsdtar.cpu, other.wall, other.cpu, ours.wall / bsdtar.wall,
              ours.cpu / bsdtar.cpu);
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
  std::printf("1,000 stored pages of 200 KB; best of %d runs; wall / processor milliseconds\n\n", runs);
  std::printf(
      "| archive | step | pelmorad | bsdtar | lsar -j / unar | pelmorad / bsdtar |\n|---|---|---|---|---|---|\n");
  for (const auto format : {rartest::RarFormat::Rar5, rartest::RarFormat::Rar4}) {
    const std::string tag = format == rartest::RarFormat::Rar5 ? "RAR 5" : "RAR 4";
    const std::string path = work + "comic.cbr";
    rartest::WriteRar(path, format, rartest::Pages(1000, 200 * 1024));
    std::string info, presentation;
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
        fs::remove_all(out);
        return modUnRAR::ExtractRarFile(path, name, out, "page.jpg", true) && fs::exists(out + "page.jpg");
      });
      const Times bsd = Best(runs, [&] { return Run({"bsdtar", "-xOf", path, name}); });
      const Times unar = Best(runs, [&] {
        fs::remove_all(out);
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
