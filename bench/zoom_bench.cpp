// One zoom step at the pointer: a 3000 x 4500 page shown at fit width in a 1920 x 1080 view of the
// hidden main window, zoomed in and out again at a point of the page by the window's own command
// (layout, scroll bars, composition, caption), without and with the automatic background, beside
// Qt's smooth scaling of the page to the new size drawn with QPainter into a 1920 x 1080 image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>

#include "BenchMainWindow.h"
#include "BenchPages.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPageWidth = 3000, kPageHeight = 4500;
constexpr int kViewWidth = 1920, kViewHeight = 1080;
using benchmain::kTwips;
// Where the pointer is, in the page picture's pixels.
constexpr double kPointerX = 1200, kPointerY = 700;

class BenchMain : public frmMain {
 public:
  using frmMain::ZoomEnPunto;
};

const tk::Bitmap32& Page() {
  static const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  return page;
}

// The window with the page at fit width.
BenchMain& ShowPageAtFitWidth() {
  BenchMain& main = tk::FormOf<BenchMain>();
  benchmain::ShowPageAtFitWidth(main, Page(), kViewWidth, kViewHeight);
  return main;
}

// Each iteration is one step, in and out by turns, so the zoom stays near fit width; the
// automatic background (entry 232) off or on.
void BM_ZoomEnPunto(benchmark::State& state) {
  modMainStart::AppConfig.Slot(232) = state.range(0) != 0 ? "1" : "0";
  BenchMain& main = ShowPageAtFitWidth();
  const double fitted = viewer::ZoomFactor[0];
  bool in = true;
  for (auto _ : state) {
    main.ZoomEnPunto(in ? viewer::kZoomIn : viewer::kZoomOut, kPointerX, kPointerY);
    in = !in;
  }
  state.counters["view_w"] = main.pctImageVisible.Width() / kTwips;
  state.counters["view_h"] = main.pctImageVisible.Height() / kTwips;
  state.counters["page_w_in"] = std::nearbyint(kPageWidth * fitted * 1.1);
}
BENCHMARK(BM_ZoomEnPunto)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same step's pixels as Qt does them: the page scaled to fit width x 1.1 and the view's part
// of it drawn.
void BM_QtScaledAndPainted(benchmark::State& state) {
  const QImage page = benchmain::AsQImage(Page());
  const double zoom = kViewWidth / double(kPageWidth) * 1.1;
  const int width = static_cast<int>(std::nearbyint(kPageWidth * zoom));
  const int height = static_cast<int>(std::nearbyint(kPageHeight * zoom));
  // The pointer's point stays put: the picture moves by a tenth of the pointer's place.
  const int left = static_cast<int>(-0.1 * kPointerX), top = static_cast<int>(-0.1 * kPointerY);
  for (auto _ : state) {
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    view.fill(Qt::black);
    QPainter painter(&view);
    painter.drawImage(left, top, page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    benchmark::DoNotOptimize(view.constBits());
  }
}
BENCHMARK(BM_QtScaledAndPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  modMainStart::AppConfig.Slot(70) = "1";  // fits enlarge freely
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(tk::FormOf<BenchMain>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  return 0;
}
