#include "platform/WorkPool.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/EndRequest.h"

namespace platform {
namespace {

// Set on the pool's own threads while they work: a ParallelFor from there runs on its caller.
thread_local bool insidePoolWork = false;
// On a lane's thread, the stop of the job it runs.
thread_local const std::stop_source* runningJobStop = nullptr;

class ScopedPoolWork {
 public:
  ScopedPoolWork() : was_(std::exchange(insidePoolWork, true)) {}
  ~ScopedPoolWork() { insidePoolWork = was_; }

 private:
  bool was_;
};

// The cores this process may run on (taskset narrows them).
int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::clamp(CPU_COUNT(&set), 1, 64);
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
}

// One ParallelFor call: its bands are taken one at a time by whoever is free.
struct Bands {
  int begin, end, count;
  const std::function<void(int, int)>& body;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};

  void RunAll() {
    ScopedPoolWork inside;
    for (int band; (band = next.fetch_add(1)) < count;) {
      const int64_t length = int64_t{end} - begin;
      const int first = static_cast<int>(begin + length * band / count);
      const int last = static_cast<int>(begin + length * (band + 1) / count);
      try {
        body(first, last);
      } catch (...) {
        failed = true;  // nothing may leave a thread
      }
    }
  }
};

// The threads of ParallelFor: every core but the caller's, waiting for the next call.
class Gang {
 public:
  Gang() {
    const int cores = UsableCores();
    const EndSignalsHeldBack held;
    try {
      for (int i = 1; i < cores; ++i) threads_.emplace_back([this] { Serve(); });
    } catch (const std::exception&) {
      // No more threads to be had: the ones made do the work.
    }
  }
  ~Gang() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }

  // False when another call holds the gang: the caller then runs its bands alone.
  bool Run(Bands& bands) {
    std::unique_lock caller(calls_, std::try_to_lock);
    if (!caller.owns_lock()) return false;
    {
      std::lock_guard lock(mutex_);
      task_ = &bands;
      ++generation_;
    }
    wake_.notify_all();
    bands.RunAll();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;  // a thread that wakes only now finds nothing to do
    return true;
  }

 private:
  void Serve() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      Bands* bands = task_;
      if (bands == nullptr) continue;
      ++busy_;
      lock.unlock();
      bands->RunAll();
      lock.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  std::mutex calls_;  // one ParallelFor at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t generation_ = 0;
  Bands* task_ = nullptr;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Made at first use, unless the program's end is asked for: nothing starts a thread then, and the
// bands run on their caller. Never nullptr once made.
Gang* TheGang() {
  static std::mutex mutex;
  static std::unique_ptr<Gang> gang;
  std::lock_guard lock(mutex);
  if (gang == nullptr && !EndRequested()) gang = std::make_unique<Gang>();
  return gang.get();
}

// Lane threads give way to the UI thread and its bands.
void LowerThisThreadsPriority() {
  constexpr int kBackgroundNice = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
}

}  // namespace

bool ParallelFor(int begin, int end, int bands, const std::function<void(int, int)>& body) {
  if (end <= begin) return true;
  Bands work{begin, end, std::clamp(bands, 1, end - begin), body};
  Gang* gang = work.count == 1 || insidePoolWork ? nullptr : TheGang();
  if (gang == nullptr || !gang->Run(work)) work.RunAll();
  return !work.failed;
}

int ParallelThreads() {
  const Gang* gang = TheGang();
  return gang != nullptr ? gang->Threads() : 1;
}

bool StopAsked() {
  return EndRequested() || (runningJobStop != nullptr && runningJobStop->stop_requested());
}

// ---- the background lane ----

struct BackgroundLane::State {
  struct Job {
    JobId id;
    BackgroundJob work;
    std::stop_source stop;
  };
  struct Done {
    JobId id;
    Completion completion;
  };

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> queued;
  std::vector<Job*> running;  // owned by the threads that run them
  std::deque<Done> done;
  std::function<void()> wake;
  bool wakeAsked = false;
  bool stopping = false;
  JobId lastId = 0;
  int workers = 1;
  LanePriority priority = LanePriority::Background;
  std::vector<std::thread> threads;

  // The threads come with the first job, unless the program's end is asked for by then: nothing
  // starts a thread once it is, and the lane takes no job. False when the lane has none.
  bool HasThreads() {
    if (threads.empty() && !EndRequested()) {
      const EndSignalsHeldBack held;
      for (int i = 0; i < workers; ++i) threads.emplace_back([this] { Serve(priority); });
    }
    return !threads.empty();
  }

  void Serve(LanePriority priority) {
    if (priority == LanePriority::Background) LowerThisThreadsPriority();
    ScopedPoolWork inside;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || !queued.empty(); });
      if (stopping) return;
      Job job = std::move(queued.front());
      queued.pop_front();
      running.push_back(&job);
      lock.unlock();
      Completion completion;
      runningJobStop = &job.stop;
      try {
        completion = job.work(job.stop.get_token());
      } catch (...) {
        completion = nullptr;  // a failed job gives nothing back
      }
      runningJobStop = nullptr;
      lock.lock();
      std::erase(running, &job);
      if (!job.stop.stop_requested()) {
        done.push_back({job.id, std::move(completion)});
        AskForDelivery();
      }
      changed.notify_all();
      // What a cancelled job gave back is dropped here, off the UI thread: it holds plain data.
      lock.unlock();
      completion = nullptr;
      job.work = nullptr;
      lock.lock();
    }
  }

  // One wake per batch of completions: the delivery takes all that are waiting.
  void AskForDelivery() {
    if (wakeAsked || !wake) return;
    wakeAsked = true;
    wake();
  }
};

