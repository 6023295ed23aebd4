#include "platform/toolkit/qt/QtPeers.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/FileControls.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/TimerControl.h"
#include "platform/toolkit/Units.h"
#include "platform/toolkit/qt/QtConvert.h"
#include "platform/toolkit/qt/QtCursors.h"

namespace tk::qt {

// Holds the peer's state in place while it pushes it into the widget, so the widget's signals
// are not taken for the user's doing.
class SyncGuard {
 public:
  explicit SyncGuard(int& counter) : counter_(counter) { ++counter_; }
  ~SyncGuard() { --counter_; }

 private:
  int& counter_;
};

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

WidgetPeer* WidgetPeerOf(const Control* control) {
  return control != nullptr ? dynamic_cast<WidgetPeer*>(control->GetPeer()) : nullptr;
}

Control* ControlOf(QObject* object) {
  for (QObject* o = object; o != nullptr; o = o->parent()) {
    QVariant value = o->property(kControlProperty);
    if (value.isValid()) return reinterpret_cast<Control*>(value.value<quintptr>());
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
  }
  return nullptr;
}

namespace {

// Whether the peer of a widget still exists: a handler that hides or unloads the window destroys
// the peer at once, while the widget whose signal is running waits for its deferred deletion.
bool PeerAlive(const QWidget* widget) {
  return widget->property(kControlProperty).isValid();
}

// Qt places carets in UTF-16 units; a text box counts characters.
int CharsBefore(const QString& text, int utf16) {
  return static_cast<int>(text.left(utf16).toUcs4().size());
}
int Utf16Before(const QString& text, int chars) {
  int i = 0;
  for (int seen = 0; seen < chars && i < text.size(); ++seen) i += text.at(i).isHighSurrogate() ? 2 : 1;
  return std::min(i, static_cast<int>(text.size()));
}

Qt::CursorShape CursorShapeFor(int pointer) {
  switch (pointer) {
    case vbCrosshair:
      return Qt::CrossCursor;
    case vbIbeam:
      return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll:
      return Qt::SizeAllCursor;
    case vbSizeNESW:
      return Qt::SizeBDiagCursor;
    case vbSizeNS:
      return Qt::SizeVerCursor;
    case vbSizeNWSE:
      return Qt::SizeFDiagCursor;
    case vbSizeWE:
      return Qt::SizeHorCursor;
    case vbUpArrow:
      return Qt::UpArrowCursor;
    case vbHourglass:
      return Qt::WaitCursor;
    case vbNoDrop:
      return Qt::ForbiddenCursor;
    case vbArrowHourglass:
      return Qt::BusyCursor;
    case vbArrowQuestion:
      return Qt::WhatsThisCursor;
    default:
      return Qt::ArrowCursor;
  }
}

QCursor CursorFor(int pointer, const CursorRef& icon) {
  if (pointer != vbCustom) return QCursor(CursorShapeFor(pointer));
  if (auto shape = icon ? ThemeCursorFor(icon->shape) : std::nullopt) return QCursor(*shape);
  if (!icon || !icon->picture || icon->picture->Empty()) return QCursor(Qt::BlankCursor);
  return QCursor(QPixmap::fromImage(ToQImage(*icon->picture)), icon->hotX, icon->hotY);
}

// Captions keep CR LF line ends, as the program writes them; the screen wants LF.
QString Shown(const std::string& text) {
  return Q(text).replace("\r\n", "\n");
}

QString PlainToolTip(const std::string& text) {
  if (text.empty()) return {};
  return "<p style='white-space:pre'>" + Q(text).toHtmlEscaped() + "</p>";
}

QWidget* ParentWidgetFor(const Control& control) {
  WidgetPeer* container = WidgetPeerOf(control.Container());
  return container != nullptr ? container->ChildArea() : nullptr;
}

Qt::Alignment AlignmentFor(int alignment) {
  switch (alignment) {
    case vbRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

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
  painter.fillRect(area, ToQColor(box.BackColor()));
  // Only the part being painted is converted: a zoomed page is much larger than its viewport.
  const Bitmap32& image = box.Image();
  QRect needed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & inner : inner;
  if (!image.Empty() && !needed.isEmpty())
    painter.drawImage(needed.topLeft(), ToQImage(image, needed.translated(-inner.topLeft())));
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

// ---- the peers of the controls ----

class LabelPeer : public WidgetPeer {
 public:
  explicit LabelPeer(Label& label) : WidgetPeer(label, new QLabel), label_(label) {
    static_cast<QLabel*>(widget_.data())->setTextFormat(Qt::PlainText);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QLabel*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text)
      widget->setText(Shown(CaptionWithoutAccessKeys(label_.Caption())));
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      widget->setAlignment((AlignmentFor(label_.Alignment()) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      widget->setWordWrap(label_.WordWrap());
      widget->setFrameStyle(label_.BorderStyle() != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
      widget->setAutoFillBackground(label_.BackStyle() == 1);
    }
  }

 private:
  Label& label_;
};

class TextBoxPeer : public WidgetPeer {
 public:
  explicit TextBoxPeer(TextBox& box)
      : WidgetPeer(box, box.MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit) : new QLineEdit), box_(box) {
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
      QObject::connect(line, &QLineEdit::textEdited, [this, line](const QString& text) {
        box_.UserEdited(S(text), CharsBefore(text, line->cursorPosition()));
      });
      QObject::connect(line, &QLineEdit::selectionChanged, [this, line] { NoteSelection(line); });
      QObject::connect(line, &QLineEdit::cursorPositionChanged, [this, line] { NoteSelection(line); });
    } else {
      auto* edit = static_cast<QPlainTextEdit*>(widget_.data());
      QObject::connect(edit, &QPlainTextEdit::textChanged, [this, edit] {
        if (Syncing()) return;
        // The box keeps CR LF where the widget has one line end.
        const QString before = edit->toPlainText().left(edit->textCursor().position());
        box_.UserEdited(S(edit->toPlainText().replace("\n", "\r\n")),
                        static_cast<int>(before.toUcs4().size() + before.count('\n')));
      });
    }
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
      if ((aspect == Aspect::All || aspect == Aspect::Text) && line->text() != Q(box_.Text()))
        line->setText(Q(box_.Text()));
      if (aspect == Aspect::All || aspect == Aspect::Look) {
        line->setReadOnly(box_.Locked());
        line->setMaxLength(box_.MaxLength() > 0 ? box_.MaxLength() : 32767);
        line->setEchoMode(box_.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        line->setAlignment(AlignmentFor(box_.Alignment()));
        line->setFrame(box_.BorderStyle() != 0);
      }
      if (aspect == Aspect::All || aspect == Aspect::Selection || aspect == Aspect::Text) {
        const QString shown = line->text();
        const int from = Utf16Before(shown, box_.SelStart());
        line->setSelection(from, Utf16Before(shown, box_.SelStart() + box_.SelLength()) - from);
        if (box_.SelLength() == 0) line->setCursorPosition(from);
      }
      return;
    }
    auto* edit = static_cast<QPlainTextEdit*>(widget_.data());
    QString text = Q(box_.Text()).replace("\r\n", "\n");
    if ((aspect == Aspect::All || aspect == Aspect::Text) && edit->toPlainText() != text) edit->setPlainText(text);
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      edit->setReadOnly(box_.Locked());
      bool vertical = box_.ScrollBars() & vbVertical, horizontal = box_.ScrollBars() & vbHorizontal;
      edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
  }

 private:
  void NoteSelection(QLineEdit* line) {
    if (Syncing()) return;
    const QString text = line->text();
    int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    int length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
    box_.UserSelected(CharsBefore(text, start), CharsBefore(text, start + length) - CharsBefore(text, start));
  }
  TextBox& box_;
};

class CommandButtonPeer : public WidgetPeer {
 public:
  explicit CommandButtonPeer(CommandButton& button) : WidgetPeer(button, new QPushButton), button_(button) {
    QObject::connect(static_cast<QPushButton*>(widget_.data()), &QPushButton::clicked,
                     [this] { button_.Raise(button_.Click); });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QPushButton*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text) widget->setText(Shown(button_.Caption()));
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      const PictureRef& picture = button_.Picture();
      bool graphical = button_.Style() == vbButtonGraphical && picture && !picture->Empty();
      widget->setIcon(graphical ? QIcon(QPixmap::fromImage(ToQImage(*picture))) : QIcon());
      if (graphical) widget->setIconSize(QSize(picture->width, picture->height));
    }
  }

