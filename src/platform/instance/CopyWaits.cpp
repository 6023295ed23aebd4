#include "platform/instance/CopyWaits.h"

#include <fstream>
#include <string>

#include "platform/EndRequest.h"

namespace platform {
namespace {

// How long `done` may wait each time: the stop of a copy is seen this often.
constexpr std::chrono::milliseconds kLookEvery{20};

}  // namespace

bool ProcessStopped(InstanceId process) {
  if (process <= 0) return false;
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  std::string stat;
  std::getline(file, stat);
  // The state follows the name, which may hold blanks and brackets.
  const size_t nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && stat.compare(nameEnd, 4, ") T ") == 0;
}

CopyWait WaitOnCopy(std::chrono::milliseconds bound, const std::function<InstanceId()>& copy, const CopyLook& done) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + bound;
  constexpr Clock::time_point kNotStopped = Clock::time_point::max();
  InstanceId watched = 0;
  Clock::time_point stoppedSince = kNotStopped;
  for (;;) {
    if (done(kLookEvery)) return CopyWait::Done;
    if (EndRequested()) return CopyWait::EndAsked;
    const Clock::time_point now = Clock::now();
    const InstanceId looked = copy();
    if (looked != watched || !ProcessStopped(looked)) {
      watched = looked;
      stoppedSince = kNotStopped;
    } else if (stoppedSince == kNotStopped) {
      stoppedSince = now;
    }
    if (stoppedSince <= now - kCopyStoppedFor) return CopyWait::Stopped;
    if (now >= deadline) return CopyWait::TooLong;
  }
}

}  // namespace platform
