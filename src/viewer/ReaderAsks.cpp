#include "viewer/ReaderAsks.h"

#include <algorithm>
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
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modReadAhead.h"
#include "viewer/modStartViewing.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

// Far beyond what a reader asks during any wait; an ask past it is not kept, unless it replaces
// others or repeats the ask waiting last. Input that only finishes input begun (a release) is not
// counted: it never stays undone.
constexpr size_t kMostAsksWaiting = 256;

struct Replaced;

struct Ask {
  AskKind kind;
  uintptr_t same = 0;
  std::optional<int16_t> page;
  std::optional<InputKey> input;
  // The document it was asked of; another document's ask: the one it opens.
  uint64_t document = 0;
  std::function<void()> run;  // what it does next
  size_t repeats = 0;         // its input came again that many times: done again for each
  // A hand-off's paths after its first, in order, and how many of them have been taken to run.
  std::vector<std::function<void()>> laterPaths;
  size_t pathsTaken = 0;
  std::shared_ptr<Replaced> replaced;  // another document's
  // A command of the reader (AskTies): the asks before it give its page, which nothing asked after it
  // changes.
  bool command = false;
};
using AskList = std::vector<Ask>;

// What another document replaced, given back in order when none of its paths opened anything.
// Shared: the ask may be replaced in turn between its paths, and what it opened still counts.
struct Replaced {
  AskList asks;
  std::optional<PassedTurn> turnedTo;
  bool opened = false;
};

