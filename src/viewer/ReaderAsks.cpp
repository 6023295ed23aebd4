#include "viewer/ReaderAsks.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/EventLoop.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// Far beyond what a reader asks during any wait; an ask past it is not kept, unless it replaces the
// rest. Input that only finishes input begun (a release) is not counted: it never stays undone, and
// never takes an ask's place.
constexpr size_t kMostAsksWaiting = 256;

struct Ask {
  AskKind kind;
  uintptr_t same;
  std::function<void()> run;
};

struct Asks {
  std::deque<Ask> waiting;
  bool posted = false;
  uint64_t chain = 0;                  // the posted turn that may do the next ask; older ones do nothing
  bool running = false;                // an ask is being done
  bool runningDocument = false;        // it opens another document
  bool passingTurn = false;            // it is a turn more turns follow
  std::optional<PassedTurn> turnedTo;  // where passing turns have got to
  uint64_t documents = 0;
  uint64_t stops = 0;  // asks kept that stop the pages on their way: a jump, Escape, the exit
  int opening = 0;     // documents being opened
};

Asks& S() {
  static Asks asks;
  return asks;
}

// A flag set for the time an ask is done, put back as it was after.
class FlagFor {
 public:
  FlagFor(bool& flag, bool value) : flag_(flag), was_(flag) { flag_ = value; }
  ~FlagFor() { flag_ = was_; }
  FlagFor(const FlagFor&) = delete;
  FlagFor& operator=(const FlagFor&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A show or a document being opened holds every ask back.
bool HeldBack() {
  return ShowingPage || S().opening > 0;
}

bool Replaces(AskKind kind) {
  return kind == AskKind::Jump || kind == AskKind::Stop || kind == AskKind::Document || kind == AskKind::Exit;
}

// What the open document was asked goes; the exit stays, and what only finishes other input. Other
// documents stay unless `replacing` names the hand-off that replaces them (0: any other).
void DropAsksOfTheDocument(std::optional<uintptr_t> replacing) {
  S().turnedTo.reset();
  std::erase_if(S().waiting, [replacing](const Ask& ask) {
    if (ask.kind == AskKind::Exit || ask.kind == AskKind::Follow) return false;
    if (ask.kind != AskKind::Document) return true;
    return replacing && (*replacing == 0 || ask.same != *replacing);
  });
}

// True when a toggle cancels the same one waiting in the run of toggles at the end of the queue,
// which is dropped; what follows it stays.
bool CancelsToggle(uintptr_t same) {
  std::deque<Ask>& waiting = S().waiting;
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    if (it->kind == AskKind::Follow) continue;
    if (it->kind != AskKind::Toggle) return false;
    if (it->same == same) {
      waiting.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

// A later move of a drag replaces the one waiting last.
bool ReplacesDrag(uintptr_t same, std::function<void()>& run) {
  std::deque<Ask>& waiting = S().waiting;
  if (waiting.empty() || waiting.back().kind != AskKind::Follow || waiting.back().same != same) return false;
  waiting.back().run = std::move(run);
  return true;
}

bool Joins(AskKind kind, uintptr_t same, std::function<void()>& run) {
  if (same == 0) return false;
  if (kind == AskKind::Toggle) return CancelsToggle(same);
  if (kind == AskKind::Follow) return ReplacesDrag(same, run);
  return false;
}

// The next ask that counts for turns and toggles.
const Ask* NextCounting() {
  for (const Ask& ask : S().waiting) {
    if (ask.kind != AskKind::Follow) return &ask;
  }
  return nullptr;
}

// What an ask replaces among those waiting goes.
void DropWhatItReplaces(AskKind kind, uintptr_t same) {
  std::deque<Ask>& waiting = S().waiting;
  if (kind == AskKind::Jump) std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn; });
  // Escape stops the pages asked for and not yet shown as it stops the one on its way.
  if (kind == AskKind::Stop)
    std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn || ask.kind == AskKind::Jump; });
  if (kind == AskKind::Document) DropAsksOfTheDocument(same);
  if (kind == AskKind::Exit) {
    waiting.clear();
    // A folder being listed stops as well: the window goes once the opening has ended.
    modMainStart::FolderLoadCancelled = true;
  }
}

// True when one more ask that counts fits under the bound, or `kind` makes room for itself: what
// replaces the rest takes the place of the last ask waiting that replaces nothing.
bool RoomFor(AskKind kind) {
  std::deque<Ask>& waiting = S().waiting;
  const auto counted =
      std::count_if(waiting.begin(), waiting.end(), [](const Ask& ask) { return ask.kind != AskKind::Follow; });
  if (static_cast<size_t>(counted) < kMostAsksWaiting) return true;
  if (!Replaces(kind)) return false;
  const auto last = std::find_if(waiting.rbegin(), waiting.rend(),
                                 [](const Ask& ask) { return ask.kind != AskKind::Follow && !Replaces(ask.kind); });
  if (last == waiting.rend()) return false;
  waiting.erase(std::next(last).base());
  return true;
}

// True when `run` is kept: stored, or joined to an ask waiting.
bool Stored(AskKind kind, std::function<void()>& run, uintptr_t same) {
  if (Joins(kind, same, run)) return true;
  if (kind != AskKind::Follow && !RoomFor(kind)) return false;
  S().waiting.push_back({kind, same, std::move(run)});
  return true;
}

