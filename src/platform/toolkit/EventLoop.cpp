#include "platform/toolkit/EventLoop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/FormsInternal.h"
#include "platform/toolkit/ModalHost.h"
#include "platform/toolkit/TimerControl.h"

namespace tk {
namespace {

ModalHost* modalHost = nullptr;
// Without a display the deferred calls wait here for DoEvents.
std::deque<std::function<void()>> deferredCalls;
// Calls waiting until no handler runs, and whether a pass of the loop will look at them.
std::deque<std::function<void()>> outsideHandlerCalls;
bool outsideHandlerPassPosted = false;
// Without a display the watched descriptors wait here for DoEvents.
struct Watch {
  int fd;
  std::function<void()> ready;
};
std::vector<Watch> watches;

void RunDeferredCalls() {
  std::deque<std::function<void()>> due;
  due.swap(deferredCalls);
  for (std::function<void()>& call : due) call();
}
bool endRequested = false;
int endCode = 0;

// A call at the loop's next pass, not counted as a handler.
void PostToLoop(std::function<void()> call) {
  if (auto* backend = detail::ActiveBackend())
    backend->PostCall(std::move(call));
  else
    deferredCalls.push_back(std::move(call));
}

void RunOutsideHandlerCalls() {
  while (!outsideHandlerCalls.empty() && detail::RunningHandlers() == 0) {
    std::function<void()> call = std::move(outsideHandlerCalls.front());
    outsideHandlerCalls.pop_front();
    detail::HandlerScope scope(nullptr);
    call();
  }
}

void DeliverCompletions() {
  detail::HandlerScope scope(nullptr);
  platform::DeliverBackgroundCompletions();
}

void RunReadyWatches() {
  if (watches.empty()) return;
  std::vector<pollfd> polled;
  for (const Watch& watch : watches) polled.push_back({watch.fd, POLLIN, 0});
  if (poll(polled.data(), polled.size(), 0) <= 0) return;
  std::vector<std::function<void()>> ready;
  std::vector<Watch> waiting;
  for (size_t i = 0; i < polled.size(); ++i) {
    if (polled[i].revents == 0) {
      waiting.push_back(std::move(watches[i]));
      continue;
    }
    close(watches[i].fd);
    ready.push_back(std::move(watches[i].ready));
  }
  watches = std::move(waiting);
  for (const std::function<void()>& call : ready) {
    detail::HandlerScope scope(nullptr);
    call();
  }
}

}  // namespace

namespace detail {

// Posted again whenever the outermost handler returns; a pass that finds a handler running (it
// came inside a wait of one) leaves the calls for the next.
void ArmOutsideHandlerCalls() {
  if (outsideHandlerCalls.empty() || outsideHandlerPassPosted) return;
  outsideHandlerPassPosted = true;
  PostToLoop([] {
    outsideHandlerPassPosted = false;
    RunOutsideHandlerCalls();
  });
}

void DropOutsideHandlerCalls() {
  outsideHandlerCalls.clear();
}

}  // namespace detail

void WatchUntilReadable(int fd, std::function<void()> ready) {
  if (fd < 0) return;
  if (auto* backend = detail::ActiveBackend())
    backend->WatchUntilReadable(fd, std::move(ready));
  else
    watches.push_back({fd, std::move(ready)});
}

void PostOutsideHandlers(std::function<void()> call) {
  outsideHandlerCalls.push_back(std::move(call));
  detail::ArmOutsideHandlerCalls();
}

ProgramCodeRunning::ProgramCodeRunning() {
  detail::EnterHandler();
}

ProgramCodeRunning::~ProgramCodeRunning() {
  detail::LeaveHandler();
}

void SetModalHost(ModalHost* host) {
  modalHost = host;
}
ModalHost* CurrentModalHost() {
  return modalHost;
}

bool HandlerRunning() {
  return detail::RunningHandlers() > 0;
}

bool MenuOpen() {
  auto* backend = detail::ActiveBackend();
  return backend != nullptr && backend->MenuOpen();
}

void WhenNoMenuOpen(std::function<void()> call) {
  auto run = [call = std::move(call)] {
    detail::HandlerScope scope(nullptr);
    call();
  };
  if (auto* backend = detail::ActiveBackend())
    backend->WhenNoMenuOpen(std::move(run));
  else
    deferredCalls.push_back(std::move(run));
}

void DoEvents() {
  if (auto* backend = detail::ActiveBackend())
    backend->ProcessEvents();
  else
    RunDeferredCalls();
  RunReadyWatches();
  DeliverCompletions();
  detail::FireDueTimers();
  detail::CollectDeadForms();
  RunOutsideHandlerCalls();
}

void PostDeferred(std::function<void()> call) {
  PostToLoop([call = std::move(call)] {
    detail::HandlerScope scope(nullptr);
    call();
  });
}

void WaitForEvents(int64_t maxMs) {
  maxMs = std::max<int64_t>(0, maxMs);
  if (auto* backend = detail::ActiveBackend()) {
    backend->WaitForEvents(maxMs);
  } else {
    // Without a display only timers and deferred calls can end the wait early.
    int64_t next = deferredCalls.empty() ? detail::MillisecondsUntilNextTimer() : 0;
    platform::CurrentClock().Sleep(next < 0 ? maxMs : std::min(next, maxMs));
  }
  DoEvents();
}

bool WaitLettingEventsRun(const std::function<bool()>& done, int quietMs) {
  const auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
  while (std::chrono::steady_clock::now() < quietUntil) {
    if (done()) return true;
    if (platform::GivenUp()) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Any event, a background job's end among them, ends a slice sooner. The work waited for takes
  // real time: without a display a slice passes on the real clock, never the installed one.
  constexpr int64_t kSliceMs = 10, kSliceWithoutDisplayMs = 1;
  for (;;) {
    if (done()) return true;
    if (platform::GivenUp()) return false;
    if (auto* backend = detail::ActiveBackend())
      backend->WaitForEvents(kSliceMs);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(kSliceWithoutDisplayMs));
    DoEvents();
  }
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
