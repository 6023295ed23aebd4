#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace surftest {

// Tests that show forms: each test's forms and their widgets are gone before the next begins.
class ShownFormsTest : public testing::Test {
 protected:
  ~ShownFormsTest() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QWidget* WidgetOf(const tk::Control& control) {
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer());
    return peer != nullptr ? peer->Widget() : nullptr;
  }
};

}  // namespace surftest
