// Where pictures reach the screen: the peers of picture boxes (their drawn image), images (their
// picture), shapes and lines, all widgets that paint themselves.
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Units.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {
namespace {

// A widget that paints itself with a function (pictures, shapes, lines, picture boxes).
class Canvas : public QWidget {
 public:
  using Painter = std::function<void(QPainter&, const QRect&)>;
  Canvas() = default;
  void SetPainter(Painter painter) { painter_ = std::move(painter); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!painter_) return;
    QPainter painter(this);
    painter.setClipRect(event->rect());  // painters may skip what is not being painted
    painter_(painter, rect());
  }

 private:
  Painter painter_;
};

void DrawPicture(QPainter& painter, const QRect& area, const PictureRef& picture, bool stretch) {
  if (!picture || picture->Empty()) return;
  QImage image = ToQImage(*picture);
  if (stretch)
    painter.drawImage(area, image);
  else
    painter.drawImage(area.topLeft(), image);
}

Qt::BrushStyle BrushFor(int fillStyle) {
  switch (fillStyle) {
    case vbFSSolid:
      return Qt::SolidPattern;
    case vbHorizontalLine:
      return Qt::HorPattern;
    case vbVerticalLine:
      return Qt::VerPattern;
    case vbUpwardDiagonal:
      return Qt::BDiagPattern;
    case vbDownwardDiagonal:
      return Qt::FDiagPattern;
    case vbCross:
      return Qt::CrossPattern;
    case vbDiagonalCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::NoBrush;
  }
}

void PaintShape(QPainter& painter, const QRect& area, const Shape& shape) {
  painter.setRenderHint(QPainter::Antialiasing, shape.ShapeKind() >= vbShapeOval);
  int pen = shape.BorderStyle() == 0 ? 0 : std::max(1, shape.BorderWidth());
  QRectF box = QRectF(area).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
  if (shape.ShapeKind() == vbShapeSquare || shape.ShapeKind() == vbShapeCircle ||
      shape.ShapeKind() == vbShapeRoundedSquare) {
    double side = std::min(box.width(), box.height());
    box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  }
  auto draw = [&](const QBrush& brush, const QPen& outline) {
    painter.setBrush(brush);
    painter.setPen(outline);
    switch (shape.ShapeKind()) {
      case vbShapeOval:
      case vbShapeCircle:
        painter.drawEllipse(box);
        break;
      case vbShapeRoundedRectangle:
      case vbShapeRoundedSquare:
        painter.drawRoundedRect(box, 8, 8);
        break;
      default:
        painter.drawRect(box);
    }
  };
  if (shape.BackStyle() == 1) draw(QBrush(ToQColor(shape.BackColor())), Qt::NoPen);
  QPen outline = pen == 0 ? QPen(Qt::NoPen) : QPen(ToQColor(shape.BorderColor()), pen);
  outline.setJoinStyle(Qt::MiterJoin);
  draw(QBrush(ToQColor(shape.FillColor()), BrushFor(shape.FillStyle())), outline);
}

// The box shows its drawn image inside its border.
void PaintPictureBox(QPainter& painter, const QRect& area, PictureBox& box) {
  int border = box.BorderPixels();
  QRect inner = area.adjusted(border, border, -border, -border);
  // Only the part being painted is converted: a zoomed page is much larger than its viewport.
  const Bitmap32& image = box.Image();
  // The back colour only where the image does not reach: a repaint writes each pixel once.
  const QRect covered = image.Empty() ? QRect() : QRect(inner.topLeft(), QSize(image.Width(), image.Height())) & inner;
  for (const QRect& band : QRegion(area).subtracted(covered)) painter.fillRect(band, ToQColor(box.BackColor()));
  QRect needed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & inner : inner;
  if (!image.Empty() && !needed.isEmpty())
    DrawBitmap(painter, needed.topLeft(), image, needed.translated(-inner.topLeft()));
  if (border == 0) return;
  // Flat: one dark line; three-dimensional: a sunken edge of two lines.
  QColor shadow = border == 1 ? QColor(0, 0, 0) : QColor(128, 128, 128);
  painter.setPen(shadow);
  painter.drawLine(area.topLeft(), area.topRight());
  painter.drawLine(area.topLeft(), area.bottomLeft());
  if (border == 1) {
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    return;
  }
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  painter.drawLine(area.topRight(), area.bottomRight());
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1));
  painter.drawLine(area.topLeft() + QPoint(1, 1), area.bottomLeft() + QPoint(1, -1));
}

