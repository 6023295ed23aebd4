#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

// The platform's work pool: threads made once, on first use, for pure work (decoding bytes into a
// surface, stretching, pixel filters). No toolkit object is touched from them. Once the program's
// end is asked for (EndRequest.h), no thread is made: the bands run on their caller, and a lane
// without threads takes no job.
//
// - ParallelFor: work the UI thread waits on (the bands of a stretch). It takes every core, the
//   calling thread included, and its threads serve nothing else, so it never waits behind
//   background jobs.
// - BackgroundLane: jobs whose results the UI thread installs later (read-ahead decoding). A few run
//   at a time, started first in, first out, at a lower priority; each can be cancelled; what a job
//   gives back runs on the UI thread, brought there by the event loop. A lane of the UI thread's own
//   priority runs the work it waits for while it lets events run (the page to show).
namespace platform {

// Runs body(first, last) over bands that cover [begin, end) and returns once every band has run.
// At most `bands` bands (fewer for a shorter range). A call made while the pool's threads are busy
// (from inside a band, from a background job, or from a second thread at once) runs its bands on
// the calling thread, as does every call once the end is asked for while the pool has no threads
// yet. A band that throws is caught there: the others still run, and the result is false.
bool ParallelFor(int begin, int end, int bands, const std::function<void(int first, int last)>& body);
// The threads ParallelFor spreads its bands over, the caller's included: the machine's cores (1
// while the end is asked for and the pool has no threads).
int ParallelThreads();

// What a background job gives back: run later on the UI thread (may be empty).
using Completion = std::function<void()>;
// A background job. It runs on a lane thread and may stop early once its token asks it to.
using BackgroundJob = std::function<Completion(std::stop_token)>;
using JobId = uint64_t;

// Background: the lane's threads give way to the UI thread. Foreground: they run as it does, for
// work it waits for.
enum class LanePriority { Background, Foreground };

class BackgroundLane {
 public:
  // `workers` jobs run at a time. `wake` is called from a lane thread when a completion starts
  // waiting: it asks the UI thread's event loop to call DeliverCompletions soon. Without it, the
  // completions wait for DeliverCompletions (DoEvents calls it for the program's lanes).
  explicit BackgroundLane(int workers, std::function<void()> wake = {},
                          LanePriority priority = LanePriority::Background);
  // Cancels every job, waits for the running ones to return and drops what was not delivered.
  ~BackgroundLane();
  BackgroundLane(const BackgroundLane&) = delete;
  BackgroundLane& operator=(const BackgroundLane&) = delete;

  // Queues a job behind those posted before it; its id is never 0. The lane's threads start with
  // its first job; once the program's end is asked for, a lane that has none drops the job, as one
  // cancelled at once.
  JobId Post(BackgroundJob job);
  // A queued job never runs; a running one sees its stop token. Either way its completion is never
  // delivered. False when the job is unknown or its completion has run already.
  bool Cancel(JobId id);
  void CancelAll();
  // Runs the completions waiting, in the order their jobs finished. Only on the UI thread. Returns
  // how many ran.
  int DeliverCompletions();
  // Jobs queued or running, and completions not yet delivered.
  int Pending() const;
  // Blocks until no job is queued or running (tests and shutdown; never on the UI thread of a
  // shown window).
  void WaitIdle();
  void SetWake(std::function<void()> wake);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Whether the work on this thread is asked to give up: the program's end is asked for
// (EndRequested.h), or this is a lane's thread whose job was cancelled, as every job is when its
// lane goes. For long work under a job that is not handed its stop token (a decoder's rows).
bool StopAsked();

// The program's lane: two jobs at a time (one on a single core), made at first use. Its completions are delivered by
// the application's event loop (a queued call on its thread), and by DoEvents, which also serves a process without an
// application.
BackgroundLane& BackgroundJobs();
// The program's lane of the work the UI thread waits for while it lets events run: one job at a
// time, of the UI thread's priority, never queued behind the background lane's. Made at first use;
// its completions are delivered as the background lane's are.
BackgroundLane& WaitedJobs();
// Replaces how the event loop is asked to deliver the program lanes' completions (nullptr: only
// DoEvents delivers them).
void SetBackgroundWake(std::function<void()> wake);
// Delivers the program lanes' waiting completions; nothing from a lane never used.
int DeliverBackgroundCompletions();

}  // namespace platform
