#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/qt/QtPeers.h"

// Input to shown windows on Qt's offscreen display, as the display delivers it.
namespace pmtest {

// The widget that shows a control; nullptr while its window is not shown.
inline QWidget* WidgetOf(tk::Control& control) {
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

// One key pressed and released; each event is new to the toolkit.
inline void Key(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  static ulong stamp = 0;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  press.setTimestamp(++stamp);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  release.setTimestamp(++stamp);
  QApplication::sendEvent(widget, &release);
}

// Digits, lower-case letters, "." and "," typed one by one.
inline void TypeText(QWidget* widget, const std::string& text) {
  for (char c : text) {
    int key = Qt::Key_0 + (c - '0');
    if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
    if (c == '.') key = Qt::Key_Period;
    if (c == ',') key = Qt::Key_Comma;
    Key(widget, key, QString(c));
  }
}

// A click, so the button takes the focus on the press.
inline void ClickWidget(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QApplication::processEvents();
}

}  // namespace pmtest
