#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

#include "core/HookSlot.h"

// Where the read-ahead's decodes run: the platform's background lane, whose results the event loop
// brings back to the thread of the windows. Tests install a lane that runs its jobs when told.
namespace viewer {

class ReadAheadLane {
 public:
  // What a job gives back, run later on the thread of the windows.
  using Completion = std::function<void()>;
  using Job = std::function<Completion(std::stop_token)>;

  virtual ~ReadAheadLane() = default;
  // Queues a job behind the others; the id is never 0.
  virtual uint64_t Post(Job job);
  // A queued job never runs, a running one is asked to stop; its completion is never run.
  virtual void Cancel(uint64_t id);
};

inline ReadAheadLane& CurrentReadAheadLane() {
  return core::HookSlot<ReadAheadLane>::Current();
}
using ScopedReadAheadLane = core::HookSlot<ReadAheadLane>::Scoped;

}  // namespace viewer
