#pragma once

#include <QCoreApplication>
#include <QEvent>

#include "mainwindow/MainWindowFixture.h"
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
};
