// The peer of scroll bars.
#include <QScrollBar>
#include <algorithm>

#include "platform/toolkit/ScrollBar.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {
namespace {

// Keeps a Qt scroll bar and its control in step both ways. SyncOwn pushes range, steps and value
// into the widget, while the widget's signals report the user's moves to the control. Pushes run
// under the guard that WidgetPeer::Sync holds, so Syncing() tells a pushed value from a user's.
class ScrollBarPeer : public WidgetPeer {
 public:
  explicit ScrollBarPeer(ScrollBar& bar)
      : WidgetPeer(bar, new QScrollBar(bar.Vertical() ? Qt::Vertical : Qt::Horizontal)), bar_(bar) {
    auto* widget = static_cast<QScrollBar*>(widget_.data());
    QObject::connect(widget, &QScrollBar::valueChanged, [this, widget](int value) {
      if (Syncing()) return;
      widget->isSliderDown() ? bar_.UserScrolling(value) : bar_.UserChanged(value);
    });
    QObject::connect(widget, &QScrollBar::sliderReleased, [this, widget] { bar_.UserReleasedThumb(widget->value()); });
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::All && aspect != Aspect::Value) return;
    auto* widget = static_cast<QScrollBar*>(widget_.data());
    // Qt wants the smaller bound first: Min 100, Max 0 becomes 0 to 100, drawn inverted. The range
    // precedes setValue, which clamps to it.
    widget->setRange(std::min(bar_.Min(), bar_.Max()), std::max(bar_.Min(), bar_.Max()));
    widget->setInvertedAppearance(bar_.Min() > bar_.Max());
    widget->setSingleStep(bar_.SmallChange());
    widget->setPageStep(bar_.LargeChange());
    widget->setValue(bar_.Value());
  }

 private:
  ScrollBar& bar_;
};

}  // namespace

std::unique_ptr<Peer> MakeScrollBarPeer(Control& control) {
  if (auto* bar = dynamic_cast<ScrollBar*>(&control)) return std::make_unique<ScrollBarPeer>(*bar);
  return nullptr;
}

}  // namespace tk::qt
