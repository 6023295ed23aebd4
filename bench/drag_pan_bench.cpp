// A drag pan on the shown main window (offscreen): a 1920 x 10000 page in a 1920 x 1080 viewport,
// one played move event of the held left button (10 pixels up or down) to the repainted viewport;
// beside a QScrollArea scrolling the same image by the same steps and repainting its viewport.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include "BenchMainWindow.h"
#include "BenchPages.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kPageWidth = 1920, kPageHeight = 10000;
constexpr int kViewWidth = 1920, kViewHeight = 1080;
constexpr int kStep = 10;
using benchmain::kTwips;

const tk::Bitmap32& Page() {
  static const tk::Bitmap32 page = benchpages::NoisePage(kPageWidth, kPageHeight);
  return page;
}

// The window shown with the page at fit width, scrolled to the middle, a drag held on it.
frmMain& HoldDrag() {
  frmMain& main = tk::FormOf<frmMain>();
  main.Show();
  benchmain::ShowPageAtFitWidth(main, Page(), kViewWidth, kViewHeight);
  main.VScroll1.SetValue(main.VScroll1.Max() / 2);
  for (int i = 0; i < 5; ++i) tk::DoEvents();
  modMainStart::MouseClickActions[0] = 3;
  tk::input::MousePress(main.ImageVisible, 1, 0, kViewWidth / 2,
                        static_cast<int>(kViewHeight / 2 - main.ImageVisible.Top() / kTwips));
  return main;
}

void BM_DragPanMove(benchmark::State& state) {
  frmMain& main = HoldDrag();
  bool up = true;
  int windowY = kViewHeight / 2;
  benchpages::RunRounds(state, kViewWidth, kViewHeight, [&] {
    windowY += up ? -kStep : kStep;
    up = !up;
    tk::input::MouseMove(main.ImageVisible, 1, 0, kViewWidth / 2,
                         static_cast<int>(windowY - main.ImageVisible.Top() / kTwips));
    main.pctImageVisible.UpdateNow();
  });
  state.counters["bar_value"] = main.VScroll1.Value();
  tk::input::MouseRelease(main.ImageVisible, 1, 0, kViewWidth / 2, 0);
}
BENCHMARK(BM_DragPanMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QScrollAreaStep(benchmark::State& state) {
  QLabel label;
  label.setPixmap(QPixmap::fromImage(benchmain::AsQImage(Page())));
  QScrollArea area;
  area.setWidget(&label);
  area.resize(kViewWidth, kViewHeight);
  area.show();
  QScrollBar* bar = area.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QApplication::processEvents();
  bool up = true;
  benchpages::RunRounds(state, kViewWidth, kViewHeight, [&] {
    bar->setValue(bar->value() + (up ? kStep : -kStep));
    up = !up;
    area.viewport()->repaint();
  });
  area.takeWidget();
}
BENCHMARK(BM_QScrollAreaStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchmain::RunWithMainWindow(argc, argv);
}
