// The peers of command buttons, check boxes, option buttons and frames.
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {
namespace {

class CommandButtonPeer : public WidgetPeer {
 public:
  explicit CommandButtonPeer(CommandButton& button) : WidgetPeer(button, new QPushButton), button_(button) {
    // Nothing touches the peer after input::Command, so the click's handler may destroy the
    // button.
    QObject::connect(static_cast<QPushButton*>(widget_.data()), &QPushButton::clicked,
                     [this] { input::Command(button_); });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QPushButton*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text) widget->setText(Shown(button_.Caption()));
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      const PictureRef& picture = button_.Picture();
      // Without the graphical style or a picture with content, an empty icon is set, which also
      // removes one shown before.
      bool graphical = button_.Style() == vbButtonGraphical && picture && !picture->Empty();
      widget->setIcon(graphical ? QIcon(QPixmap::fromImage(ToQImage(*picture))) : QIcon());
      // Without this Qt would shrink a larger picture to the style's default icon size.
      if (graphical) widget->setIconSize(QSize(picture->Width(), picture->Height()));
    }
  }

 private:
  CommandButton& button_;
};

class CheckBoxPeer : public WidgetPeer {
 public:
  explicit CheckBoxPeer(CheckBox& box) : WidgetPeer(box, new QCheckBox), box_(box) {
    auto* widget = static_cast<QCheckBox*>(widget_.data());
    // Qt has already changed its own check mark when this runs. UserToggled lets the control
    // decide its value, and the Sync writes that back so that both agree. The handler may have
    // destroyed the box, so PeerAlive comes before any use of the peer.
    QObject::connect(widget, &QCheckBox::clicked, [this, widget] {
      box_.UserToggled();
      if (PeerAlive(widget)) Sync(Aspect::Value);
    });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QCheckBox*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text) {
      QString text = Shown(box_.Caption());
      // Qt takes a single & as the mark of an access key, so "A & B" is passed as "A && B" to show
      // as written.
      if (box_.LiteralCaption()) text.replace('&', QStringLiteral("&&"));
      widget->setText(text);
    }
    if (aspect == Aspect::All || aspect == Aspect::Value) {
      // Setting a state from code does not emit clicked, so this cannot loop back into
      // UserToggled. Qt::PartiallyChecked also makes the widget step through three states on later
      // clicks, which the Sync after each click corrects.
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
    // With Qt's exclusion on, setChecked(false) on the checked button of a group would also be
    // ignored, and SyncOwn could not switch it off.
    widget->setAutoExclusive(false);  // the toolkit keeps one per container on
    // Without Qt's exclusion, a click on a button that is on switches it off in Qt. The Sync
    // afterwards restores the mark if the option's value is still on.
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
  // The widget's type is settled here from the border style, and SyncOwn does not swap it. The
  // cast gives both branches of the choice the same pointer type.
  explicit FramePeer(Frame& frame)
      : WidgetPeer(frame, frame.BorderStyle() != 0 ? static_cast<QWidget*>(new QGroupBox) : new QWidget),
        frame_(frame) {
    widget_->setAutoFillBackground(true);  // a frame shows its back colour
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    // A frame without a border is a plain QWidget, so the cast gives null and the caption is not
    // shown.
    auto* box = qobject_cast<QGroupBox*>(widget_);
    if (box != nullptr && (aspect == Aspect::All || aspect == Aspect::Text)) box->setTitle(Q(frame_.Caption()));
  }

 private:
  Frame& frame_;
};

}  // namespace

// Gives nullptr for a control of another kind. The casts also match derived classes, and the first
// match wins.
std::unique_ptr<Peer> MakeButtonPeer(Control& control) {
  if (auto* button = dynamic_cast<CommandButton*>(&control)) return std::make_unique<CommandButtonPeer>(*button);
  if (auto* check = dynamic_cast<CheckBox*>(&control)) return std::make_unique<CheckBoxPeer>(*check);
  if (auto* option = dynamic_cast<OptionButton*>(&control)) return std::make_unique<OptionButtonPeer>(*option);
  if (auto* frame = dynamic_cast<Frame*>(&control)) return std::make_unique<FramePeer>(*frame);
  return nullptr;
}

}  // namespace tk::qt
