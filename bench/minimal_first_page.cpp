// minimal-first-page JPEG: the least a Qt program does to show a comic's first page: the JPEG
// decoded, scaled smoothly to the window's width, drawn in a window as large as the screen's
// free area. It quits as the viewer does with PELMORAD_QUIT_AFTER_START: a zero timer, which
// fires once the events queued by the start have been handled. Exits 1 when the JPEG cannot be
// read, 2 for a wrong command line.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class PageWindow final : public QWidget {
 public:
  explicit PageWindow(QImage page) : page_(std::move(page)) {}

 protected:
  void resizeEvent(QResizeEvent*) override { scaled_ = page_.scaledToWidth(width(), Qt::SmoothTransformation); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
    painter.drawImage(0, 0, scaled_);
  }

 private:
  QImage page_;
  QImage scaled_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: minimal-first-page JPEG\n");
    return 2;
  }
  QApplication app(argc, argv);
  QImage page(QString::fromLocal8Bit(argv[1]));
  if (page.isNull()) return 1;
  PageWindow window(std::move(page));
  window.setGeometry(QApplication::primaryScreen()->availableGeometry());
  window.show();
  QTimer::singleShot(0, &app, [] { QApplication::quit(); });
  return app.exec();
}
