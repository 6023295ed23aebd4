// qpdfwriter-pages OUT.pdf PAGE...: the plain way to print pictures to a PDF with Qt, the peer of
// print-pages: each page decoded by QImage and drawn on its own A4 page of a QPdfWriter, fitted
// and centred. Exits 1 when a page cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qpdfwriter-pages OUT.pdf PAGE...\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF sheet(0, 0, writer.width(), writer.height());
  for (int i = 2; i < argc; ++i) {
    const QImage page(QString::fromLocal8Bit(argv[i]));
    if (page.isNull()) return 1;
    if (i > 2) writer.newPage();
    QSizeF size = page.size();
    size.scale(sheet.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((sheet.width() - size.width()) / 2, (sheet.height() - size.height()) / 2), size),
                      page);
  }
  return painter.end() ? 0 : 1;
}
