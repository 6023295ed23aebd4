#include "platform/toolkit/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/ModalHost.h"
#include "platform/toolkit/TimerControl.h"

namespace tk {
namespace {

ModalHost* modalHost = nullptr;
bool endRequested = false;
int endCode = 0;

}  // namespace

void SetModalHost(ModalHost* host) {
  modalHost = host;
}
ModalHost* CurrentModalHost() {
  return modalHost;
}

void DoEvents() {
  if (auto* backend = detail::ActiveBackend()) backend->ProcessEvents();
  platform::DeliverBackgroundCompletions();
  detail::FireDueTimers();
  detail::CollectDeadForms();
}

void WaitForEvents(int64_t maxMs) {
  maxMs = std::max<int64_t>(0, maxMs);
  if (auto* backend = detail::ActiveBackend()) {
    backend->WaitForEvents(maxMs);
  } else {
    // Without a display only timers can end the wait early.
    int64_t next = detail::MillisecondsUntilNextTimer();
    platform::CurrentClock().Sleep(next < 0 ? maxMs : std::min(next, maxMs));
  }
  DoEvents();
}

float Timer() {
  auto wall = platform::CurrentClock().WallTime();
  std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceSecond = wall - std::chrono::system_clock::from_time_t(seconds);
  double fraction = std::chrono::duration<double>(sinceSecond).count();
  double sinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  return static_cast<float>(sinceMidnight >= 86400.0 ? sinceMidnight - 86400.0 : sinceMidnight);
}

int RunMainLoop() {
  auto* backend = detail::ActiveBackend();
  int code = endCode;
  if (endRequested) {
    // The program ended while it was starting: there is no loop to run.
  } else if (backend != nullptr) {
    code = backend->RunMainLoop();
  } else {
    // Without a display the loop only runs timers, until the program ends or no form is left.
    while (!endRequested && !Forms().empty()) {
      DoEvents();
      int64_t wait = detail::MillisecondsUntilNextTimer();
      std::this_thread::sleep_for(std::chrono::milliseconds(wait < 0 ? 10 : std::min<int64_t>(wait, 10)));
    }
    code = endCode;
  }
  DestroyAllForms();
  if (backend != nullptr) backend->FlushDeletions();
  endRequested = false;
  endCode = 0;
  return code;
}

void EndProgram(int exitCode) {
  endRequested = true;
  endCode = exitCode;
  if (auto* backend = detail::ActiveBackend()) backend->Quit(exitCode);
}

}  // namespace tk