 private:
  CommandButton& button_;
};

class CheckBoxPeer : public WidgetPeer {
 public:
  explicit CheckBoxPeer(CheckBox& box) : WidgetPeer(box, new QCheckBox), box_(box) {
    auto* widget = static_cast<QCheckBox*>(widget_.data());
    QObject::connect(widget, &QCheckBox::clicked, [this, widget] {
      box_.UserToggled();
      if (PeerAlive(widget)) Sync(Aspect::Value);
    });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QCheckBox*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text) widget->setText(Shown(box_.Caption()));
    if (aspect == Aspect::All || aspect == Aspect::Value) {
      widget->setCheckState(box_.Value() == vbChecked  ? Qt::Checked
                            : box_.Value() == vbGrayed ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
    }
  }

 private:
  CheckBox& box_;
};

class OptionButtonPeer : public WidgetPeer {
 public:
  explicit OptionButtonPeer(OptionButton& option) : WidgetPeer(option, new QRadioButton), option_(option) {
    auto* widget = static_cast<QRadioButton*>(widget_.data());
    widget->setAutoExclusive(false);  // the toolkit keeps one per container on
    QObject::connect(widget, &QRadioButton::clicked, [this, widget] {
      option_.UserSelected();
      if (PeerAlive(widget)) Sync(Aspect::Value);
    });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QRadioButton*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text) widget->setText(Shown(option_.Caption()));
    if (aspect == Aspect::All || aspect == Aspect::Value) widget->setChecked(option_.Value());
  }

