// A page from file to the screen: an uncached 24-megapixel JPEG (6000 x 4000, made at start) loaded
// into a cache slot by LoadPageImage and fitted into a 1920 x 1080 surface with HALFTONE, beside
// djpeg decoding the same file (to /dev/null) plus Qt's smooth scaling of the decoded picture to
// the same size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPages.h"
#include "PhotoPage.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/Files.h"
#include "platform/codecs/Codecs.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

extern char** environ;

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
// The page fitted to the screen's height, its ratio kept, centred.
constexpr int kFitWidth = kPageWidth * kScreenHeight / kPageHeight, kFitLeft = (kScreenWidth - kFitWidth) / 2;

// A photograph-like page: smooth colour fields with fine grain, at JPEG quality 90 (4:2:0). The
// file is removed at the end.
struct PageFileOnDisk {
  std::string path;
  ~PageFileOnDisk() { std::remove(path.c_str()); }
};

const std::string& PageFile() {
  static const PageFileOnDisk file = [] {
    const char* temp = std::getenv("TMPDIR");
    PageFileOnDisk made{std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/pelmorad-pageload-" +
                        std::to_string(getpid()) + ".jpg"};
    const QImage page = benchpages::PhotoPage(kPageWidth, kPageHeight);
    page.save(QString::fromStdString(made.path), "JPEG", 90);
    return made;
  }();
  return file.path;
}

template <class Round>
void RunRounds(benchmark::State& state, Round round) {
  benchpages::RunRounds(state, kPageWidth, kPageHeight, round);
}

void BM_LoadPageToScreen(benchmark::State& state) {
  modXLibrary::StartGdiPlus();
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  frmResources& resources = tk::FormOf<frmResources>();
  resources.pctCache.Load(1);
  tk::PictureBox& slot = resources.pctCache[1];
  tk::Bitmap32 screen;
  screen.Allocate(kScreenWidth, kScreenHeight);
  const std::string& file = PageFile();
  RunRounds(state, [&] {
    slot.SetPicture(nullptr);  // no cache: every round decodes the file afresh
    modVisualFunctions::LoadPageImage(slot, file, "",
                                      modVisualFunctions::ForOpenDocument({.showErrors = true, .applyFilters = true}));
    const tk::Bitmap32& page = *slot.Picture();
    gdi::FillRect(screen, 0, 0, kScreenWidth, kScreenHeight, 0);
    gdi::StretchBltRetrying(screen, kFitLeft, 0, kFitWidth, kScreenHeight, page, 0, 0, page.Width(), page.Height(),
                            gdi::HALFTONE);
    benchmark::DoNotOptimize(screen.Data());
  });
  slot.SetPicture(nullptr);
}
BENCHMARK(BM_LoadPageToScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The codecs layer alone: the file's bytes to a surface.
void BM_DecodeJpeg(benchmark::State& state) {
  std::string bytes;
  platform::ReadWholeFile(PageFile(), bytes, codecs::kMaxFileBytes);
  RunRounds(state, [&] {
    codecs::DecodedImage image = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
    benchmark::DoNotOptimize(image.picture.Data());
  });
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

bool RunDjpeg(const std::string& file) {
  const char* argv[] = {"djpeg", "-outfile", "/dev/null", file.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// djpeg's decode (a process per round), then Qt's smooth scaling of the decoded picture.
void BM_DjpegThenQtSmoothScale(benchmark::State& state) {
  const std::string& file = PageFile();
  QImageReader::setAllocationLimit(1024);
  const QImage decoded(QString::fromStdString(file));
  RunRounds(state, [&] {
    if (!RunDjpeg(file)) state.SkipWithError("djpeg failed (libjpeg-turbo-progs installed?)");
    QImage screen = decoded.scaled(kFitWidth, kScreenHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(screen.constBits());
  });
}
BENCHMARK(BM_DjpegThenQtSmoothScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Djpeg(benchmark::State& state) {
  const std::string& file = PageFile();
  RunRounds(state, [&] {
    if (!RunDjpeg(file)) state.SkipWithError("djpeg failed (libjpeg-turbo-progs installed?)");
  });
}
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
