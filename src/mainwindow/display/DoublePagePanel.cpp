/*
 * Shows the double-page settings through a replaceable function held in one static, which starts
 * empty and so selects the real form. ScopedDoublePagePanel swaps its panel in and puts the
 * previous one back, so nested scopes must end in reverse order.
 */
#include "mainwindow/display/DoublePagePanel.h"

#include <utility>

#include "dialogs/frmDoublePageConfig.h"
#include "mainwindow/commands/WindowOwners.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {
namespace {

DoublePagePanel& ReplacedPanel() {
  static DoublePagePanel panel;
  return panel;
}

}  // namespace

ScopedDoublePagePanel::ScopedDoublePagePanel(DoublePagePanel panel)
    : previous_(std::exchange(ReplacedPanel(), std::move(panel))) {}

ScopedDoublePagePanel::~ScopedDoublePagePanel() {
  ReplacedPanel() = std::move(previous_);
}

void ShowDoublePagePanel(frmMain& owner) {
  if (const DoublePagePanel& panel = ReplacedPanel())
    panel(owner);
  else
    tk::FormOf<frmDoublePageConfig>().ShowOver(owner, DoublePageItems(owner));
}

}  // namespace mainwindow
