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

struct Ask {
  AskKind kind;
  const void* what;
  std::function<void()> run;
};

struct Asks {
  std::deque<Ask> waiting;
  bool posted = false;
  bool running = false;                // an ask is being done
  bool runningDocument = false;        // it opens another document
  bool passingTurn = false;            // it is a turn more turns follow
  std::optional<PassedTurn> turnedTo;  // where passing turns have got to
  uint64_t documents = 0;
  int opening = 0;  // documents being opened
};

Asks& S() {
  static Asks asks;
  return asks;
}

// A flag set for the time an ask is done, put back as it was after: an ask may wait with events
// running, and asks kept meanwhile are done inside it once no show holds them back.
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

// Asks wait for a show, and for a document being opened.
bool HeldBack() {
  return ShowingPage || S().opening > 0;
}

bool Replaces(AskKind kind) {
  return kind == AskKind::Jump || kind == AskKind::Stop || kind == AskKind::Document || kind == AskKind::Exit;
}

// What the open document was asked goes; another document or the exit asked for stays.
void DropAsksOfTheDocument() {
  S().turnedTo.reset();
  std::erase_if(S().waiting, [](const Ask& ask) { return ask.kind != AskKind::Document && ask.kind != AskKind::Exit; });
}

// True when `ask` cancels the same toggle waiting last.
bool CancelsToggle(AskKind kind, const void* what) {
  std::deque<Ask>& waiting = S().waiting;
  if (kind != AskKind::Toggle || what == nullptr || waiting.empty()) return false;
  const Ask& last = waiting.back();
  if (last.kind != AskKind::Toggle || last.what != what) return false;
  waiting.pop_back();
  return true;
}

void Keep(AskKind kind, std::function<void()> run, const void* what) {
  std::deque<Ask>& waiting = S().waiting;
  if (kind == AskKind::Jump) std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn; });
  if (kind == AskKind::Document) DropAsksOfTheDocument();
  if (kind == AskKind::Exit) {
    waiting.clear();
    // A folder being listed stops as well: the window goes once the opening has ended.
    modMainStart::FolderLoadCancelled = true;
  }
  if (!CancelsToggle(kind, what)) waiting.push_back({kind, what, std::move(run)});
  // The wait under way gives way to what replaces it; a read-ahead to anything the reader asks.
  if (Replaces(kind) || ReadAheadExtracting()) platform::RequestGiveUp();
  if (!HeldBack()) ResumeReaderAsks();
}

// Each ask may start a show of its own, which holds the rest back until it ends and resumes them.
void DoWaiting() {
  Asks& asks = S();
  asks.posted = false;
  while (!HeldBack() && !asks.waiting.empty()) {
    const Ask ask = std::move(asks.waiting.front());
    asks.waiting.pop_front();
    const bool passing =
        ask.kind == AskKind::Turn && !asks.waiting.empty() && asks.waiting.front().kind == AskKind::Turn;
    {
      const FlagFor running(asks.running, true);
      const FlagFor document(asks.runningDocument, ask.kind == AskKind::Document);
      const FlagFor turn(asks.passingTurn, passing);
      core::RunSkipping(ask.run);
    }
    // The last of the turns has shown where they got to.
    if (!passing) asks.turnedTo.reset();
  }
  // The read-ahead gave way to the reader; it goes on once nothing the reader asked waits.
  if (asks.waiting.empty()) ResumeReadAheadResults();
}

}  // namespace

bool KeepInputInTurn(AskKind kind, std::function<void()> ask, const void* what) {
  if (!HeldBack() && S().waiting.empty()) return false;
  Keep(kind, std::move(ask), what);
  return true;
}

bool KeepWhileShowing(AskKind kind, std::function<void()> ask) {
  const bool waitsForOpening = kind == AskKind::Document || kind == AskKind::Exit;
  if (!ShowingPage && !(waitsForOpening && S().opening > 0)) return false;
  Keep(kind, std::move(ask), nullptr);
  return true;
}

void ShowPageWhenFree(int16_t page, const ShowPageOptions& options) {
  if (!KeepWhileShowing(AskKind::Jump, [page, options] { ShowPage(page, options); })) ShowPage(page, options);
}

bool AsksWaiting() {
  return !S().waiting.empty();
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
  tk::PostDeferred(DoWaiting);
}

void DropReaderAsks() {
  S().waiting.clear();
  S().posted = false;
  S().turnedTo.reset();
}

OpeningDocument::OpeningDocument() {
  Asks& asks = S();
  ++asks.documents;
  ++asks.opening;
  if (!asks.runningDocument) DropAsksOfTheDocument();
  if (ShowingPage) platform::RequestGiveUp();
}

OpeningDocument::~OpeningDocument() {
  if (--S().opening == 0) ResumeReaderAsks();
}

uint64_t DocumentsOpened() {
  return S().documents;
}

}  // namespace viewer
