// Processor time of a one-second WaitSeconds (window events dispatched) beside a plain
// one-second sleep, both on the real clock, with the display backend the program uses.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

// state.range(0): the slideshow's 50-ms tick runs during the wait (1) or not (0). The resource
// window's three timers that run from its load tick in both.
static void BM_WaitSeconds(benchmark::State& state) {
  frmResources& resources = tk::FormOf<frmResources>();
  resources.TimerAutoShow.SetEnabled(state.range(0) != 0);
  for (auto _ : state) ui::WaitSeconds(1);
  resources.TimerAutoShow.SetEnabled(false);
}
BENCHMARK(BM_WaitSeconds)
    ->ArgName("slideshow")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same wait as a loop that dispatches events until the clock has passed the end, without
// blocking between rounds: what the wait would cost without its blocking step.
static void BM_PollingWait(benchmark::State& state) {
  for (auto _ : state) {
    int64_t end = platform::CurrentClock().Milliseconds() + 1000;
    while (platform::CurrentClock().Milliseconds() < end) tk::DoEvents();
  }
}
BENCHMARK(BM_PollingWait)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_SleepOneSecond(benchmark::State& state) {
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(1));
}
BENCHMARK(BM_SleepOneSecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tk::Load(tk::FormOf<frmResources>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  return 0;
}
