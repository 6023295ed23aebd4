/*
 * Forwards read-ahead jobs, and cancellations by id, to the platform's shared background queue.
 */
#include "viewer/ReadAheadLane.h"

#include "platform/WorkPool.h"

namespace viewer {

uint64_t ReadAheadLane::Post(Job job) {
  return platform::BackgroundJobs().Post(std::move(job));
}

void ReadAheadLane::Cancel(uint64_t id) {
  platform::BackgroundJobs().Cancel(id);
}

}  // namespace viewer
