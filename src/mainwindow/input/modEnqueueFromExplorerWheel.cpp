// The wheel over the main window: zoom with Ctrl, otherwise scroll a tall page and turn the page
// after a number of notches at its edge.
#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modViewerState.h"

namespace mainwindow {

int16_t WheelEdgeNotches = 0;

namespace {

constexpr int32_t kControlOnly = 8;  // MK_CONTROL and nothing else: no other key, no button held

WheelOutcome Counter(int16_t counter) {
  WheelOutcome outcome;
  outcome.counter = counter;
  return outcome;
}

// A notch at an edge: counted until there were N of them, then the page turns. After a turn from
// a scrolled page the counter is -1, and turning back from one opens the previous page at its
// bottom. None when the setting is no whole number, which ends the handling.
std::optional<WheelOutcome> AtEdge(const WheelInputs& in, int16_t counter, bool back, bool scrolled) {
  const std::optional<int16_t> needed = modMainStart::Integer16Of(in.edgeCount);
  if (!needed) return std::nullopt;
  if (counter < *needed) return Counter(static_cast<int16_t>(counter + 1));
  WheelOutcome outcome = Counter(scrolled ? -1 : 0);
  const bool enabled = back ? in.backEnabled : in.forwardEnabled;
  if (enabled) outcome.command = back ? WheelCommand::TurnBack : WheelCommand::TurnForward;
  outcome.openAtBottom = back && scrolled;
  return outcome;
}

// One scroll step of 2 x k x SmallChange; it stops at the bar's ends.
std::optional<WheelOutcome> Scroll(const WheelInputs& in, bool up) {
  const std::optional<double> k = modMainStart::NumberOf(in.jump);
  if (!k) return std::nullopt;
  const ScrollBarValues& bar = in.bar;
  const double step = 2 * *k * bar.smallChange;
  const double t = up ? bar.value - step : bar.value + step;
  double value = up ? (t <= bar.min ? bar.min : modMainStart::RoundHalfToEven(t))
                    : (t >= bar.max ? bar.max : modMainStart::RoundHalfToEven(t));
  value = std::clamp(value, static_cast<double>(std::min(bar.min, bar.max)),
                     static_cast<double>(std::max(bar.min, bar.max)));
  WheelOutcome outcome = Counter(0);
  outcome.scrollTo = static_cast<int>(value);
  return outcome;
}

WheelOutcome Zoom(int32_t delta, const WheelInputs& in) {
  WheelOutcome outcome = Counter(0);
  if (in.zoomBusy) return outcome;
  if (delta > 0 && in.zoomInEnabled) outcome.command = WheelCommand::ZoomIn;
  if (delta < 0 && in.zoomOutEnabled) outcome.command = WheelCommand::ZoomOut;
  return outcome;
}

std::optional<WheelOutcome> OnTallPage(int32_t delta, const WheelInputs& in, int16_t counter) {
  if (delta == 0) return Counter(0);
  const bool up = delta > 0;
  const bool atTop = in.bar.value == in.bar.min, atBottom = in.bar.value == in.bar.max;
  // Toward the edge the wheel points at, the notches are counted; the first notch after a turn
  // away from the other edge is swallowed.
  if (in.turnPages && (up ? atTop : atBottom)) return AtEdge(in, counter, up, true);
  if (in.turnPages && (up ? atBottom : atTop) && counter < 0) return Counter(static_cast<int16_t>(counter + 1));
  return Scroll(in, up);
}

std::optional<WheelOutcome> OnFittingPage(int32_t delta, const WheelInputs& in, int16_t counter) {
  if (!in.turnPages || delta == 0) return Counter(0);
  return AtEdge(in, counter, delta > 0, false);
}

// The main window's item that carries a command out, and its handler.
struct CommandItem {
  tk::Menu frmMain::*item;
  void (frmMain::*click)();
};

std::optional<CommandItem> ItemOf(WheelCommand command) {
  switch (command) {
    case WheelCommand::ZoomIn:
      return CommandItem{&frmMain::MenuAumentar, &frmMain::MenuAumentar_Click};
    case WheelCommand::ZoomOut:
      return CommandItem{&frmMain::MenuReducir, &frmMain::MenuReducir_Click};
    case WheelCommand::TurnBack:
      return CommandItem{&frmMain::MenuAnterior, &frmMain::MenuAnterior_Click};
    case WheelCommand::TurnForward:
      return CommandItem{&frmMain::MenuSiguiente, &frmMain::MenuSiguiente_Click};
    case WheelCommand::None:
      break;
  }
  return std::nullopt;
}

bool Enabled(frmMain* main, WheelCommand command) {
  return main != nullptr && (main->*ItemOf(command)->item).Enabled();
}

}  // namespace

WheelOutcome WheelNotch(int32_t keys, int32_t delta, const WheelInputs& inputs, int16_t counter) {
  if (inputs.showingPage) return {};
  if (keys == kControlOnly) return Zoom(delta, inputs);
  const std::optional<WheelOutcome> outcome =
      inputs.verticalScale > 0 ? OnTallPage(delta, inputs, counter) : OnFittingPage(delta, inputs, counter);
  return outcome.value_or(WheelOutcome{});
}

namespace {

void RunWheelNotch(int32_t keys, int32_t delta) {
  frmMain* main = mainwindow::LoadedMainWindow();
  // A notch works on the page on screen: one kept turns only got to comes first.
  if (main != nullptr) main->ShowTurnPassed();
  const ConfigStore& config = modMainStart::AppConfig;
  WheelInputs inputs;
  inputs.showingPage = viewer::ShowingPage;
  inputs.zoomBusy = viewer::ZoomBusy;
  inputs.verticalScale = viewer::ScrollScale[0];
  if (main != nullptr) {
    const tk::ScrollBar& bar = main->VScroll1;
    inputs.bar = {bar.Value(), bar.Min(), bar.Max(), bar.SmallChange()};
  }
  inputs.turnPages = cfg::Flag(config, cfg::kWheelTurnsSlot);
  inputs.jump = config.Slot(cfg::kWheelJumpSlot);
  inputs.edgeCount = config.Slot(cfg::kWheelEdgeCountSlot);
  inputs.backEnabled = Enabled(main, WheelCommand::TurnBack);
  inputs.forwardEnabled = Enabled(main, WheelCommand::TurnForward);
  inputs.zoomInEnabled = Enabled(main, WheelCommand::ZoomIn);
  inputs.zoomOutEnabled = Enabled(main, WheelCommand::ZoomOut);
  const WheelOutcome outcome = WheelNotch(keys, delta, inputs, WheelEdgeNotches);
  try {
    if (outcome.openAtBottom) viewer::SavedScrollPos[0] = 1.0;
    if (outcome.scrollTo && main != nullptr) main->VScroll1.SetValue(*outcome.scrollTo);
    const std::optional<CommandItem> item = ItemOf(outcome.command);
    if (item && main != nullptr) (main->*item->click)();
  } catch (...) {
    return;  // the handling ends at the failure; the counter keeps its value
  }
  if (outcome.counter) WheelEdgeNotches = *outcome.counter;
}

}  // namespace

void HandleMouseWheel(int32_t keys, int32_t delta) {
  RunWheelNotch(keys, delta);
}

}  // namespace mainwindow
