#include "mainwindow/display/DoublePagePanel.h"

#include <utility>

#include "dialogs/frmDoublePageConfig.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {
namespace {

DoublePagePanel& Replaced() {
  static DoublePagePanel panel;
  return panel;
}

}  // namespace

ScopedDoublePagePanel::ScopedDoublePagePanel(DoublePagePanel panel)
    : previous_(std::exchange(Replaced(), std::move(panel))) {}

ScopedDoublePagePanel::~ScopedDoublePagePanel() {
  Replaced() = std::move(previous_);
}

void ShowDoublePagePanel(frmMain& owner) {
  if (const DoublePagePanel& panel = Replaced())
    panel(owner);
  else
    tk::FormOf<frmDoublePageConfig>().ShowOver(owner);
}

}  // namespace mainwindow
