// Turning the shown page a quarter clockwise in the real main window (offscreen): a 6000 x 4000
// page of noise (a BMP file, so the decoded pixels are the written ones) shown at fit page in a
// 1920 x 1080 view, turned by the window's own command (the cache slot's turn, the layout, the
// composition, the caption), beside Qt's smooth scaling of the same page already turned to the
// size fit page gives it. bench/rotate-vips adds vips' quarter turn of the same page to the Qt
// figure. --write-page=FILE writes the page as a PPM file for vips and ends.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTransform>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchPages.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPageWidth = 6000, kPageHeight = 4000;
constexpr int kViewWidth = 1920, kViewHeight = 1080;

QImage PageImage() {
  const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
  for (int y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < page.Width(); ++x) row[x] = 0xFF000000u | page.At(x, y);
  }
  return image;
}

frmMain* window = nullptr;

// Each iteration is one quarter turn clockwise; every fourth brings the page back upright.
void BM_RotateShownPages(benchmark::State& state) {
  for (auto _ : state) window->menuGirarHorario_Click();
  state.counters["view_w"] = kViewWidth;
}
BENCHMARK(BM_RotateShownPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer's second step: the turned page (4000 x 6000) scaled smoothly to fit 1920 x 1080.
void BM_QtScaledTurnedPage(benchmark::State& state) {
  const QImage turned = PageImage().transformed(QTransform().rotate(90));
  for (auto _ : state) {
    QImage fitted = turned.scaled(kViewWidth, kViewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(fitted.constBits());
  }
}
BENCHMARK(BM_QtScaledTurnedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  constexpr const char* kWritePage = "--write-page=";
  if (argc > 1 && std::strncmp(argv[1], kWritePage, std::strlen(kWritePage)) == 0)
    return PageImage().save(QString::fromUtf8(argv[1] + std::strlen(kWritePage)), "PPM") ? 0 : 1;
  const std::string folder = (std::filesystem::temp_directory_path() / "pelmorad-rotate-bench").string();
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/page.bmp";
  if (!PageImage().save(QString::fromStdString(path), "BMP")) return 1;
  window = pmtest::OpenComicWindow(path, kViewWidth, kViewHeight);
  if (window == nullptr || !viewer::ShowPage(1)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  pmtest::CloseComicWindow();
  std::filesystem::remove_all(folder);
  return 0;
}
