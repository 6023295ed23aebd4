// The thumbnail of a 24-megapixel JPEG (6000 x 4000, made at start) at 300 pixels through the
// shared thumbnail cache: made (the entry removed before every round) and read back, beside
// `vipsthumbnail --size 300` on the same file. The cache lives in a private folder of the run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchPages.h"
#include "PhotoPage.h"
#include "imaging/cThumbnailGenerator.h"
#include "platform/shell/Thumbnails.h"

extern char** environ;

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000, kSide = 300;

struct RunFolder {
  std::string path;
  ~RunFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

// The run's folder, outside the system temporary folder (whose files get no entries), holding the
// page and the cache.
const RunFolder& Folder() {
  static const RunFolder folder = [] {
    const char* home = std::getenv("HOME");
    RunFolder made{std::string(home != nullptr ? home : ".") + "/.pelmorad-thumbnail-bench-" +
                   std::to_string(getpid())};
    std::filesystem::create_directories(made.path);
    setenv("XDG_CACHE_HOME", (made.path + "/cache").c_str(), 1);
    const QImage page = benchpages::PhotoPage(kPageWidth, kPageHeight);
    page.save(QString::fromStdString(made.path + "/page.jpg"), "JPEG", 90);
    return made;
  }();
  return folder;
}

std::string PageFile() {
  return Folder().path + "/page.jpg";
}

bool Thumbnail() {
  imaging::cThumbnailGenerator generator;
  generator.FileName = PageFile();
  generator.DesiredWidth = generator.DesiredHeight = kSide;
  imaging::CMemDC out;
  return generator.GetThumbnail(out);
}

void BM_ThumbnailMiss(benchmark::State& state) {
  // A request at 300 makes the x-large (512) entry.
  const std::string entry = platform::ThumbnailCacheFolder() + "/x-large/" +
                            platform::ThumbnailHash(platform::ThumbnailUri(PageFile())) + ".png";
  benchpages::RunRounds(state, kPageWidth, kPageHeight, [&] {
    std::remove(entry.c_str());
    if (!Thumbnail()) state.SkipWithError("no thumbnail");
  });
}
BENCHMARK(BM_ThumbnailMiss)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailHit(benchmark::State& state) {
  if (!Thumbnail()) state.SkipWithError("no thumbnail");
  benchpages::RunRounds(state, kPageWidth, kPageHeight, [&] {
    if (!Thumbnail()) state.SkipWithError("no thumbnail");
  });
}
BENCHMARK(BM_ThumbnailHit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vipsthumbnail(benchmark::State& state) {
  const std::string page = PageFile();
  const std::string out = Folder().path + "/vips-%s.png";
  const char* argv[] = {"vipsthumbnail", "--size", "300", "-o", out.c_str(), page.c_str(), nullptr};
  benchpages::RunRounds(state, kPageWidth, kPageHeight, [&] {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("vipsthumbnail failed (libvips-tools installed?)");
  });
}
BENCHMARK(BM_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
