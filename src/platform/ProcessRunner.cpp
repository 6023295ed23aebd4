#include "platform/ProcessRunner.h"

#include <atomic>

namespace platform {
namespace {

ProcessRunner realRunner;
// Read by any thread that starts a program; installed by a test's own thread.
std::atomic<ProcessRunner*> current{&realRunner};

}  // namespace

ProcessResult ProcessRunner::Run(const ProcessRequest& request, const WaitOptions& options) {
  return RunProcess(request, options);
}

bool ProcessRunner::StartDetached(const ProcessRequest& request) {
  return platform::StartDetached(request);
}

ProcessRunner& CurrentProcessRunner() {
  return *current.load();
}

ScopedProcessRunner::ScopedProcessRunner(ProcessRunner& runner) : before_(current.exchange(&runner)) {}

ScopedProcessRunner::~ScopedProcessRunner() {
  current = before_;
}

}  // namespace platform