struct Asks {
  AskList waiting;
  bool posted = false;
  uint64_t chain = 0;                    // the posted turn that may do the next ask; older ones do nothing
  bool running = false;                  // an ask is being done
  bool runningDocument = false;          // it opens another document
  bool passingTurn = false;              // it is a turn more turns follow
  std::optional<PassedTurn> turnedTo;    // where passing turns have got to
  bool passingStep = false;              // it is a step to another comic more steps follow
  std::optional<std::string> steppedTo;  // the comic passing steps have got to
  uint64_t documents = 0;
  uint64_t stops = 0;         // asks kept that stop the pages on their way: a jump, Escape, the exit
  int opening = 0;            // documents being opened
  uint64_t lastNumber = 0;    // the last number given to a document
  uint64_t openDocument = 0;  // the number of the document open, or being opened
  // What the document an ask is opening replaced, while it runs.
  std::shared_ptr<Replaced> runningReplaced;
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

// Pictures or a folder handed over wait for the image queue's tick to be shown.
bool ImageQueueRunning() {
  // Read without loading the resource window, which may have gone with the program's end.
  const frmResources& resources = tk::FormOf<frmResources>();
  return resources.IsLoaded() && resources.timerVerImagEncoladas.Enabled();
}

// Another document, named or a step from the comic the asks before reached.
bool OpensADocument(AskKind kind) {
  return kind == AskKind::Document || kind == AskKind::Step;
}

bool Replaces(AskKind kind) {
  return kind == AskKind::Jump || kind == AskKind::Stop || OpensADocument(kind) || kind == AskKind::Exit;
}

bool Counts(const Ask& ask) {
  return ask.kind != AskKind::Follow;
}

// Whether `ask` belongs to a document: what the exit and followers ask belongs to none, and another
// document's ask is the document itself.
bool OfADocument(AskKind kind) {
  return kind != AskKind::Exit && kind != AskKind::Follow && !OpensADocument(kind);
}

bool OfADocument(const Ask& ask) {
  return OfADocument(ask.kind);
}

// Every list of asks kept, with what owns it (none: the queue): the queue, what each document in it
// would give back, and what the document being opened would.
template <class Visit>
void VisitList(AskList& list, Replaced* owner, const Visit& visit) {
  visit(list, owner);
  for (Ask& ask : list) {
    if (ask.replaced) VisitList(ask.replaced->asks, ask.replaced.get(), visit);
  }
}

template <class Visit>
void VisitEveryList(const Visit& visit) {
  VisitList(S().waiting, nullptr, visit);
  if (const std::shared_ptr<Replaced> running = S().runningReplaced) VisitList(running->asks, running.get(), visit);
}

// The asks of some kinds go from every list, with where passing turns got to in what documents
// would give back.
template <class Which>
void EraseEverywhere(const Which& which) {
  VisitEveryList([&which](AskList& list, Replaced* owner) {
    std::erase_if(list, which);
    if (owner != nullptr) owner->turnedTo.reset();
  });
}

// What the open document was asked, and for a document named (`replacing` of kind Document) the other
// documents waiting: those of another hand-off than the one it comes with (its `same`; 0: of any). A step
// comes after the documents asked before it: it counts from the comic they reach.
bool AskedOfTheDocument(const Ask& ask, const Ask& replacing) {
  if (OfADocument(ask)) return true;
  return replacing.kind == AskKind::Document && OpensADocument(ask.kind) &&
         (replacing.same == 0 || ask.same != replacing.same);
}

// Another document kept as an ask (`replacing`) takes what was asked of the open one out of the
// queue, in order, with where passing turns got to.
Replaced TakeAsksOfTheDocument(const Ask& replacing) {
  Replaced taken{.turnedTo = std::exchange(S().turnedTo, std::nullopt)};
  AskList staying;
  for (Ask& ask : S().waiting) {
    if (AskedOfTheDocument(ask, replacing))
      taken.asks.push_back(std::move(ask));
    else
      staying.push_back(std::move(ask));
  }
  S().waiting = std::move(staying);
  return taken;
}

// The other document waiting that replaces the open one, and the list that holds it: the first asked,
// however deep later ones took it in.
struct Replacer {
  AskList* list;
  AskList::iterator ask;
};

std::optional<Replacer> ReplacingAsk() {
  std::optional<Replacer> found;
  AskList* list = &S().waiting;
  for (;;) {
    const auto other = std::find_if(list->begin(), list->end(), [](const Ask& ask) {
      return OpensADocument(ask.kind) && ask.document != S().openDocument;
    });
    if (other == list->end()) return found;
    found = Replacer{list, other};
    list = &other->replaced->asks;
  }
}

// Another document waiting replaces the open one: what is asked of the open one meanwhile waits with
// what it replaced, to come back only should it open nothing. Null when no other document waits.
Replaced* ReplacerOfTheOpenDocument() {
  const std::optional<Replacer> replacer = ReplacingAsk();
  return replacer ? replacer->ask->replaced.get() : nullptr;
}

// A document that opened nothing gives back what it replaced, ahead of what was asked after it; the
// show it gave up goes on. Should another document wait, that one replaces what came back too, but
// for the documents a step waiting comes after: they go back ahead of it.
void GiveBack(Replaced& replaced) {
  const std::optional<Replacer> replacer = ReplacingAsk();
  Replaced* taking = replacer ? replacer->ask->replaced.get() : nullptr;
  AskList& into = taking != nullptr ? taking->asks : S().waiting;
  std::optional<PassedTurn>& turnedTo = taking != nullptr ? taking->turnedTo : S().turnedTo;
  if (replacer && replacer->ask->kind == AskKind::Step) {
    const auto documents = std::stable_partition(replaced.asks.begin(), replaced.asks.end(),
                                                 [](const Ask& ask) { return OpensADocument(ask.kind); });
    replacer->list->insert(replacer->ask, std::make_move_iterator(replaced.asks.begin()),
                           std::make_move_iterator(documents));
    replaced.asks.erase(replaced.asks.begin(), documents);
  }
  into.insert(into.begin(), std::make_move_iterator(replaced.asks.begin()),
              std::make_move_iterator(replaced.asks.end()));
  replaced.asks.clear();
  if (replaced.turnedTo && !turnedTo) turnedTo = replaced.turnedTo;
  replaced.turnedTo.reset();
  if (ReplacerOfTheOpenDocument() == nullptr) core::RunSkipping(ResumeGivenUpShow);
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

// The asks kept while a document that opened nothing was being opened were asked of the one that
// stays open.
void StaysOpen(uint64_t failed, uint64_t open) {
  S().openDocument = open;
  VisitEveryList([failed, open](AskList& list, Replaced*) {
    for (Ask& ask : list) {
      if (OfADocument(ask) && ask.document == failed) ask.document = open;
    }
  });
}

// The last ask in `list` that counts.
Ask* LastCounting(AskList& list) {
  const auto last = std::find_if(list.rbegin(), list.rend(), Counts);
  return last == list.rend() ? nullptr : &*last;
}

// True when a toggle cancels the same one waiting in the run of toggles at the end of `list`, which
// is dropped; what follows it stays.
bool CancelsToggle(AskList& list, uintptr_t same) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->kind == AskKind::Follow) continue;
    if (it->kind != AskKind::Toggle) return false;
    if (it->same == same) {
      list.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

// A later move of a drag replaces the one waiting last.
bool ReplacesDrag(Ask& ask, AskList& list) {
  if (list.empty() || list.back().kind != AskKind::Follow || list.back().same != ask.same) return false;
  list.back().run = std::move(ask.run);
  return true;
}

// The paths of one hand-off are one list, kept as one ask whatever their number: a path joins the
// ask of its hand-off waiting last (past followers), with what it replaced.
bool JoinsHandOff(Ask& ask, AskList& list, Replaced& replaced) {
  Ask* last = LastCounting(list);
  if (last == nullptr || last->kind != AskKind::Document || last->same != ask.same) return false;
  last->laterPaths.push_back(std::move(ask.run));
  std::move(replaced.asks.begin(), replaced.asks.end(), std::back_inserter(last->replaced->asks));
  return true;
}

// A repeat of the ask waiting last is that ask: a jump or Escape comes to the same once more, a
// turn or a command is done once more. Another document is never a repeat: each has its own number.
bool Repeats(Ask& ask, AskList& list) {
  Ask* last = LastCounting(list);
  if (!ask.input || last == nullptr || last->input != ask.input || last->kind != ask.kind ||
      last->document != ask.document || last->page != ask.page)
    return false;
  if (!Replaces(ask.kind)) ++last->repeats;
  return true;
}

bool Joins(Ask& ask, AskList& list, Replaced& replaced) {
  if (ask.same != 0) {
    if (ask.kind == AskKind::Toggle) return CancelsToggle(list, ask.same);
    if (ask.kind == AskKind::Follow) return ReplacesDrag(ask, list);
    if (ask.kind == AskKind::Document && JoinsHandOff(ask, list, replaced)) return true;
  }
  return Repeats(ask, list);
}

// The next ask that counts for turns and toggles.
const Ask* NextCounting() {
  const AskList& waiting = S().waiting;
  const auto next = std::find_if(waiting.begin(), waiting.end(), Counts);
  return next == waiting.end() ? nullptr : &*next;
}

// Where an ask waits: what belongs to the open document waits with what the document waiting to
// replace it replaced; the rest in the queue.
AskList& PlaceOf(const Ask& ask) {
  if (!OfADocument(ask)) return S().waiting;
  Replaced* replacer = ReplacerOfTheOpenDocument();
  return replacer != nullptr ? replacer->asks : S().waiting;
}

// Where the asks a jump or Escape may replace in `list` begin: past the last command waiting, whose
// page the asks before it give.
AskList::iterator PastTheLastCommand(AskList& list) {
  return std::find_if(list.rbegin(), list.rend(), [](const Ask& ask) { return ask.command; }).base();
}

bool CommandWaitsIn(AskList& list) {
  return PastTheLastCommand(list) != list.begin();
}

// The asks of some kinds asked after the last command in `list` go.
template <class Which>
void ErasePastTheLastCommand(AskList& list, const Which& which) {
  list.erase(std::remove_if(PastTheLastCommand(list), list.end(), which), list.end());
}

// What an ask placed in `list` replaces goes; another document keeps what it took, to give it back
// should it open nothing.
Replaced DropWhatItReplaces(const Ask& ask, AskList& list) {
  switch (ask.kind) {
    case AskKind::Jump:
      ErasePastTheLastCommand(list, [](const Ask& kept) { return kept.kind == AskKind::Turn; });
      return {};
    case AskKind::Stop:
      // Escape stops the pages asked for and not yet shown as it stops the one on its way, wherever
      // they wait; where passing turns got to stays with the command they lead to.
      VisitEveryList([](AskList& list, Replaced* owner) {
        if (owner != nullptr && !CommandWaitsIn(list)) owner->turnedTo.reset();
        ErasePastTheLastCommand(
            list, [](const Ask& kept) { return kept.kind == AskKind::Turn || kept.kind == AskKind::Jump; });
      });
      return {};
    case AskKind::Document:
    case AskKind::Step:
      return TakeAsksOfTheDocument(ask);
    case AskKind::Exit:
      S().waiting.clear();
      // A folder being listed stops as well: the window goes once the opening has ended.
      modMainStart::FolderLoadCancelled = true;
      return {};
    default:
      return {};
  }
}

size_t CountedAsks() {
  size_t counted = 0;
  VisitEveryList([&counted](AskList& list, Replaced*) { counted += std::count_if(list.begin(), list.end(), Counts); });
  return counted;
}

// True when one more ask that counts fits under the bound, or `kind` replaces others.
bool RoomFor(AskKind kind) {
  return Replaces(kind) || CountedAsks() < kMostAsksWaiting;
}

enum class Kept { No, Joined, Stored };

// Whether `ask` is kept: stored in `list`, or joined to an ask waiting (which gave way for it).
Kept Store(Ask& ask, AskList& list, Replaced& replaced) {
  if (Joins(ask, list, replaced)) return Kept::Joined;
  if (Counts(ask) && !RoomFor(ask.kind)) return Kept::No;
  if (OpensADocument(ask.kind)) ask.replaced = std::make_shared<Replaced>(std::move(replaced));
  list.push_back(std::move(ask));
  return Kept::Stored;
}

// A jump to a page the show under way brings lets that show come: it only replaces the turns. A jump
// or Escape placed in `list` after a command stops nothing: the command counts on the pages on their
// way.
bool StopsThePages(AskKind kind, std::optional<int16_t> page, AskList& list) {
  if (kind != AskKind::Jump && kind != AskKind::Stop) return Replaces(kind);
  if (CommandWaitsIn(list)) return false;
  return kind == AskKind::Stop || !page || !OnItsWay(*page);
}

void Keep(AskKind kind, std::function<void()> run, const AskTies& ties) {
  Ask ask{.kind = kind,
          .same = ties.same,
          .page = ties.page,
          .input = ties.input,
          .run = std::move(run),
          .command = kind == AskKind::Other && ties.command};
  ask.document = OpensADocument(kind) ? ++S().lastNumber : S().openDocument;
  AskList& list = PlaceOf(ask);
  const bool stops = StopsThePages(kind, ties.page, list);
  Replaced replaced = DropWhatItReplaces(ask, list);
  const Kept kept = Store(ask, list, replaced);
  // Nothing gives way for an ask that is not kept.
  if (kept == Kept::No) return;
  // A jump, Escape or the exit that joined one still waiting stops the show under way as that one
  // did (an ask ahead of it shows a page); a path joining its hand-off gives way only once.
  const bool stopsShow = stops && !OpensADocument(kind);
  if (stopsShow) ++S().stops;
  // The wait under way gives way to what replaces it; a read-ahead to anything the reader asks.
  if (stopsShow || (kept == Kept::Stored && (stops || ReadAheadExtracting()))) platform::RequestGiveUp();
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

// What the first ask does next: a repeat or a hand-off's next path, the rest waiting in the ask's
// place, where what comes meanwhile may replace it; the ask goes with its last.
struct NextRun {
  AskKind kind;
  uint64_t document;
  std::function<void()> run;
  std::shared_ptr<Replaced> replaced;
  bool last;
};

NextRun TakeNextRun() {
  AskList& waiting = S().waiting;
  Ask& first = waiting.front();
  NextRun next{first.kind, first.document, nullptr, first.replaced, false};
  if (first.repeats > 0) {
    --first.repeats;
    next.run = first.run;
  } else if (first.pathsTaken < first.laterPaths.size()) {
    next.run = std::exchange(first.run, std::move(first.laterPaths[first.pathsTaken++]));
  } else {
    next.run = std::move(first.run);
    next.last = true;
    waiting.erase(waiting.begin());
  }
  return next;
}

// Once a document asked for has run a path that opened nothing, what was asked meanwhile belongs to
// the document that stays; after its last, what it replaced comes back (unless the window is to
// close, or went).
void AfterDocument(const NextRun& ask, uint64_t wasOpen, const std::optional<DocumentMark>& before, uint64_t chain) {
  Replaced& replaced = *ask.replaced;
  if (before && MarkNow() != *before) replaced = {.opened = true};
  if (replaced.opened) {
    S().turnedTo.reset();
    S().steppedTo.reset();
    return;
  }
  StaysOpen(ask.document, wasOpen);
  if (!ask.last || ExitWaiting() || chain != S().chain) return;
  GiveBack(replaced);
}

// Runs a document's path: meanwhile it is the document open.
void RunDocumentPath(const NextRun& ask, uint64_t chain) {
  Asks& asks = S();
  const uint64_t wasOpen = std::exchange(asks.openDocument, ask.document);
  // Once one of its paths opened something, the rest can no longer open nothing.
  const std::optional<DocumentMark> before = ask.replaced->opened ? std::nullopt : std::optional(MarkNow());
  {
    const FlagFor opening(asks.runningDocument, true);
    // Before its last path the ask still waits in the queue, which holds what it replaced.
    std::shared_ptr<Replaced> running = std::exchange(asks.runningReplaced, ask.last ? ask.replaced : nullptr);
    core::RunSkipping(ask.run);
    asks.runningReplaced = std::move(running);
  }
  AfterDocument(ask, wasOpen, before, chain);
}

// An ask of a document that another has replaced since does nothing.
bool StillAsked(const NextRun& ask) {
  return !OfADocument(ask.kind) || ask.document == S().openDocument;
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
  // What was asked of the document the image queue is about to show waits for it (ShowQueuedImages
  // resumes the asks); more paths of a hand-off, another document and the exit do not.
  if (ImageQueueRunning() && OfADocument(asks.waiting.front())) return;
  const NextRun ask = TakeNextRun();
  const Ask* next = NextCounting();
  // A turn or a step more of its kind follow only moves on where the next counts from.
  const bool passing =
      (ask.kind == AskKind::Turn || ask.kind == AskKind::Step) && next != nullptr && next->kind == ask.kind;
  {
    const FlagFor running(asks.running, true);
    if (OpensADocument(ask.kind)) {
      const FlagFor step(asks.passingStep, passing);
      RunDocumentPath(ask, chain);
    } else if (StillAsked(ask)) {
      const FlagFor turn(asks.passingTurn, passing);
      core::RunSkipping(ask.run);
    }
  }
  // The last of the turns has shown where they got to, the last of the steps opened the comic they
  // got to; a document that opened nothing may have given back where the turns it replaced got to.
  if (!passing && OfADocument(ask.kind)) asks.turnedTo.reset();
  if (!passing && ask.kind == AskKind::Step) asks.steppedTo.reset();
  // The read-ahead gave way to the reader; it goes on once nothing the reader asked waits.
  if (asks.waiting.empty())
    ResumeReadAheadResults();
  else
    ResumeReaderAsks();
}

}  // namespace

bool InputWaits(bool ofRunningPress) {
  if (HeldBack() || ImageQueueRunning()) return true;
  if (ofRunningPress) return false;
  return S().running || !S().waiting.empty() || tk::HandlerRunning() || tk::MenuOpen();
}

void KeepAsk(AskKind kind, std::function<void()> ask, const AskTies& ties) {
  Keep(kind, std::move(ask), ties);
}

bool KeepWhileShowing(AskKind kind, std::function<void()> ask) {
  const bool waitsForOpening = kind == AskKind::Document || kind == AskKind::Exit;
  if (!ShowingPage && !(waitsForOpening && S().opening > 0)) return false;
  Keep(kind, std::move(ask), {});
  return true;
}

void ShowPageWhenFree(int16_t page, const ShowPageOptions& options) {
  const auto show = [page, options] { ShowPage(page, options); };
  if (!ShowingPage) return show();
  // A page shown again asks for it afresh, not for the show under way.
  Keep(AskKind::Jump, show, {.page = options.a_bReload ? std::nullopt : std::optional(page)});
}

bool AsksWaiting() {
  return !S().waiting.empty();
}

bool ReaderWaiting() {
  return NextCounting() != nullptr;
}

bool ImageQueueWaits() {
  return HeldBack() || S().running;
}

bool PagesHeldBack() {
  return ImageQueueWaits() || ImageQueueRunning() || AsksWaiting();
}

bool ExitWaiting() {
  const AskList& waiting = S().waiting;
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

bool StepPassing() {
  return S().passingStep;
}

void PassStep(const std::string& comic) {
  S().steppedTo = comic;
}

std::optional<std::string> ComicSteppedTo() {
  return S().steppedTo;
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
  S().steppedTo.reset();
}

OpeningDocument::OpeningDocument(bool continued) {
  Asks& asks = S();
  ++asks.documents;
  ++asks.opening;
  // Another document by a road of its own: what was asked of the open one goes, from the queue and
  // from what the documents waiting would give back.
  if (!asks.runningDocument && !continued) {
    asks.openDocument = ++asks.lastNumber;
    asks.turnedTo.reset();
    asks.steppedTo.reset();
    EraseEverywhere([](const Ask& ask) { return OfADocument(ask); });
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
  // The window is going: nothing more is done.
  if (ExitWaiting()) return;
  Ask first{.kind = AskKind::Other, .document = S().openDocument, .run = std::move(ask)};
  AskList& list = PlaceOf(first);
  list.insert(list.begin(), std::move(first));
  ResumeReaderAsks();
}

}  // namespace viewer
