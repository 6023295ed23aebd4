#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessWork.h"
#include "platform/programs/ProgramLimits.h"

// Outside programs: started with an argument list (never through a shell), waited for with a
// bound, cancellable, and able to keep the window responsive while waiting. A child is killed
// with this process however it ends (the death signal), so none outlives a killed program. Once the
// program's end is asked for (platform::EndRequested), no program starts any more: the end would
// only wait for it or kill it at once.
namespace platform {

// Terminal: all three standard streams on a pseudo-terminal of their own (for programs that ask
// their question only there); what they write is captured.
enum class OutputMode { Inherit, Discard, Capture, Terminal };

struct ProcessRequest {
  std::string program;                      // a path, or a name looked up in PATH
  std::vector<std::string> arguments;       // passed as they are; no quoting, no expansion
  std::string workingFolder;                // empty: the caller's
  OutputMode output = OutputMode::Discard;  // Capture joins standard output and error
  size_t maxCapturedBytes = 16u << 20;      // output past this is read and dropped
  bool keepLatestOutput = false;            // instead, the oldest output is dropped
  // Terminal only: once the output shows `terminalPrompt`, `terminalAnswer` and a line end are
  // typed; each later showing of the prompt is answered again, `terminalAnswers` times in all
  // (a program that asks for a new password twice). Neither appears anywhere else (not on the
  // command line, not in the output).
  std::string terminalPrompt;
  std::string terminalAnswer;
  int terminalAnswers = 1;
  // Not Terminal: when set, the child reads this text and then the end of its standard input
  // (at most a pipe's buffer); otherwise it reads /dev/null.
  std::string input;
  // When set: the reading end of a lifeline (shell/Lifeline.h), which the child finds as
  // descriptor kLifelineFd.
  int lifelineFd = -1;
  // The run's bounds (ProgramLimits.h). The address space and the largest file are the program's
  // own limits from its start, so a write past the file limit fails there; the time, its work
  // (ProcessWork.h) and what it adds under `outputFolder` are watched while it is waited for or
  // polled, and past any of them it is killed (TimedOut, Spinning, OverCpuTime, Stuck, OverBudget).
  // The program is looked up before it starts, so a missing one is StartFailed whatever the limits.
  ProgramLimits limits;
  std::string outputFolder;
};

struct WaitOptions {
  int64_t timeoutMs = -1;                 // < 0: no bound
  std::function<bool()> cancelRequested;  // polled while waiting
  std::function<void()> pump;             // called while waiting (e.g. to dispatch window events); such
                                          // a wait also stops once the work is given up (GivenUp): the
                                          // child is ended then, or runs on where `until` is set
  std::function<bool()> until;            // polled while waiting: once true, the wait returns and the
                                          // child runs on
  int pollIntervalMs = 10;
};

enum class ProcessStatus {
  NotStarted,
  Running,
  Exited,
  Signalled,
  TimedOut,
  Cancelled,
  OverBudget,
  Spinning,     // its processor time without a byte read or written passed the request's stallCpuMs
  OverCpuTime,  // its processor time passed the request's cpuMs
  Stuck,        // it neither worked nor read nor wrote for the request's stillMs
  StartFailed
};

struct ProcessResult {
  ProcessStatus status = ProcessStatus::NotStarted;
  int exitCode = -1;   // when Exited
  std::string output;  // when captured
  bool Succeeded() const { return status == ProcessStatus::Exited && exitCode == 0; }
  // Stopped by the request's time, work or write budget.
  bool PastLimits() const {
    return status == ProcessStatus::TimedOut || status == ProcessStatus::OverBudget ||
           status == ProcessStatus::Spinning || status == ProcessStatus::OverCpuTime || status == ProcessStatus::Stuck;
  }
};

// Which of `limits` a run stopped with `status` (PastLimits) met, in words: "it spent 10 s of
// processor time without reading or writing anything"; "" for any other status.
std::string LimitMetText(ProcessStatus status, const ProgramLimits& limits);

// One child process. Destroying a running one kills it. A caller that keeps several children
// alive at once holds one object for each: only a new Start of the same object ends its child.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Kills (and reaps) a child still running from an earlier start first. False when nothing
  // started: StartFailed, or Cancelled once the program's end is asked for.
  bool Start(const ProcessRequest& request);
  // Waits until the child ends, the bound passes, the caller cancels or the program's end is asked
  // for (platform::EndRequested: Cancelled); a child that is timed out or cancelled is killed
  // (with its own children) before this returns.
  ProcessResult Wait(const WaitOptions& options = {});
  // Reads what the child wrote so far (so it never blocks on a full pipe), then whether it runs;
  // a child past its request's limits, or still running once the program's end is asked for, is
  // killed here.
  bool IsRunning();
  void Kill();
  // What was captured so far.
  const std::string& Output() const { return result_.output; }
  ProcessStatus Status() const { return result_.status; }
  // It ended by itself with the exit status 0: false while it runs and once killed, by us or anyone.
  bool Succeeded() const { return result_.Succeeded(); }
  bool PastLimits() const { return result_.PastLimits(); }
  // The limits of the request it was started with.
  const ProgramLimits& Limits() const { return limits_; }
  pid_t Pid() const { return pid_; }
  // A descriptor of the caller's own (its pidfd, duplicated) that becomes readable once the child
  // has ended, for an event loop to watch; the caller closes it. -1 when no child runs or the
  // kernel has no pidfd.
  int DuplicateEndDescriptor() const;

 private:
  void DrainOutput(int timeoutMs);
  void ReapIfEnded(bool block);

  void AnswerPrompt();
  // Kills a child past its time, work or write budget; true when it did.
  bool StopPastLimits();
  ProcessStatus LimitMetNow();
  // Kills a child once the program's end is asked for (Cancelled); true when it did.
  bool StopForTheEnd();

  pid_t pid_ = -1;
  int outputFd_ = -1;
  int endFd_ = -1;  // the child's pidfd
  std::string prompt_;
  std::string answer_;
  int answersLeft_ = 0;
  size_t promptSearchFrom_ = 0;  // output before this was answered already
  bool terminal_ = false;
  size_t maxCaptured_ = 0;
  bool keepLatest_ = false;
  ProcessResult result_;
  ProgramLimits limits_;
  std::string outputFolder_;
  int64_t startMs_ = 0;
  uint64_t folderBytesAtStart_ = 0;
  int64_t budgetCheckedAtMs_ = 0;  // the budget and the work, on the steady clock
  WorkWatch work_;
};

// Starts a program and waits for it (Cancelled, with nothing started, once the program's end is
// asked for).
ProcessResult RunProcess(const ProcessRequest& request, const WaitOptions& options = {});

// Starts `request.program` with its arguments (in its working folder when one is given) in a
// session of its own, its three standard streams on /dev/null and no other descriptor of ours
// open; nothing else of the request is used. The program is not this process's child: it is
// neither waited for nor killed when this process ends, and leaves no zombie here. False, with
// nothing running, when it could not be started or the program's end is asked for; `pid` gets its
// process id otherwise.
bool StartDetached(const ProcessRequest& request, pid_t* pid = nullptr);

}  // namespace platform
