#include "platform/toolkit/TimerControl.h"

#include <algorithm>
#include <vector>

#include "platform/Clock.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Form.h"

namespace tk {
namespace {

// Live timers in creation order. Never destroyed: a form still alive at the process's exit (one
// made before a start handed its paths to a running copy and ended) is destroyed with the form
// registry, after statics made later than it, and its timers leave this list then.
std::vector<TimerControl*>& LiveTimers() {
  static auto* timers = new std::vector<TimerControl*>;
  return *timers;
}

bool IsLive(TimerControl* timer) {
  auto& timers = LiveTimers();
  return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

int64_t Now() {
  return platform::CurrentClock().Milliseconds();
}

void Reschedule() {
  if (auto* backend = detail::ActiveBackend()) backend->ScheduleTimers(detail::MillisecondsUntilNextTimer());
}

}  // namespace

struct TimerAccess {
  static bool Armed(const TimerControl& t) {
    const Form* form = t.ParentForm();
    return form != nullptr && form->IsLoaded() && t.Enabled() && t.interval_ > 0;
  }
  static int64_t DueIn(const TimerControl& t, int64_t now) { return t.startedAt_ + t.interval_ - now; }
  static void Fire(TimerControl& t, int64_t now) {
    t.startedAt_ = now;
    t.ticking_ = true;
    t.Raise(t.Timer);
    t.ticking_ = false;
  }
  static bool Ticking(const TimerControl& t) { return t.ticking_; }
};

TimerControl::TimerControl(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetTabStop(false);
  LiveTimers().push_back(this);
}

TimerControl::~TimerControl() {
  std::erase(LiveTimers(), this);
}

int TimerControl::Interval() const {
  Touch();
  return interval_;
}

void TimerControl::SetInterval(int milliseconds) {
  Touch();
  milliseconds = std::max(0, milliseconds);
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  Restart();
}

bool TimerControl::Running() const {
  return TimerAccess::Armed(*this);
}

void TimerControl::Restart() {
  startedAt_ = Now();
  Reschedule();
}

void TimerControl::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  interval_ = static_cast<const TimerControl&>(other).interval_;
  startedAt_ = Now();
}

namespace detail {

int64_t FireDueTimers() {
  std::vector<TimerControl*> snapshot = LiveTimers();
  for (TimerControl* timer : snapshot) {
    // A handler that ran before may have destroyed or switched off this one.
    if (!IsLive(timer) || !TimerAccess::Armed(*timer) || TimerAccess::Ticking(*timer)) continue;
    int64_t now = Now();
    if (TimerAccess::DueIn(*timer, now) <= 0) TimerAccess::Fire(*timer, now);
  }
  int64_t next = MillisecondsUntilNextTimer();
  if (auto* backend = ActiveBackend()) backend->ScheduleTimers(next);
  return next;
}

int64_t MillisecondsUntilNextTimer() {
  int64_t now = Now();
  int64_t next = -1;
  for (TimerControl* timer : LiveTimers()) {
    if (!TimerAccess::Armed(*timer) || TimerAccess::Ticking(*timer)) continue;
    int64_t due = std::max<int64_t>(0, TimerAccess::DueIn(*timer, now));
    if (next < 0 || due < next) next = due;
  }
  return next;
}

}  // namespace detail
}  // namespace tk
