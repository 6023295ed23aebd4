// The wheel over the main window: zoom with Ctrl, otherwise scroll a tall page and turn the page
// after a number of notches at its edge.
#include <algorithm>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "ui/modEnqueueFromExplorerWindows.h"
#include "viewer/modViewerState.h"

namespace modEnqueueFromExplorer {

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
  const core::ScrollBarValues& bar = in.bar;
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
  const bool turns = in.turnPages == "1";
  const bool atTop = in.bar.value == in.bar.min, atBottom = in.bar.value == in.bar.max;
  // Toward the edge the wheel points at, the notches are counted; the first notch after a turn
  // away from the other edge is swallowed.
  if (turns && (up ? atTop : atBottom)) return AtEdge(in, counter, up, true);
  if (turns && (up ? atBottom : atTop) && counter < 0) return Counter(static_cast<int16_t>(counter + 1));
  return Scroll(in, up);
}

std::optional<WheelOutcome> OnFittingPage(int32_t delta, const WheelInputs& in, int16_t counter) {
  if (in.turnPages != "1" || delta == 0) return Counter(0);
  return AtEdge(in, counter, delta > 0, false);
}

// The main window's item whose Click carries the command out.
std::optional<core::MainItem> ItemOf(WheelCommand command) {
  switch (command) {
    case WheelCommand::ZoomIn:
      return core::MainItem::MenuAumentar;
    case WheelCommand::ZoomOut:
      return core::MainItem::MenuReducir;
    case WheelCommand::TurnBack:
      return core::MainItem::MenuAnterior;
    case WheelCommand::TurnForward:
      return core::MainItem::MenuSiguiente;
    case WheelCommand::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

WheelOutcome WheelNotch(int32_t keys, int32_t delta, const WheelInputs& inputs, int16_t counter) {
  if (inputs.showingPage) return {};
  if (keys == kControlOnly) return Zoom(delta, inputs);
  const std::optional<WheelOutcome> outcome =
      inputs.verticalScale > 0 ? OnTallPage(delta, inputs, counter) : OnFittingPage(delta, inputs, counter);
  return outcome.value_or(WheelOutcome{});
}

void HandleMouseWheel(int32_t keys, int32_t delta) {
  using core::MainItem;
  core::WindowProcHooks& main = core::CurrentWindowProcHooks();
  const ConfigStore& config = modMainStart::AppConfig;
  WheelInputs inputs;
  inputs.showingPage = viewer::ShowingPage;
  inputs.zoomBusy = viewer::ZoomBusy;
  inputs.verticalScale = viewer::ScrollScale[0];
  inputs.bar = main.VScroll1();
  inputs.turnPages = config.Slot(cfg::kWheelTurnsSlot);
  inputs.jump = config.Slot(cfg::kWheelJumpSlot);
  inputs.edgeCount = config.Slot(cfg::kWheelEdgeCountSlot);
  inputs.backEnabled = main.ItemEnabled(MainItem::MenuAnterior);
  inputs.forwardEnabled = main.ItemEnabled(MainItem::MenuSiguiente);
  inputs.zoomInEnabled = main.ItemEnabled(MainItem::MenuAumentar);
  inputs.zoomOutEnabled = main.ItemEnabled(MainItem::MenuReducir);
  const WheelOutcome outcome = WheelNotch(keys, delta, inputs, WheelEdgeNotches);
  try {
    if (outcome.openAtBottom) viewer::SavedScrollPos[0] = 1.0;
    if (outcome.scrollTo) main.SetVScroll1Value(*outcome.scrollTo);
    if (const std::optional<MainItem> item = ItemOf(outcome.command)) main.ItemClick(*item);
  } catch (...) {
    return;  // the handling ends at the failure; the counter keeps its value
  }
  if (outcome.counter) WheelEdgeNotches = *outcome.counter;
}

}  // namespace modEnqueueFromExplorer