 private:
  OptionButton& option_;
};

class FramePeer : public WidgetPeer {
 public:
  explicit FramePeer(Frame& frame)
      : WidgetPeer(frame, frame.BorderStyle() != 0 ? static_cast<QWidget*>(new QGroupBox) : new QWidget),
        frame_(frame) {
    widget_->setAutoFillBackground(true);  // a frame shows its back colour
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* box = qobject_cast<QGroupBox*>(widget_);
    if (box != nullptr && (aspect == Aspect::All || aspect == Aspect::Text)) box->setTitle(Q(frame_.Caption()));
  }

 private:
  Frame& frame_;
};

class ListBoxPeer : public WidgetPeer {
 public:
  explicit ListBoxPeer(ListBox& list) : WidgetPeer(list, new QListWidget), list_(list) {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    widget->setUniformItemSizes(true);
    WatchInput(widget->viewport());
    QObject::connect(widget, &QListWidget::currentRowChanged, [this](int row) {
      if (Syncing() || row < 0 || list_.MultiSelect() != vbMultiSelectNone) return;
      list_.UserClickedItem(row, 0);
    });
  }
  void ItemInserted(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QListWidget*>(widget_.data())->insertItem(index, Q(list_.Items()[index].text));
  }
  void ItemRemoved(int index) override {
    SyncGuard guard(syncing_);
    delete static_cast<QListWidget*>(widget_.data())->takeItem(index);
  }
  int ItemAt(int x, int y) const override {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    QPoint inViewport = widget->viewport()->mapFrom(widget, QPoint(x, y));
    if (!widget->viewport()->rect().contains(inViewport)) return -1;
    QModelIndex index = widget->indexAt(inViewport);
    return index.isValid() ? index.row() : -1;
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Items) {
      widget->clear();
      for (const ListItem& item : list_.Items()) widget->addItem(Q(item.text));
    }
    if (aspect == Aspect::All) {
      widget->setSelectionMode(list_.MultiSelect() == vbMultiSelectNone ? QAbstractItemView::SingleSelection
                                                                        : QAbstractItemView::MultiSelection);
    }
    if (aspect == Aspect::All || aspect == Aspect::Items || aspect == Aspect::Selection) {
      const auto& items = list_.Items();
      for (int i = 0; i < static_cast<int>(items.size()) && i < widget->count(); ++i) {
        widget->item(i)->setSelected(list_.MultiSelect() == vbMultiSelectNone ? i == list_.ListIndex()
                                                                              : items[i].selected);
      }
      if (list_.ListIndex() >= 0) widget->setCurrentRow(list_.ListIndex(), QItemSelectionModel::NoUpdate);
    }
  }

 private:
  ListBox& list_;
};