BackgroundLane::BackgroundLane(int workers, std::function<void()> wake, LanePriority priority)
    : state_(std::make_shared<State>()) {
  state_->wake = std::move(wake);
  state_->workers = std::max(1, workers);
  state_->priority = priority;
}

BackgroundLane::~BackgroundLane() {
  CancelAll();
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  for (std::thread& thread : state_->threads) thread.join();
}

JobId BackgroundLane::Post(BackgroundJob job) {
  std::lock_guard lock(state_->mutex);
  const JobId id = ++state_->lastId;
  // Without threads the job goes as one cancelled at once (it is destroyed after the lock).
  if (!state_->HasThreads()) return id;
  state_->queued.push_back({id, std::move(job), {}});
  state_->changed.notify_one();
  return id;
}

bool BackgroundLane::Cancel(JobId id) {
  State& s = *state_;
  Completion dropped;
  BackgroundJob unstarted;
  std::lock_guard lock(s.mutex);
  auto queued = std::find_if(s.queued.begin(), s.queued.end(), [id](const State::Job& j) { return j.id == id; });
  if (queued != s.queued.end()) {
    unstarted = std::move(queued->work);
    s.queued.erase(queued);
    return true;
  }
  for (State::Job* job : s.running) {
    if (job->id != id) continue;
    job->stop.request_stop();
    return true;
  }
  auto done = std::find_if(s.done.begin(), s.done.end(), [id](const State::Done& d) { return d.id == id; });
  if (done == s.done.end()) return false;
  dropped = std::move(done->completion);
  s.done.erase(done);
  return true;
}

void BackgroundLane::CancelAll() {
  State& s = *state_;
  std::deque<State::Job> queued;
  std::deque<State::Done> done;
  std::lock_guard lock(s.mutex);
  queued.swap(s.queued);
  done.swap(s.done);
  for (State::Job* job : s.running) job->stop.request_stop();
}

int BackgroundLane::DeliverCompletions() {
  State& s = *state_;
  int delivered = 0;
  for (;;) {
    State::Done next;
    {
      std::lock_guard lock(s.mutex);
      s.wakeAsked = false;
      if (s.done.empty()) return delivered;
      next = std::move(s.done.front());
      s.done.pop_front();
    }
    // One at a time, outside the lock: a completion may post or cancel jobs.
    try {
      if (next.completion) next.completion();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "pelmorad: a background job's result could not be installed: %s\n", error.what());
    }
    ++delivered;
  }
}

int BackgroundLane::Pending() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->queued.size() + state_->running.size() + state_->done.size());
}

void BackgroundLane::WaitIdle() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->queued.empty() && state_->running.empty(); });
}

void BackgroundLane::SetWake(std::function<void()> wake) {
  std::lock_guard lock(state_->mutex);
  state_->wake = std::move(wake);
  state_->wakeAsked = false;
  if (!state_->done.empty()) state_->AskForDelivery();
}

// ---- the program's lane ----

namespace {

// Two read-ahead decodes at a time; one where a second would take the only core from the UI thread.
int ProgramLaneWorkers() {
  return std::min(2, UsableCores());
}

std::mutex& ProgramLaneMutex() {
  static std::mutex mutex;
  return mutex;
}
// The application's event loop delivers on its own thread; without an application DoEvents does.
void PostDeliveryToTheEventLoop() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] { DeliverBackgroundCompletions(); }, Qt::QueuedConnection);
}

std::function<void()>& ProgramWake() {
  static std::function<void()> wake = PostDeliveryToTheEventLoop;
  return wake;
}

struct ProgramLanes {
  BackgroundLane* background = nullptr;
  BackgroundLane* waited = nullptr;
};
ProgramLanes& Lanes() {
  static ProgramLanes lanes;
  return lanes;
}

// The lane `made` points to, made by `make` at first use.
BackgroundLane& MadeOnce(BackgroundLane*& made, const std::function<BackgroundLane&()>& make) {
  std::lock_guard lock(ProgramLaneMutex());
  if (made == nullptr) {
    // Qt's image plugins are made here, on the thread of the windows, before a job reads a picture
    // through Qt: made first by a job, they would belong to its thread, which ends before them.
    QImageReader::supportedImageFormats();
    made = &make();
  }
  return *made;
}

}  // namespace

BackgroundLane& BackgroundJobs() {
  return MadeOnce(Lanes().background, []() -> BackgroundLane& {
    static BackgroundLane lane(ProgramLaneWorkers(), ProgramWake());
    return lane;
  });
}

BackgroundLane& WaitedJobs() {
  return MadeOnce(Lanes().waited, []() -> BackgroundLane& {
    static BackgroundLane lane(1, ProgramWake(), LanePriority::Foreground);
    return lane;
  });
}

void SetBackgroundWake(std::function<void()> wake) {
  std::lock_guard lock(ProgramLaneMutex());
  ProgramWake() = wake;
  for (BackgroundLane* lane : {Lanes().background, Lanes().waited}) {
    if (lane != nullptr) lane->SetWake(wake);
  }
}

int DeliverBackgroundCompletions() {
  ProgramLanes lanes;
  {
    std::lock_guard lock(ProgramLaneMutex());
    lanes = Lanes();
  }
  int delivered = 0;
  for (BackgroundLane* lane : {lanes.waited, lanes.background}) {
    if (lane != nullptr) delivered += lane->DeliverCompletions();
  }
  return delivered;
}

}  // namespace platform
