// ascii_view: the ASCII-art view of a 1000 x 1500 page as the page loader asks for it (RenderASCII:
// the sampling stretch, the library's choice, the characters drawn on the page and both texts), the
// library calibrated and warm, at 6 and 16 points in each look, beside chafa printing the same grid
// as ASCII text from the same picture, a process per round (its start and the PNG's decoding
// included; BM_ChafaStart is that floor alone, on a one-pixel picture).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <string>

#include "PhotoPage.h"
#include "imaging/ASCIIArtRules.h"
#include "imaging/modConvertToASCII.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"

extern char** environ;

namespace {

constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 1500;
constexpr int kLooks[] = {0, 1, 2};  // black on white, colours, green on black
const char* const kLookNames[] = {"black on white", "colours", "green on black"};

struct Files {
  std::string page, pixel;
};

// The page as a PNG for chafa, and a one-pixel picture for chafa's floor.
const Files& PageFiles() {
  static const Files files = [] {
    Files f;
    const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    f.page = folder + "/ascii_view_page.png";
    f.pixel = folder + "/ascii_view_pixel.png";
    benchpages::PhotoPage(kPageWidth, kPageHeight).save(QString::fromStdString(f.page));
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    pixel.save(QString::fromStdString(f.pixel));
    return f;
  }();
  return files;
}

// The grid RenderASCII draws at a font size, by the same measure and rule.
imaging::AsciiGrid GridAt(int fontSize) {
  tk::FontSpec font;
  font.Name = "courier new";
  font.Size = fontSize;
  const tk::TextExtent cell = tk::MeasureText(font, "A", 96);
  return *imaging::AsciiGridFor(kPageWidth, kPageHeight, 1920, 1080, static_cast<int32_t>(std::lround(cell.width)),
                                static_cast<int32_t>(std::lround(cell.height)));
}

void BM_RenderASCII(benchmark::State& state) {
  const int fontSize = static_cast<int>(state.range(0));
  const int look = static_cast<int>(state.range(1));
  frmResources& resources = tk::FormOf<frmResources>();
  tk::PictureBox& source = resources.PictureRotar2;
  tk::PictureBox& destination = resources.PictureExtraerMejora;
  const QImage photo = benchpages::PhotoPage(kPageWidth, kPageHeight);
  tk::Bitmap32 page;
  page.Allocate(kPageWidth, kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) page.Row(y)[x] = photo.pixel(x, y) & 0xFFFFFF;
  source.SetPicture(tk::MakePicture(page));
  std::string rtf, text;
  if (!modConvertToASCII::ASCIICalibrated) {
    modConvertToASCII::ASCIICalibrated = modConvertToASCII::CalibrateASCIIColours();
    if (!modConvertToASCII::ASCIICalibrated) {
      state.SkipWithError("libglyphor did not calibrate");
      return;
    }
  }
  auto render = [&] {
    return modConvertToASCII::RenderASCII(source, "courier new", fontSize, look == 1, look == 2,
                                          resources.PictureASCIICharSize, destination, rtf, text);
  };
  if (!render()) {  // warms the caches for this page
    state.SkipWithError("RenderASCII failed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(render());
  const imaging::AsciiGrid grid = GridAt(fontSize);
  state.SetLabel(std::string(kLookNames[look]) + ", " + std::to_string(grid.columns) + " x " +
                 std::to_string(grid.rows));
}
BENCHMARK(BM_RenderASCII)
    ->ArgsProduct({{6, 16}, {kLooks[0], kLooks[1], kLooks[2]}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

bool RunChafa(const std::string& size, const char* colours, const std::string& file) {
  const char* argv[] = {"chafa",      "-f",        "symbols", "--symbols", "ascii",      "-s",
                        size.c_str(), "--stretch", "-c",      colours,     file.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, "chafa", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// chafa's own 16 colours stand for the palette; it has no green-on-black look.
void BM_Chafa(benchmark::State& state) {
  const int fontSize = static_cast<int>(state.range(0));
  const bool colours = state.range(1) == 1;
  const imaging::AsciiGrid grid = GridAt(fontSize);
  const std::string size = std::to_string(grid.columns) + "x" + std::to_string(grid.rows);
  const std::string& file = PageFiles().page;
  for (auto _ : state)
    if (!RunChafa(size, colours ? "16" : "none", file)) state.SkipWithError("chafa failed (is it installed?)");
  state.SetLabel(std::string(colours ? "colours" : "black on white") + ", " + size);
}
BENCHMARK(BM_Chafa)->ArgsProduct({{6, 16}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChafaStart(benchmark::State& state) {
  const std::string& file = PageFiles().pixel;
  for (auto _ : state)
    if (!RunChafa("1x1", "none", file)) state.SkipWithError("chafa failed (is it installed?)");
}
BENCHMARK(BM_ChafaStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  tk::FixedScreen screen;  // 1920 x 1080 at 96 dpi
  tk::SetScreenService(&screen);
  benchmark::Initialize(&argc, argv);
  std::system("echo \"machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)\"");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  modConvertToASCII::UnloadASCIILibrary();
  tk::SetScreenService(nullptr);
  return 0;
}