class ComboBoxPeer : public WidgetPeer {
 public:
  explicit ComboBoxPeer(ComboBox& combo) : WidgetPeer(combo, new QComboBox), combo_(combo) {
    auto* widget = static_cast<QComboBox*>(widget_.data());
    widget->setEditable(combo.Style() != vbComboDropdownList);
    widget->setInsertPolicy(QComboBox::NoInsert);
    if (widget->lineEdit() != nullptr) WatchInput(widget->lineEdit());
    QObject::connect(widget, &QComboBox::activated, [this, widget](int index) {
      combo_.UserSelected(index);
      if (PeerAlive(widget)) Sync(Aspect::Selection);
    });
    QObject::connect(widget, &QComboBox::editTextChanged, [this](const QString& text) {
      if (!Syncing()) combo_.UserEdited(S(text));
    });
  }
  void ItemInserted(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QComboBox*>(widget_.data())->insertItem(index, Q(combo_.Items()[index].text));
  }
  void ItemRemoved(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QComboBox*>(widget_.data())->removeItem(index);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QComboBox*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Items) {
      widget->clear();
      for (const ListItem& item : combo_.Items()) widget->addItem(Q(item.text));
    }
    if (aspect != Aspect::Geometry && aspect != Aspect::Look && aspect != Aspect::Visible) {
      widget->setCurrentIndex(combo_.ListIndex());
      if (widget->isEditable() && widget->currentText() != Q(combo_.Text())) widget->setEditText(Q(combo_.Text()));
    }
  }

 private:
  ComboBox& combo_;
};

class ScrollBarPeer : public WidgetPeer {
 public:
  explicit ScrollBarPeer(ScrollBar& bar)
      : WidgetPeer(bar, new QScrollBar(bar.Vertical() ? Qt::Vertical : Qt::Horizontal)), bar_(bar) {
    auto* widget = static_cast<QScrollBar*>(widget_.data());
    QObject::connect(widget, &QScrollBar::valueChanged, [this, widget](int value) {
      if (Syncing()) return;
      widget->isSliderDown() ? bar_.UserScrolling(value) : bar_.UserChanged(value);
    });
    QObject::connect(widget, &QScrollBar::sliderReleased, [this, widget] { bar_.UserChanged(widget->value()); });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::All && aspect != Aspect::Value) return;
    auto* widget = static_cast<QScrollBar*>(widget_.data());
    widget->setRange(std::min(bar_.Min(), bar_.Max()), std::max(bar_.Min(), bar_.Max()));
    widget->setInvertedAppearance(bar_.Min() > bar_.Max());
    widget->setSingleStep(bar_.SmallChange());
    widget->setPageStep(bar_.LargeChange());
    widget->setValue(bar_.Value());
  }

 private:
  ScrollBar& bar_;
};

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
  }
  QPoint ChildOffset() const override { return {box_.BorderPixels(), box_.BorderPixels()}; }

 private:
  PictureBox& box_;
};

}  // namespace

// ---- the common peer ----

WidgetPeer::WidgetPeer(Control& control, QWidget* widget) : control_(control), widget_(widget) {
  widget_->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&control)));
  if (QWidget* parent = ParentWidgetFor(control)) widget_->setParent(parent);
  WatchInput(widget_);
}

WidgetPeer::~WidgetPeer() {
  if (!widget_) return;
  widget_->setProperty(kControlProperty, QVariant());
  widget_->disconnect();
  widget_->hide();
  // Dialogs open over this window live on the stack of the code that opened them: they must not be
  // deleted with it. Changing the parent hides a window, so an open one is shown again.
  for (QDialog* dialog : widget_->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    bool shown = dialog->isVisible();
    dialog->setParent(nullptr, dialog->windowFlags());
    if (shown) dialog->show();
  }
  widget_->deleteLater();
}

