#include "viewer/ReaderAsks.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "platform/EndRequest.h"
#include "platform/toolkit/EventLoop.h"
#include "viewer/modReadAhead.h"
#include "viewer/modStartViewing.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// Far beyond what a reader asks during any wait; an ask past it is not kept, unless it replaces
// others. Input that only finishes input begun (a release) is not counted: it never stays undone,
// and never takes an ask's place.
constexpr size_t kMostAsksWaiting = 256;

struct Replaced;

struct Ask {
  AskKind kind;
  uintptr_t same;
  std::function<void()> run;  // what it does next
  // A hand-off's paths after its first, in order, and how many of them have been taken to run.
  std::vector<std::function<void()>> laterPaths;
  size_t pathsTaken = 0;
  std::shared_ptr<Replaced> replaced;  // another document's
};

// What another document replaced, given back in order when none of its paths opened anything.
// Shared: the ask may be replaced in turn between its paths, and what it opened still counts.
struct Replaced {
  std::vector<Ask> asks;
  std::optional<PassedTurn> turnedTo;
  bool opened = false;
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

// What the open document was asked: not the exit, nor what only finishes other input. Other
// documents too when `replacing` names the hand-off that replaces them (0: any other).
bool AskedOfTheDocument(const Ask& ask, std::optional<uintptr_t> replacing) {
  if (ask.kind == AskKind::Exit || ask.kind == AskKind::Follow) return false;
  if (ask.kind != AskKind::Document) return true;
  return replacing && (*replacing == 0 || ask.same != *replacing);
}

// Another document opens by a road of its own: what was asked of the open one goes, from the queue
// and from what the documents waiting would give back.
template <class AskList>
void ForgetAsksOfTheDocument(AskList& asks) {
  std::erase_if(asks, [](const Ask& ask) { return AskedOfTheDocument(ask, std::nullopt); });
  for (Ask& ask : asks) {
    if (!ask.replaced) continue;
    ask.replaced->turnedTo.reset();
    ForgetAsksOfTheDocument(ask.replaced->asks);
  }
}

// Another document kept as an ask (`replacing`, the hand-off it comes with) takes what was asked of
// the open one out of the queue, in order, with where passing turns got to.
Replaced TakeAsksOfTheDocument(uintptr_t replacing) {
  Replaced taken{.turnedTo = std::exchange(S().turnedTo, std::nullopt)};
  std::deque<Ask> staying;
  for (Ask& ask : S().waiting) {
    if (AskedOfTheDocument(ask, replacing))
      taken.asks.push_back(std::move(ask));
    else
      staying.push_back(std::move(ask));
  }
  S().waiting = std::move(staying);
  return taken;
}

// A document that opened nothing gives back what it replaced, ahead of what was asked after it.
void GiveBack(Replaced& replaced) {
  std::deque<Ask>& waiting = S().waiting;
  waiting.insert(waiting.begin(), std::make_move_iterator(replaced.asks.begin()),
                 std::make_move_iterator(replaced.asks.end()));
  replaced.asks.clear();
  if (replaced.turnedTo) S().turnedTo = std::exchange(replaced.turnedTo, std::nullopt);
}

// What tells that a document replaced the open one, or is about to: a list started, the open
// document or its page list changed, a picture waits in the image queue to open its folder.
struct DocumentMark {
  uint64_t lists;
  modMainStart::OpenModes mode;
  std::string tag;
  int32_t count;
  std::string last;
  std::string queued;
  bool operator==(const DocumentMark&) const = default;
};

DocumentMark MarkNow() {
  const modMainStart::IFileList& list = modMainStart::FileList();
  const int32_t count = list.ListCount();
  return {ListsStarted(),
          modMainStart::OpenMode,
          list.Tag(),
          count,
          count > 0 ? list.List(count - 1) : "",
          modMainStart::QueuedOpenPath};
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

// The paths of one hand-off are one list, kept as one ask whatever their number: a path joins the
// ask of its hand-off waiting last (past followers), with what it replaced.
bool JoinsHandOff(uintptr_t same, std::function<void()>& run, Replaced& replaced) {
  std::deque<Ask>& waiting = S().waiting;
  const auto last =
      std::find_if(waiting.rbegin(), waiting.rend(), [](const Ask& ask) { return ask.kind != AskKind::Follow; });
  if (last == waiting.rend() || last->kind != AskKind::Document || last->same != same) return false;
  last->laterPaths.push_back(std::move(run));
  std::move(replaced.asks.begin(), replaced.asks.end(), std::back_inserter(last->replaced->asks));
  return true;
}

bool Joins(AskKind kind, uintptr_t same, std::function<void()>& run, Replaced& replaced) {
  if (same == 0) return false;
  if (kind == AskKind::Toggle) return CancelsToggle(same);
  if (kind == AskKind::Follow) return ReplacesDrag(same, run);
  if (kind == AskKind::Document) return JoinsHandOff(same, run, replaced);
  return false;
}

// The next ask that counts for turns and toggles.
const Ask* NextCounting() {
  for (const Ask& ask : S().waiting) {
    if (ask.kind != AskKind::Follow) return &ask;
  }
  return nullptr;
}

// What an ask replaces among those waiting goes; another document keeps what it took, to give it
// back should it open nothing.
Replaced DropWhatItReplaces(AskKind kind, uintptr_t same) {
  std::deque<Ask>& waiting = S().waiting;
  if (kind == AskKind::Jump) std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn; });
  // Escape stops the pages asked for and not yet shown as it stops the one on its way.
  if (kind == AskKind::Stop)
    std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn || ask.kind == AskKind::Jump; });
  if (kind == AskKind::Document) return TakeAsksOfTheDocument(same);
  if (kind == AskKind::Exit) {
    waiting.clear();
    // A folder being listed stops as well: the window goes once the opening has ended.
    modMainStart::FolderLoadCancelled = true;
  }
  return {};
}

