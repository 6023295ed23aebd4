// The magnifier on the hidden main window (offscreen), 1920 x 1080 view and screen, a 3000 x 4500
// page of noise: the magnified picture prepared whole at "High" for the page at fit width, beside
// Qt's smooth scaling of the page to the same size; and one placement of the big window where the
// magnified picture is too large to be made whole (only the window's part is composed), beside
// QPainter drawing the same part of the page scaled smoothly.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "BenchMainWindow.h"
#include "BenchPages.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPageWidth = 3000, kPageHeight = 4500;
constexpr int kViewWidth = 1920, kViewHeight = 1080;
using benchmain::kTwips;
constexpr double kHigh = 2.5;

const tk::Bitmap32& Page() {
  static const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  return page;
}

const QImage& PageImage() {
  static const QImage image = benchmain::AsQImage(Page());
  return image;
}

// The window with the page at fit width, the magnifier at "High" in the given size (0 little, 2
// big) and switched on.
frmMain& ShowPage(int size) {
  frmMain& main = tk::FormOf<frmMain>();
  benchmain::ShowPageAtFitWidth(main, Page(), kViewWidth, kViewHeight);
  main.menuLupaZoom3_Click();
  if (size == 2) main.menuLupaSize3_Click();
  if (!main.m_bModoZoom) main.cmdModoZoom_Click();
  return main;
}

// The whole magnified picture of the page at fit width, as every layout pass prepares it.
void BM_RecargarLupa(benchmark::State& state) {
  frmMain& main = ShowPage(0);
  benchpages::RunRounds(state, kPageWidth, kPageHeight, [&main] { main.RecargarLupa(true); });
  state.counters["lupa_w"] = main.ImageLupa.ClientWidthPixels();
  state.counters["lupa_h"] = main.ImageLupa.ClientHeightPixels();
}
BENCHMARK(BM_RecargarLupa)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's smooth scaling of the page to the same magnified size.
void BM_QImageScaledMagnified(benchmark::State& state) {
  frmMain& main = ShowPage(0);
  const int width = main.ImageLupa.ClientWidthPixels(), height = main.ImageLupa.ClientHeightPixels();
  benchpages::RunRounds(state, kPageWidth, kPageHeight, [&] {
    const QImage scaled = PageImage().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  });
}
BENCHMARK(BM_QImageScaledMagnified)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page shown at this zoom, its top-left at the view's: at 120 % the magnified picture (9000 x
// 13500) is drawn from the page's high-quality copy, at 200 % (15000 x 22500) the copy could be no
// surface and the page is stretched itself.
void ShowAtZoom(frmMain& main, double zoom) {
  viewer::ZoomFactor = {zoom, zoom};
  main.ImageVisible.SetLeft(0);
  main.ImageVisible.SetTop(0);
  main.ImageVisible.SetWidth(kPageWidth * zoom * kTwips);
  main.ImageVisible.SetHeight(kPageHeight * zoom * kTwips);
  main.RecargarLupa(true);
}

// One placement of the big window (960 x 540), the pointer stepping 100 pixels right and back.
void BM_MoverLupaPart(benchmark::State& state) {
  frmMain& main = ShowPage(2);
  ShowAtZoom(main, state.range(0) / 100.0);
  const double y = main.pctImageVisible.Top() + 500 * kTwips;
  bool right = false;
  benchpages::RunRounds(state, 960, 540, [&] {
    main.MoverLupa(main.pctImageVisible.Left() + (right ? 900 : 800) * kTwips, y);
    right = !right;
  });
  state.counters["part_w"] = main.ImageLupa.Image().Width();
  state.counters["part_h"] = main.ImageLupa.Image().Height();
}
BENCHMARK(BM_MoverLupaPart)->ArgName("zoom_percent")->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// QPainter drawing the same part of the page, scaled smoothly, into a 960 x 540 image.
void BM_QPainterPart(benchmark::State& state) {
  const double scale = kHigh * state.range(0) / 100.0;
  bool right = false;
  benchpages::RunRounds(state, 960, 540, [&] {
    // The page point under the pointer magnified to the window's centre.
    const double px = (right ? 900 : 800) / (state.range(0) / 100.0), py = 500 / (state.range(0) / 100.0);
    QImage part(960, 540, QImage::Format_RGB32);
    part.fill(Qt::black);
    QPainter painter(&part);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(480 - px * scale, 270 - py * scale);
    painter.scale(scale, scale);
    painter.drawImage(0, 0, PageImage());
    painter.end();
    benchmark::DoNotOptimize(part.constBits());
    right = !right;
  });
}
BENCHMARK(BM_QPainterPart)->ArgName("zoom_percent")->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The screen of 1920 x 1080 sizes the magnifier's window.
int main(int argc, char** argv) {
  return benchmain::RunWithMainWindow(argc, argv);
}