void WidgetPeer::Sync(Aspect aspect) {
  if (!widget_) return;
  SyncGuard guard(syncing_);
  if (aspect == Aspect::All || aspect == Aspect::Geometry) SyncGeometry();
  if (aspect == Aspect::All || aspect == Aspect::Enabled) widget_->setEnabled(control_.Enabled());
  if (aspect == Aspect::All || aspect == Aspect::Look || aspect == Aspect::Cursor) SyncLook();
  SyncOwn(aspect);
  if (aspect == Aspect::All || aspect == Aspect::Visible) {
    if (control_.ParentForm() != &control_) widget_->setVisible(control_.Visible());
  }
}

void WidgetPeer::SyncGeometry() {
  QPoint offset;
  if (WidgetPeer* container = WidgetPeerOf(control_.Container())) offset = container->ChildOffset();
  widget_->setGeometry(TwipsToPixelsX(control_.Left()) + offset.x(), TwipsToPixelsY(control_.Top()) + offset.y(),
                       TwipsToPixelsX(control_.Width()), TwipsToPixelsY(control_.Height()));
}

void WidgetPeer::SyncLook() {
  QPalette palette = widget_->palette();
  QColor back = ToQColor(control_.BackColor()), fore = ToQColor(control_.ForeColor());
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, back);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, fore);
  widget_->setPalette(palette);
  widget_->setFont(ToQFont(control_.Font()));
  widget_->setToolTip(PlainToolTip(control_.ToolTipText()));
  widget_->setAcceptDrops(control_.OLEDropMode() == 1);
  // Lists and edit boxes take drops on their viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_))
    area->viewport()->setAcceptDrops(control_.OLEDropMode() == 1);
  if (control_.MousePointer() == vbDefault)
    widget_->unsetCursor();
  else
    widget_->setCursor(CursorFor(control_.MousePointer(), control_.MouseIcon()));
  if (!control_.TabStop() && widget_->focusPolicy() != Qt::NoFocus) widget_->setFocusPolicy(Qt::ClickFocus);
}

bool WidgetPeer::TakeFocus() {
  if (!widget_) return false;
  widget_->setFocus(Qt::OtherFocusReason);
  return true;
}

void WidgetPeer::Repaint() {
  if (widget_) widget_->repaint();
}

// ---- making peers ----

std::unique_ptr<Peer> MakePeer(Control& control) {
  if (auto* menu = dynamic_cast<Menu*>(&control)) {
    auto* formPeer = dynamic_cast<FormPeer*>(control.ParentForm()->GetPeer());
    if (formPeer == nullptr) return nullptr;
    return std::make_unique<MenuPeer>(*menu, *formPeer);
  }
  if (ParentWidgetFor(control) == nullptr || dynamic_cast<TimerControl*>(&control) != nullptr) return nullptr;
  if (auto* list = dynamic_cast<ListBox*>(&control)) return std::make_unique<ListBoxPeer>(*list);
  if (auto* combo = dynamic_cast<ComboBox*>(&control)) return std::make_unique<ComboBoxPeer>(*combo);
  if (auto* box = dynamic_cast<TextBox*>(&control)) return std::make_unique<TextBoxPeer>(*box);
  if (auto* button = dynamic_cast<CommandButton*>(&control)) return std::make_unique<CommandButtonPeer>(*button);
  if (auto* check = dynamic_cast<CheckBox*>(&control)) return std::make_unique<CheckBoxPeer>(*check);
  if (auto* option = dynamic_cast<OptionButton*>(&control)) return std::make_unique<OptionButtonPeer>(*option);
  if (auto* frame = dynamic_cast<Frame*>(&control)) return std::make_unique<FramePeer>(*frame);
  if (auto* label = dynamic_cast<Label*>(&control)) return std::make_unique<LabelPeer>(*label);
  if (auto* bar = dynamic_cast<ScrollBar*>(&control)) return std::make_unique<ScrollBarPeer>(*bar);
  if (auto* line = dynamic_cast<Line*>(&control)) return std::make_unique<LinePeer>(*line);
  if (auto* box = dynamic_cast<PictureBox*>(&control)) return std::make_unique<PictureBoxPeer>(*box);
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