void Keep(AskKind kind, std::function<void()> run, uintptr_t same) {
  DropWhatItReplaces(kind, same);
  // Nothing gives way for an ask that is not kept.
  if (!Stored(kind, run, same)) return;
  if (Replaces(kind) && kind != AskKind::Document) ++S().stops;
  // The wait under way gives way to what replaces it; a read-ahead to anything the reader asks.
  if (Replaces(kind) || ReadAheadExtracting()) platform::RequestGiveUp();
  // What waited may have cancelled out: the read-ahead goes on then.
  if (S().waiting.empty())
    ResumeReadAheadResults();
  else
    ResumeReaderAsks();
}

void DoNextAsk(uint64_t chain);

// Once nothing of the program runs (the top of the loop), after the events already waiting.
void PostNextAsk() {
  tk::PostDeferred([chain = S().chain] { tk::PostOutsideHandlers([chain] { DoNextAsk(chain); }); });
}

// One ask a turn of the loop: it may start a show of its own, which holds the rest back until it
// ends and resumes them; the reader's input in between is kept behind them.
void DoNextAsk(uint64_t chain) {
  Asks& asks = S();
  if (chain != asks.chain) return;
  asks.posted = false;
  if (asks.waiting.empty() || HeldBack()) return;
  if (platform::EndRequested()) {
    asks.waiting.clear();
    return;
  }
  if (tk::MenuOpen()) {
    asks.posted = true;
    tk::WhenNoMenuOpen([chain] {
      if (chain != S().chain) return;
      S().posted = false;
      ResumeReaderAsks();
    });
    return;
  }
  const Ask ask = std::move(asks.waiting.front());
  asks.waiting.pop_front();
  const Ask* next = NextCounting();
  const bool passing = ask.kind == AskKind::Turn && next != nullptr && next->kind == AskKind::Turn;
  {
    const FlagFor running(asks.running, true);
    const FlagFor document(asks.runningDocument, ask.kind == AskKind::Document);
    const FlagFor turn(asks.passingTurn, passing);
    core::RunSkipping(ask.run);
  }
  // The last of the turns has shown where they got to.
  if (!passing && ask.kind != AskKind::Follow) asks.turnedTo.reset();
  // The document asked for could not be opened: the one being opened goes on.
  if (ask.kind == AskKind::Document && !ExitWaiting()) core::RunSkipping(ResumeGivenUpShow);
  // The read-ahead gave way to the reader; it goes on once nothing the reader asked waits.
  if (asks.waiting.empty())
    ResumeReadAheadResults();
  else
    ResumeReaderAsks();
}

}  // namespace

bool InputWaits(bool ofRunningPress) {
  if (HeldBack()) return true;
  if (ofRunningPress) return false;
  return S().running || !S().waiting.empty() || tk::HandlerRunning() || tk::MenuOpen();
}

void KeepAsk(AskKind kind, std::function<void()> ask, uintptr_t same) {
  Keep(kind, std::move(ask), same);
}

bool KeepWhileShowing(AskKind kind, std::function<void()> ask) {
  const bool waitsForOpening = kind == AskKind::Document || kind == AskKind::Exit;
  if (!ShowingPage && !(waitsForOpening && S().opening > 0)) return false;
  Keep(kind, std::move(ask), 0);
  return true;
}

void ShowPageWhenFree(int16_t page, const ShowPageOptions& options) {
  if (!KeepWhileShowing(AskKind::Jump, [page, options] { ShowPage(page, options); })) ShowPage(page, options);
}

bool AsksWaiting() {
  return !S().waiting.empty();
}

bool ReaderWaiting() {
  return NextCounting() != nullptr;
}

bool PagesHeldBack() {
  return HeldBack() || S().running || AsksWaiting();
}

bool ExitWaiting() {
  const std::deque<Ask>& waiting = S().waiting;
  return std::any_of(waiting.begin(), waiting.end(), [](const Ask& ask) { return ask.kind == AskKind::Exit; });
}

bool KeptAskRunning() {
  return S().running;
}

bool TurnPassing() {
  return S().passingTurn;
}

void PassTurn(int16_t page, bool goingBack) {
  S().turnedTo = PassedTurn{page, goingBack};
}

std::optional<PassedTurn> TakeTurnPassed() {
  std::optional<PassedTurn> passed = std::exchange(S().turnedTo, std::nullopt);
  if (passed && passed->page == modMainStart::CurrentPage[0]) return std::nullopt;
  return passed;
}

std::array<int16_t, 2> PagesTurnedFrom() {
  const std::optional<PassedTurn>& turned = S().turnedTo;
  return turned ? std::array<int16_t, 2>{turned->page, -1} : modMainStart::CurrentPage;
}

void ResumeReaderAsks() {
  Asks& asks = S();
  if (asks.posted || asks.waiting.empty()) return;
  asks.posted = true;
  PostNextAsk();
}

void DropReaderAsks() {
  S().waiting.clear();
  S().posted = false;
  ++S().chain;
  S().turnedTo.reset();
}

OpeningDocument::OpeningDocument() {
  Asks& asks = S();
  ++asks.documents;
  ++asks.opening;
  if (!asks.runningDocument) DropAsksOfTheDocument(std::nullopt);
  if (ShowingPage) platform::RequestGiveUp();
}

OpeningDocument::~OpeningDocument() {
  if (--S().opening == 0) ResumeReaderAsks();
}

uint64_t DocumentsOpened() {
  return S().documents;
}

uint64_t ShowsStopped() {
  return S().stops;
}

}  // namespace viewer
