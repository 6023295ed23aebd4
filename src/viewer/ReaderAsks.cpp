#include "viewer/ReaderAsks.h"

#include <deque>
#include <utility>

#include "core/Steps.h"
#include "platform/toolkit/EventLoop.h"
#include "viewer/modReadAhead.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

struct Ask {
  AskKind kind;
  std::function<void()> run;
};

struct Asks {
  std::deque<Ask> waiting;
  bool posted = false;
};

Asks& S() {
  static Asks asks;
  return asks;
}

void Keep(AskKind kind, std::function<void()> run) {
  std::deque<Ask>& waiting = S().waiting;
  if (kind == AskKind::Jump) std::erase_if(waiting, [](const Ask& ask) { return ask.kind == AskKind::Turn; });
  waiting.push_back({kind, std::move(run)});
  if (!ShowingPage) ResumeReaderAsks();
}

// Each ask may start a show of its own, which holds the rest back until it ends and resumes them.
void DoWaiting() {
  Asks& asks = S();
  asks.posted = false;
  while (!ShowingPage && !asks.waiting.empty()) {
    const Ask ask = std::move(asks.waiting.front());
    asks.waiting.pop_front();
    core::RunSkipping(ask.run);
  }
  // The read-ahead gave way to the reader; it goes on once nothing the reader asked waits.
  if (asks.waiting.empty()) ResumeReadAheadResults();
}

}  // namespace

bool KeepInputInTurn(AskKind kind, std::function<void()> ask) {
  if (!ShowingPage && S().waiting.empty()) return false;
  Keep(kind, std::move(ask));
  return true;
}

bool KeepWhileShowing(AskKind kind, std::function<void()> ask) {
  if (!ShowingPage) return false;
  Keep(kind, std::move(ask));
  return true;
}

void ShowPageWhenFree(int16_t page, const ShowPageOptions& options) {
  if (!KeepWhileShowing(AskKind::Jump, [page, options] { ShowPage(page, options); })) ShowPage(page, options);
}

bool AsksWaiting() {
  return !S().waiting.empty();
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
}

}  // namespace viewer
