#pragma once

// What the Qt peers of the control families share; only toolkit/qt/ includes this.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/qt/QtPeers.h"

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

// Whether the peer of a widget still exists: a handler that hides or unloads the window destroys
// the peer at once, while the widget whose signal is running waits for its deferred deletion.
inline bool PeerAlive(const QWidget* widget) {
  return widget->property(kControlProperty).isValid();
}

// Captions keep CR LF line ends, as the program writes them; the screen wants LF.
inline QString Shown(const std::string& text) {
  return Q(text).replace("\r\n", "\n");
}

// The text alignment of a control (vbLeftJustify, vbRightJustify, vbCenter).
Qt::Alignment AlignmentFor(int alignment);

// The peer of a control of one family (nullptr for a control of another).
std::unique_ptr<Peer> MakeTextPeer(Control& control);       // labels, text boxes
std::unique_ptr<Peer> MakeButtonPeer(Control& control);     // command buttons, check boxes, options, frames
std::unique_ptr<Peer> MakeListPeer(Control& control);       // list and combo boxes
std::unique_ptr<Peer> MakeScrollBarPeer(Control& control);  // both scroll bars
std::unique_ptr<Peer> MakePicturePeer(Control& control);    // picture boxes, images, shapes, lines

}  // namespace tk::qt
