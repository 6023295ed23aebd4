// Qt input to the toolkit's events: keys as virtual-key codes, mouse buttons with the extra two,
// the wheel as notches, drops as file lists, focus changes.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyMap.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace tk::qt {
namespace {

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return vbLeftButton;
    case Qt::RightButton:
      return vbRightButton;
    case Qt::MiddleButton:
      return vbMiddleButton;
    case Qt::BackButton:
      return vbXButton1;
    case Qt::ForwardButton:
      return vbXButton2;
    default:
      return 0;
  }
}

int HeldButtons(Qt::MouseButtons buttons) {
  return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
         ((buttons & Qt::MiddleButton) ? 4 : 0);
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
  return ShiftMaskFromQt(static_cast<int>(modifiers), 0, true);
}

int WheelFlags(const QWheelEvent& event) {
  int flags = 0;
  Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) flags |= input::MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= input::MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= input::MK_MBUTTON;
  if (buttons & Qt::BackButton) flags |= input::MK_XBUTTON1;
  if (buttons & Qt::ForwardButton) flags |= input::MK_XBUTTON2;
  if (event.modifiers() & Qt::ShiftModifier) flags |= input::MK_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) flags |= input::MK_CONTROL;
  return flags;
}

// Widgets that scroll by themselves keep the wheel.
bool ScrollsNatively(QObject* watched) {
  for (QObject* o = watched; o != nullptr; o = o->parent()) {
    if (qobject_cast<QAbstractScrollArea*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QScrollBar*>(o))
      return true;
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
  }
  return false;
}