// True when one more ask that counts fits under the bound, or `kind` replaces others: such an ask
// is always kept, in the place of the last ask waiting that replaces nothing while one is left.
bool RoomFor(AskKind kind) {
  std::deque<Ask>& waiting = S().waiting;
  const auto counted =
      std::count_if(waiting.begin(), waiting.end(), [](const Ask& ask) { return ask.kind != AskKind::Follow; });
  if (static_cast<size_t>(counted) < kMostAsksWaiting) return true;
  if (!Replaces(kind)) return false;
  const auto last = std::find_if(waiting.rbegin(), waiting.rend(),
                                 [](const Ask& ask) { return ask.kind != AskKind::Follow && !Replaces(ask.kind); });
  if (last != waiting.rend()) waiting.erase(std::next(last).base());
  return true;
}

// True when `run` is kept: stored, or joined to an ask waiting.
bool Stored(AskKind kind, std::function<void()>& run, uintptr_t same, Replaced& replaced) {
  if (Joins(kind, same, run, replaced)) return true;
  if (kind != AskKind::Follow && !RoomFor(kind)) return false;
  Ask& ask = S().waiting.emplace_back(Ask{.kind = kind, .same = same, .run = std::move(run)});
  if (kind == AskKind::Document) ask.replaced = std::make_shared<Replaced>(std::move(replaced));
  return true;
}

// A jump to the page the show under way brings lets that show come: it only replaces the turns.
bool StopsThePages(AskKind kind, std::optional<int16_t> page) {
  if (kind != AskKind::Jump) return Replaces(kind);
  const std::optional<int16_t> onItsWay = PageOnItsWay();
  return !page || !onItsWay || *page != *onItsWay;
}

void Keep(AskKind kind, std::function<void()> run, uintptr_t same, std::optional<int16_t> page = std::nullopt) {
  const bool stops = StopsThePages(kind, page);
  Replaced replaced = DropWhatItReplaces(kind, same);
  // Nothing gives way for an ask that is not kept.
  if (!Stored(kind, run, same, replaced)) return;
  if (stops && kind != AskKind::Document) ++S().stops;
  // The wait under way gives way to what replaces it; a read-ahead to anything the reader asks.
  if (stops || ReadAheadExtracting()) platform::RequestGiveUp();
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

// What the first ask does next: a hand-off's paths go one a turn, the rest waiting in the ask's
// place, where what comes meanwhile may replace it; the ask goes with its last.
struct NextRun {
  AskKind kind;
  std::function<void()> run;
  std::shared_ptr<Replaced> replaced;
  bool last;
};

NextRun TakeNextRun() {
  std::deque<Ask>& waiting = S().waiting;
  Ask& first = waiting.front();
  NextRun next{first.kind, std::move(first.run), first.replaced, first.pathsTaken == first.laterPaths.size()};
  if (next.last)
    waiting.pop_front();
  else
    first.run = std::move(first.laterPaths[first.pathsTaken++]);
  return next;
}

// Once a document asked for has run its last path and none opened anything, what it replaced comes
// back and the show it gave up goes on (unless the window is to close, or went).
void AfterDocument(Replaced& replaced, const std::optional<DocumentMark>& before, bool last, uint64_t chain) {
  if (before && MarkNow() != *before) replaced = {.opened = true};
  if (!last || replaced.opened || ExitWaiting() || chain != S().chain) return;
  GiveBack(replaced);
  core::RunSkipping(ResumeGivenUpShow);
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
  const NextRun ask = TakeNextRun();
  const Ask* next = NextCounting();
  const bool passing = ask.kind == AskKind::Turn && next != nullptr && next->kind == AskKind::Turn;
  const bool document = ask.kind == AskKind::Document;
  // Once one of its paths opened something, the rest can no longer open nothing.
  const std::optional<DocumentMark> before =
      document && !ask.replaced->opened ? std::optional(MarkNow()) : std::nullopt;
  {
    const FlagFor running(asks.running, true);
    const FlagFor opening(asks.runningDocument, document);
    const FlagFor turn(asks.passingTurn, passing);
    core::RunSkipping(ask.run);
  }
  // The last of the turns has shown where they got to.
  if (!passing && ask.kind != AskKind::Follow) asks.turnedTo.reset();
  if (document) AfterDocument(*ask.replaced, before, ask.last, chain);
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

void KeepAsk(AskKind kind, std::function<void()> ask, uintptr_t same, std::optional<int16_t> page) {
  Keep(kind, std::move(ask), same, page);
}

bool KeepWhileShowing(AskKind kind, std::function<void()> ask, std::optional<int16_t> page) {
  const bool waitsForOpening = kind == AskKind::Document || kind == AskKind::Exit;
  if (!ShowingPage && !(waitsForOpening && S().opening > 0)) return false;
  Keep(kind, std::move(ask), 0, page);
  return true;
}

void ShowPageWhenFree(int16_t page, const ShowPageOptions& options) {
  const auto show = [page, options] { ShowPage(page, options); };
  // A page shown again asks for it afresh, not for the show under way.
  if (!KeepWhileShowing(AskKind::Jump, show, options.a_bReload ? std::nullopt : std::optional(page))) show();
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
  if (!asks.runningDocument) {
    asks.turnedTo.reset();
    ForgetAsksOfTheDocument(asks.waiting);
  }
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

void KeepAskFirst(std::function<void()> ask) {
  S().waiting.push_front(Ask{.kind = AskKind::Other, .same = 0, .run = std::move(ask)});
  ResumeReaderAsks();
}

}  // namespace viewer
