#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <cstdint>

#include "mainwindow/MainWindowFixture.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "support/QtApplication.h"

// Tests of the main window shown on a display (offscreen in the test run); every window is gone
// again after each test.
class MainWindowShownTest : public MainWindowTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  ~MainWindowShownTest() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A pixel of a grabbed picture as a window colour.
  static uint32_t ColourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return tk::RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
  }
};
