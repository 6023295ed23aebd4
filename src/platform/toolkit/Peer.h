#pragma once

// The on-screen side of a control. Controls keep their own state; a peer exists only while the
// control's form is shown and mirrors that state into a window of the display backend.
namespace tk {

class Control;

// What changed, so a peer need not rebuild everything (a list of thousands of rows).
enum class Aspect { All, Geometry, Visible, Enabled, Text, Look, Items, Selection, Value, Cursor, Focus };

class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Sync(Aspect aspect) = 0;
  virtual void ItemInserted(int /*index*/) { Sync(Aspect::Items); }
  virtual void ItemRemoved(int /*index*/) { Sync(Aspect::Items); }
  virtual void ItemChanged(int /*index*/) { Sync(Aspect::Items); }
  virtual bool TakeFocus() { return false; }
  virtual void Repaint() {}
  virtual void PaintPending() {}
  // Windows only: to the front of the other windows; draw the user's eye (taskbar flash).
  virtual void BringToFront() {}
  virtual void Alert() {}
  // The row under a point of the control (pixels), -1 when none; lists only.
  virtual int ItemAt(int /*x*/, int /*y*/) const { return -2; }
};

}  // namespace tk