// Pictures, shapes and lines paint themselves; they take no input of their own except images.
class CanvasPeer : public WidgetPeer {
 public:
  CanvasPeer(Control& control, Canvas::Painter painter, bool transparentForMouse) : WidgetPeer(control, new Canvas) {
    auto* canvas = static_cast<Canvas*>(widget_.data());
    canvas->SetPainter(std::move(painter));
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents, transparentForMouse);
  }

 protected:
  void SyncOwn(Aspect) override { widget_->update(); }
};

class LinePeer : public CanvasPeer {
 public:
  explicit LinePeer(Line& line)
      : CanvasPeer(
            line,
            [&line, this](QPainter& painter, const QRect&) {
              painter.setRenderHint(QPainter::Antialiasing);
              painter.setPen(QPen(ToQColor(line.BorderColor()), std::max(1, line.BorderWidth())));
              painter.drawLine(EndPoint(line.X1(), line.Y1()), EndPoint(line.X2(), line.Y2()));
            },
            true),
        line_(line) {}

 protected:
  // A line's widget is the box around its two ends.
  void SyncGeometry() override {
    int margin = std::max(1, line_.BorderWidth());
    QPoint a(TwipsToPixelsX(line_.X1()), TwipsToPixelsY(line_.Y1()));
    QPoint b(TwipsToPixelsX(line_.X2()), TwipsToPixelsY(line_.Y2()));
    origin_ = QPoint(std::min(a.x(), b.x()) - margin, std::min(a.y(), b.y()) - margin);
    widget_->setGeometry(
        QRect(origin_, QSize(std::abs(a.x() - b.x()) + 2 * margin + 1, std::abs(a.y() - b.y()) + 2 * margin + 1)));
  }

 private:
  QPointF EndPoint(double x, double y) const {
    return QPointF(TwipsToPixelsX(x) - origin_.x(), TwipsToPixelsY(y) - origin_.y());
  }
  Line& line_;
  QPoint origin_;
};

class PictureBoxPeer : public CanvasPeer {
 public:
  explicit PictureBoxPeer(PictureBox& box)
      : CanvasPeer(
            box, [&box](QPainter& painter, const QRect& area) { PaintPictureBox(painter, area, box); }, false),
        box_(box) {
    widget_->setFocusPolicy(Qt::StrongFocus);
    // It paints every pixel of its rectangle: what lies beneath is not painted first, and a move
    // shifts what is on screen, painting only what comes into view.
    widget_->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  QPoint ChildOffset() const override { return {box_.BorderPixels(), box_.BorderPixels()}; }

 protected:
  // A move or a new size is the display's to show (a move keeps what is on screen, shifted); only
  // a change of what the box draws asks for a new paint.
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::Geometry) CanvasPeer::SyncOwn(aspect);
  }

 private:
  PictureBox& box_;
};

}  // namespace

std::unique_ptr<Peer> MakePicturePeer(Control& control) {
  if (auto* box = dynamic_cast<PictureBox*>(&control)) return std::make_unique<PictureBoxPeer>(*box);
  if (auto* line = dynamic_cast<Line*>(&control)) return std::make_unique<LinePeer>(*line);
  if (auto* shape = dynamic_cast<Shape*>(&control)) {
    return std::make_unique<CanvasPeer>(
        control, [shape](QPainter& painter, const QRect& area) { PaintShape(painter, area, *shape); }, true);
  }
  if (auto* image = dynamic_cast<Image*>(&control)) {
    return std::make_unique<CanvasPeer>(
        control,
        [image](QPainter& painter, const QRect& area) {
          DrawPicture(painter, area, image->Picture(), image->Stretch());
        },
        false);
  }
  return nullptr;
}

}  // namespace tk::qt
