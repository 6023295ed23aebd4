// minimal-glide PICTURE: the least Qt program that glides a page as the viewer's scroll bars do,
// the peer of glide-window in bench/glide. A 3840 x 2160 window holds a QLabel with PICTURE scaled
// smoothly to the window's width; the label then moves from the page's top to its bottom by the
// viewer's law (each step as long as the time the previous one took, times b / 2.9 twips per
// millisecond, b the largest of 0.5 % of the overflow, half a scroll unit and 25 twips; repainted
// at once and held at least 8 ms), without dispatching events meanwhile. Prints
// "frames F wall W cpu C overflow O" as glide-window does. Exits 1 when the picture cannot be read
// or does not overflow the window, 2 for a wrong command line.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr int kViewWidth = 3840, kViewHeight = 2160;
constexpr double kTwips = 15;
constexpr double kDivisor = 2.9;
constexpr int kFrameMs = 8;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class FrameCounter : public QObject {
 public:
  explicit FrameCounter(QObject* watched) : watched_(watched) {}
  int frames = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == QEvent::Paint) ++frames;
    return false;
  }

 private:
  QObject* watched_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: minimal-glide PICTURE\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) return 1;
  QWidget window;
  window.setFixedSize(kViewWidth, kViewHeight);
  auto* label = new QLabel(&window);
  label->setPixmap(QPixmap::fromImage(picture.scaledToWidth(kViewWidth, Qt::SmoothTransformation)));
  label->adjustSize();
  window.show();
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double overflow = (label->height() - kViewHeight) * kTwips;
  if (overflow <= 0) return 1;
  // The viewer's bar: a unit is a hundredth of the screen's longer side.
  const int max = std::clamp(static_cast<int>(std::lround(overflow / (kViewWidth * kTwips / 100))), 1, 30000);
  const double scale = overflow / max;
  const double base = std::max({max * scale / 200, scale / 2, 25.0});

  FrameCounter counter(label);
  label->installEventFilter(&counter);
  const double cpu0 = ProcessCpuMs();
  const auto wall0 = std::chrono::steady_clock::now();
  const double target = -overflow;
  double at = 0;
  double step = base / kDivisor;  // one step of the millisecond clock
  while (target + step < at) {
    const int64_t t0 = NowMs();
    at -= step;
    label->move(0, static_cast<int>(std::lround(at / kTwips)));
    label->repaint();
    const int64_t left = t0 + kFrameMs - NowMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    step = std::max(1.0, static_cast<double>(NowMs() - t0) * base / kDivisor);
  }
  label->move(0, static_cast<int>(std::lround(target / kTwips)));
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = ProcessCpuMs() - cpu0;
  label->removeEventFilter(&counter);
  std::printf("frames %d wall %.0f cpu %.0f overflow %.0f\n", counter.frames, wall, cpu, overflow / kTwips);
  return 0;
}
