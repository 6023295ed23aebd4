// A cached page turn's composition: two 2000 x 3000 pages fitted side by side with the gap into a
// 1920 x 1080 view, composed by RecomposeVisibleImage into the hidden main window's page, beside
// Qt's smooth scaling of both pages to the same sizes drawn with QPainter into a 1920 x 1080 image;
// then the same spread with the automatic background and the spine shadow on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPageWidth = 2000, kPageHeight = 3000;
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr double kGap = 0.01;
// Fit page: the pair with its gap is 4040 pixels wide and 3000 high at zoom 1.
const double kZoom = std::min(kScreenWidth / (2 * kPageWidth * (1 + kGap)), double(kScreenHeight) / kPageHeight);
const int kDrawnWidth = static_cast<int>(std::nearbyint(kPageWidth * kZoom));
const int kDrawnHeight = static_cast<int>(std::nearbyint(kPageHeight * kZoom));
const int kGapPixels = static_cast<int>(std::nearbyint(2 * kPageWidth * kZoom * kGap));

// A page with a paper-coloured border around a field of varied pixels, so the border colour is
// sampled from a real ring.
tk::Bitmap32 Page(uint32_t paper) {
  tk::Bitmap32 page;
  page.Allocate(kPageWidth, kPageHeight, paper);
  uint32_t seed = paper;
  for (int y = 100; y < kPageHeight - 100; ++y)
    for (int x = 100; x < kPageWidth - 100; ++x) {
      seed = seed * 1664525u + 1013904223u;
      page.Row(y)[x] = seed >> 8;
    }
  return page;
}

QImage AsQImage(const tk::Bitmap32& page) {
  QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
  for (int y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < page.Width(); ++x) row[x] = 0xFF000000u | page.At(x, y);
  }
  return image;
}

const tk::Bitmap32& LeftPage() {
  static const tk::Bitmap32 page = Page(0xF4EFE2);
  return page;
}
const tk::Bitmap32& RightPage() {
  static const tk::Bitmap32 page = Page(0xEFE8D6);
  return page;
}

// The spread shown in the hidden main window as a page turn leaves it: the page sized by the fit,
// the zoom and pages recorded, the pair's options as given.
frmMain& ShowSpread(bool background, bool shadow) {
  frmMain& main = tk::FormOf<frmMain>();
  frmResources& resources = tk::FormOf<frmResources>();
  for (int i : {0, 1}) {
    tk::PictureBox& page = resources.PictureImprimir[i];
    page.SetPicture(tk::MakePicture(i == 0 ? LeftPage() : RightPage()));
    page.Image();  // the page as its cache slot holds it
  }
  viewer::ShownPictures = {&resources.PictureImprimir[0], &resources.PictureImprimir[1]};
  modMainStart::CurrentPage = {1, 2};
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::AppConfig.Slot(232) = std::string(background ? "1" : "0");
  main.menuDoublePage.SetChecked(true);
  main.menuDoublePageV.SetChecked(false);
  main.MenuMangaDoublePage.SetChecked(false);
  main.menudoublepagseparation.SetChecked(true);
  main.menudoublepagShadow.SetChecked(shadow);
  viewer::ZoomFactor = {kZoom, kZoom};
  viewer::PageScaleFactors = {1, 1};
  main.ImageVisible.SetWidth(2 * kPageWidth * kZoom * (1 + kGap) * 15);
  main.ImageVisible.SetHeight(kPageHeight * kZoom * 15);
  return main;
}

void BM_RecomposeVisibleImage(benchmark::State& state) {
  const bool extras = state.range(0) != 0;
  frmMain& main = ShowSpread(extras, extras);
  for (auto _ : state) {
    main.ImageVisible.SetPicture(nullptr);  // as the layout leaves it before composing
    viewer::RecomposeVisibleImage();
    benchmark::DoNotOptimize(main.ImageVisible.Image().Row(0));
  }
  state.counters["width"] = main.ImageVisible.ClientWidthPixels();
  state.counters["height"] = main.ImageVisible.ClientHeightPixels();
}
BENCHMARK(BM_RecomposeVisibleImage)
    ->ArgName("background_and_shadow")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_QtScaledAndPainted(benchmark::State& state) {
  const QImage left = AsQImage(LeftPage()), right = AsQImage(RightPage());
  const int x = (kScreenWidth - 2 * kDrawnWidth - kGapPixels) / 2;
  for (auto _ : state) {
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    painter.drawImage(x, 0, left.scaled(kDrawnWidth, kDrawnHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.drawImage(x + kDrawnWidth + kGapPixels, 0,
                      right.scaled(kDrawnWidth, kDrawnHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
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
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(tk::FormOf<frmMain>());
  if (platform::Tintrel().IsMissing()) benchmark::AddCustomContext("tintrel", "missing: no background, no shadow");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  return 0;
}