class InputRouter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return Seen(event) ? false : OnKey(watched, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return SeenPress(watched, static_cast<QMouseEvent*>(event)) ? false : OnPress(watched, event);
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return Seen(event) ? false : OnMouse(watched, static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return Seen(event) ? false : OnWheel(watched, static_cast<QWheelEvent*>(event));
      case QEvent::DragEnter:
      case QEvent::DragMove:
        return OnDrag(watched, static_cast<QDragMoveEvent*>(event));
      case QEvent::Drop:
        return OnDrop(watched, static_cast<QDropEvent*>(event));
      case QEvent::FocusIn:
        OnFocus(watched);
        return false;
      default:
        return false;
    }
  }

 private:
  // An event ignored by a child travels on to its parents; it is ours only once.
  bool Seen(QEvent* event) {
    auto* input = static_cast<QInputEvent*>(event);
    bool seen = event == last_ && input->timestamp() == lastStamp_ && event->type() == lastType_;
    last_ = event;
    lastStamp_ = input->timestamp();
    lastType_ = event->type();
    return seen;
  }
  // The parents get a copy of a press a widget ignored (a button's right press), not the event
  // itself: a press like the last one that reaches a parent of the last one's widget is that copy,
  // so the press reaches one control only.
  bool SeenPress(QObject* watched, QMouseEvent* event) {
    if (!(KeyOf(event) == lastPress_)) return false;
    for (QObject* o = lastPressTarget_ != nullptr ? lastPressTarget_->parent() : nullptr; o != nullptr; o = o->parent())
      if (o == watched) return true;
    return false;
  }
  // A handler's pop-up runs presses of its own: the press is remembered again once handled.
  bool OnPress(QObject* watched, QEvent* event) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (!watched->isWidgetType()) return OnMouse(watched, press);
    const PressKey key = KeyOf(press);
    const QPointer<QObject> target(watched);  // the handler may close the window
    const auto remember = [&] {
      lastPress_ = key;
      lastPressTarget_ = target;
    };
    remember();
    const bool handled = OnMouse(watched, press);
    remember();
    return handled;
  }

  static QPoint PositionIn(const Control& control, QObject* watched, QPointF position) {
    WidgetPeer* peer = WidgetPeerOf(&control);
    if (peer == nullptr || !watched->isWidgetType()) return position.toPoint();
    QWidget* area = control.ParentForm() == &control ? peer->ChildArea() : peer->Widget();
    QPoint global = static_cast<QWidget*>(watched)->mapToGlobal(position.toPoint());
    return area->mapFromGlobal(global);
  }

  bool OnKey(QObject* watched, QKeyEvent* event) {
    Control* control = ControlOf(watched);
    if (control == nullptr) return false;
    bool press = event->type() == QEvent::KeyPress;
    int key = event->key();
    int vk = VirtualKeyFromQt(key, event->modifiers() & Qt::KeypadModifier, static_cast<int>(event->nativeScanCode()));
    int shift = ShiftMaskFromQt(static_cast<int>(event->modifiers()), key, press);
    if (!press) {
      if (vk != 0) input::KeyUp(*control, vk, shift);
      return false;
    }
    // A KeyDown handler may unload the window: the control (perhaps made at run time) is gone then.
    // A key code set to 0 keeps the key from the widget's own handling (an arrow never also moves
    // a list's selection); its character still raises KeyPress.
    Form* form = control->ParentForm();
    const bool swallowed = vk != 0 && input::KeyDown(*control, vk, shift) == 0;
    if (form != nullptr && !form->IsLoaded()) return true;
    int ascii = KeyAsciiFromQt(key, static_cast<int>(event->modifiers()), S(event->text()));
    if (ascii == 0) return swallowed;
    int left = input::KeyPress(*control, ascii);
    if (left == 0 || swallowed) return true;
    return std::string(control->Kind()) == "CommandButton" && (ascii == 13 || ascii == 32);
  }

  bool OnMouse(QObject* watched, QMouseEvent* event) {
    Control* control = ControlOf(watched);
    if (control == nullptr) return false;
    QPoint at = PositionIn(*control, watched, event->position());
    int shift = ShiftOf(event->modifiers());
    switch (event->type()) {
      case QEvent::MouseMove:
        if (input::MouseMove(*control, HeldButtons(event->buttons()), shift, at.x(), at.y()))
          return KeptFromWidget(*control);
        if (auto* list = dynamic_cast<ListBox*>(control)) return KeepsMarksUnderDrag(*list, event);
        break;
      case QEvent::MouseButtonRelease:
        if (input::MouseRelease(*control, ButtonCode(event->button()), shift, at.x(), at.y()))
          return KeptFromWidget(*control);
        break;
      default: {
        input::MousePress(*control, ButtonCode(event->button()), shift, at.x(), at.y());
        if (auto* list = dynamic_cast<ListBox*>(control)) return OnListPress(*list, watched, event);
      }
    }
    return input::IsPassive(*control);
  }

  // Input the gate kept reaches the widget later, through the control: a list's marks follow a
  // kept drag only once it is done. A widget that took the press itself (a button, a scroll bar)
  // takes its release and moves too, or it would go on as though still held; a button's click the
  // gate keeps as a command.
  static bool KeptFromWidget(const Control& control) {
    return input::IsPassive(control) || dynamic_cast<const ListBox*>(&control) != nullptr;
  }

  // Lists keep their selection rules themselves (the press has reached the list already): the
  // widget only shows the result.
  static bool OnListPress(ListBox& list, QObject* watched, QMouseEvent* event) {
    auto* widget = qobject_cast<QListWidget*>(watched->parent());
    if (widget == nullptr || event->button() != Qt::LeftButton) return false;
    if (list.GetPeer() != nullptr) list.GetPeer()->Sync(Aspect::Selection);
    widget->setFocus(Qt::MouseFocusReason);
    return true;
  }

  // Under a held left button a simple multi-select list has moved its caret only; Qt's own drag
  // would toggle every row the pointer crosses.
  static bool KeepsMarksUnderDrag(const ListBox& list, QMouseEvent* event) {
    return list.MultiSelect() == vbMultiSelectSimple && (event->buttons() & Qt::LeftButton);
  }

  bool OnWheel(QObject* watched, QWheelEvent* event) {
    Control* control = ControlOf(watched);
    if (control == nullptr || ScrollsNatively(watched) || control->ParentForm() == nullptr) return false;
    input::Wheel(*control->ParentForm(), WheelFlags(*event), event->angleDelta().y());
    return true;
  }

  static Control* DropTarget(QObject* watched) {
    Control* control = ControlOf(watched);
    return control != nullptr && control->OLEDropMode() == 1 ? control : nullptr;
  }

  bool OnDrag(QObject* watched, QDragMoveEvent* event) {
    if (DropTarget(watched) == nullptr || !event->mimeData()->hasUrls()) return false;
    event->acceptProposedAction();
    return true;
  }

  bool OnDrop(QObject* watched, QDropEvent* event) {
    Control* control = DropTarget(watched);
    if (control == nullptr || !event->mimeData()->hasUrls()) return false;
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
      if (url.isLocalFile()) files.push_back(S(url.toLocalFile()));
    }
    event->acceptProposedAction();
    QPoint at = PositionIn(*control, watched, event->position());
    int button = (event->buttons() & Qt::RightButton) ? vbRightButton : vbLeftButton;
    input::Drop(*control, files, button, ShiftOf(event->modifiers()), at.x(), at.y());
    return true;
  }

  static void OnFocus(QObject* watched) {
    Control* control = ControlOf(watched);
    if (control != nullptr && control->ParentForm() != control && control->CanTakeFocus()) control->MoveFocusHere();
  }

  struct PressKey {
    QEvent::Type type = QEvent::None;
    quint64 stamp = 0;
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    bool operator==(const PressKey&) const = default;
  };
  static PressKey KeyOf(const QMouseEvent* event) {
    return {event->type(), event->timestamp(), event->globalPosition(), event->button(), event->buttons()};
  }
  PressKey lastPress_;
  QPointer<QObject> lastPressTarget_;
  QEvent* last_ = nullptr;
  quint64 lastStamp_ = 0;
  QEvent::Type lastType_ = QEvent::None;
};

}  // namespace

void WatchInput(QWidget* widget) {
  static InputRouter* router = new InputRouter;  // lives as long as the process, like the widgets it watches
  widget->installEventFilter(router);
  // The program follows the pointer with no button held too (the toolbar and the menu bar come out
  // for it); without tracking Qt drops those moves before any widget's filter sees them.
  widget->setMouseTracking(true);
}

}  // namespace tk::qt
