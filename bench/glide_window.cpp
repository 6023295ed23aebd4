// glide-window FOLDER: the real main window on the display (xvfb-run in bench/glide), its viewport
// 3840 x 2160 pixels, showing the folder's first page at fit width; the vertical bar is then set
// from its start to its end, so the page glides across its whole overflow as the reader's scroll
// does. Prints one line: "frames F wall W cpu C overflow O viewport WxH" (the page's paints that
// reached the display during the glide, its wall and process processor time in milliseconds, the
// overflow and the viewport in pixels). Exits 1 when the page does not scroll, 2 for a wrong
// command line.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int kViewWidth = 3840, kViewHeight = 2160;
constexpr double kTwips = 15;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Counts the paint events of the widget as large as the page picture: each is a frame drawn into
// the window's backing store and flushed to the display.
class FrameCounter : public QObject {
 public:
  FrameCounter(int width, int height) : width_(width), height_(height) {}
  int frames = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->isWidgetType()) {
      const auto* widget = static_cast<QWidget*>(object);
      if (widget->width() == width_ && widget->height() == height_) ++frames;
    }
    return false;
  }

 private:
  int width_, height_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glide-window FOLDER\n");
    return 2;
  }
  modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  QApplication app(argc, argv);
  frmMain* main = pmtest::OpenComicWindow(argv[1], kViewWidth, kViewHeight);
  if (main == nullptr) return 1;
  viewer::ShowPage(1);
  // The window grown until the viewport itself is 3840 x 2160.
  for (int round = 0; round < 3; ++round) {
    main->SetWidth(main->Width() + kViewWidth * kTwips - main->pctImageVisible.Width());
    main->SetHeight(main->Height() + kViewHeight * kTwips - main->pctImageVisible.Height());
    tk::DoEvents();
  }
  main->MenuVerAncho_Click();
  // The page goes on screen before the glide starts.
  for (int i = 0; i < 10; ++i) tk::DoEvents();
  modMainStart::TimerStepMs = 1;
  if (!(viewer::ScrollScale[0] > 0) || main->VScroll1.Value() != 0) {
    std::fprintf(stderr, "glide-window: the page does not scroll from its top\n");
    return 1;
  }

  FrameCounter counter(static_cast<int>(std::lround(main->ImageVisible.Width() / kTwips)),
                       static_cast<int>(std::lround(main->ImageVisible.Height() / kTwips)));
  app.installEventFilter(&counter);
  const double cpu0 = ProcessCpuMs();
  const auto wall0 = std::chrono::steady_clock::now();
  main->VScroll1.SetValue(main->VScroll1.Max());
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = ProcessCpuMs() - cpu0;
  app.removeEventFilter(&counter);

  const double overflow = (main->ImageVisible.Height() - main->pctImageVisible.Height()) / kTwips;
  std::printf("frames %d wall %.0f cpu %.0f overflow %.0f viewport %.0fx%.0f\n", counter.frames, wall, cpu, overflow,
              main->pctImageVisible.Width() / kTwips, main->pctImageVisible.Height() / kTwips);
  pmtest::CloseComicWindow();
  return 0;
}
