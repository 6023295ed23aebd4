#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/Process.h"

// The one way the program starts the outside programs that a test stands in for: the runner in
// force, which is the real one (Process.h) unless a test installed its own to answer for the
// programs and see what would have been started.
namespace platform {

// A program started and not waited for, as a ChildProcess: one still running when this goes is
// killed.
class RunningProcess {
 public:
  virtual ~RunningProcess() = default;
  // As ChildProcess::IsRunning: reads its output so far, then whether it still runs.
  virtual bool IsRunning() = 0;
  virtual void Kill() = 0;
  // As ChildProcess::Output and PastLimits: what it wrote so far, when captured; whether it was
  // stopped for running past its limits.
  virtual const std::string& Output() const = 0;
  virtual bool PastLimits() const = 0;
  // As ChildProcess::Succeeded: it ended by itself with the exit status 0.
  virtual bool Succeeded() const = 0;
  virtual pid_t Pid() const = 0;
  // As ChildProcess::DuplicateEndDescriptor: -1 when there is nothing to watch.
  virtual int DuplicateEndDescriptor() const = 0;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // As RunProcess: starts the program and waits for it.
  virtual ProcessResult Run(const ProcessRequest& request, const WaitOptions& options);
  // As ChildProcess::Start: the program running; nullptr when it could not be started.
  virtual std::unique_ptr<RunningProcess> Start(const ProcessRequest& request);
  // As StartDetached: starts the program on its own, neither waited for nor ended with us.
  virtual bool StartDetached(const ProcessRequest& request);
};

// The runner in force.
ProcessRunner& CurrentProcessRunner();

// Installs a runner (not owned) for the lifetime of the object; the one in force before comes
// back afterwards.
class ScopedProcessRunner {
 public:
  explicit ScopedProcessRunner(ProcessRunner& runner);
  ~ScopedProcessRunner();
  ScopedProcessRunner(const ScopedProcessRunner&) = delete;
  ScopedProcessRunner& operator=(const ScopedProcessRunner&) = delete;

 private:
  ProcessRunner* before_;
};

}  // namespace platform
