/*
 * Passes requests to start programs on to RunProcess, ChildProcess and StartDetached by way of one
 * replaceable runner, held in an atomic pointer. A ScopedProcessRunner swaps that pointer and puts
 * the earlier one back, so nested ones must end in reverse order.
 */
#include "platform/ProcessRunner.h"

#include <atomic>

namespace platform {
namespace {

ProcessRunner realRunner;
// Read by any thread that starts a program; installed by a test's own thread.
std::atomic<ProcessRunner*> current{&realRunner};

class RunningChild : public RunningProcess {
 public:
  bool Start(const ProcessRequest& request) { return child_.Start(request); }
  bool IsRunning() override { return child_.IsRunning(); }
  void Kill() override { child_.Kill(); }
  const std::string& Output() const override { return child_.Output(); }
  bool PastLimits() const override { return child_.PastLimits(); }
  bool Succeeded() const override { return child_.Succeeded(); }
  pid_t Pid() const override { return child_.Pid(); }
  int DuplicateEndDescriptor() const override { return child_.DuplicateEndDescriptor(); }

 private:
  ChildProcess child_;
};

}  // namespace

ProcessResult ProcessRunner::Run(const ProcessRequest& request, const WaitOptions& options) {
  return RunProcess(request, options);
}

std::unique_ptr<RunningProcess> ProcessRunner::Start(const ProcessRequest& request) {
  auto child = std::make_unique<RunningChild>();
  // The failed child goes with its status, so a caller can't tell StartFailed from Cancelled here.
  if (!child->Start(request)) return nullptr;
  return child;
}

bool ProcessRunner::StartDetached(const ProcessRequest& request) {
  // The qualified name reaches the free function; unqualified, it would find this member and
  // recurse without end.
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
