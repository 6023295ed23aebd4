#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "viewer/modShowPage.h"

// What the reader asks for while the window is busy: the window's input gate (the toolkit's, put in
// place by the main window) keeps every key, press, drag, wheel notch, command, drop, close and
// hand-off that comes while a show, an opening, a menu, an ask kept earlier or any handler is under
// way, and these are done here later, once each, in the order asked, one at a time at the top of
// the event loop: never inside a show, an opening, another ask, a modal window or a menu. A kept ask
// is its input delivered past the gate, so it is never kept again. A turn is done from the page the
// asks before it reached, so five turns go five pages on; a jump replaces the turns still waiting,
// which would only lead away from it. A command is asked of the page the asks before it (and the show
// under way) reached, which nothing asked after it changes: a jump or Escape replaces and stops only
// what was asked after the last command waiting. What replaces the show under way (a jump to another
// page, Escape, another document, the exit) makes it give up its wait at once (platform::GivenUp), and
// any ask makes a read-ahead give way. A page shown for a kept ask comes without its transition:
// the reader is ahead of the screen.
namespace viewer {

enum class AskKind {
  Turn,      // a step from the page last asked for: next, previous, a wheel notch
  Jump,      // a page by its number: first, last, go to, a press in the page list
  Toggle,    // a switch two runs of which leave all as it was: the same twice in a run of toggles come to
             // nothing
  Other,     // anything else the reader's input does: a command (AskTies), or input that waits its turn
  Stop,      // Escape: the wait under way gives way
  Document,  // opens another document: the show under way ends, and what was asked of the open one goes;
             // should it open nothing, that comes back
  Step,      // opens the comic before or after the one the asks before it reached, as a document does;
             // it comes after the documents asked before it, which another document replaces
  Exit,      // closes the window: the show under way ends, and nothing else asked is done
  Follow,    // only follows or finishes other input (a release, a key let go, a drag): never dropped
             // with what it follows, and turns and toggles look past it
};

// Whether input that comes now must wait: a show or an opening under way, a document handed over
// waiting for the image queue to show it, asks kept earlier, a menu open, or the program's code
// running beneath it (the input would run inside). Input on a press whose handler runs, waiting for
// its double click, waits only for a show, an opening or the image queue.
bool InputWaits(bool ofRunningPress = false);

// The input an ask came from, as far as a repeat of it is the same: a key held down, a button
// clicked again, the same notch of the wheel.
struct InputKey {
  const void* target = nullptr;
  int kind = 0;
  int code = 0;
  int shift = 0;
  int x = 0, y = 0;
  bool operator==(const InputKey&) const = default;
};

// What ties an ask to others. `same` (0: none) ties asks of a kind together: for a toggle, the
// switch (two of the same in a run of toggles cancel out); for another document, the hand-off it
// comes with (its paths are one list, kept as one ask whatever their number and done a path a turn;
// another document replaces them); for a drag, its control (a later move replaces the one waiting
// last). `page` is a jump's page, where the input tells it: a jump to a page the show under way
// brings lets that show come, and only replaces the turns waiting. `input`: a repeat of the ask
// waiting last, however many come, is that same ask: a jump or Escape once, a turn or a command
// done once more for each. `command`: an ask of AskKind::Other that is a command of the reader (a
// shortcut's key, a menu item, a button, a mouse action, pressed or clicked): the asks before it give
// its page. Other input that only waits its turn (a key nothing acts on, a press before its click, a
// path that cannot be opened, a command that acts on no page) gives none.
struct AskTies {
  uintptr_t same = 0;
  std::optional<int16_t> page;
  std::optional<InputKey> input;
  bool command = false;
};

// Keeps `ask`, to be done in its turn. An ask is asked of the document open when it is made: while
// another document waits to open, it waits with what that one replaces, and once a document has
// replaced the one it was asked of, it does nothing. Past a bound far beyond a reader's pace, an ask
// that replaces nothing is not kept; one that replaces others (a jump, Escape, another document, the
// exit) is always kept, and no ask kept is taken out for another. Followers are never counted. A
// document that opens nothing (no list started, the open document and its page list as they were,
// nothing in the image queue) gives back what it replaced, in order, ahead of what was asked after
// it, and the show it gave up goes on (ResumeGivenUpShow) - unless another document waits, which
// then replaces what came back as well (a step, all but the documents: they go back ahead of it, as
// they were asked before it). Escape stops the turns and jumps wherever they wait past the
// last command, those another document would give back included.
void KeepAsk(AskKind kind, std::function<void()> ask, const AskTies& ties = {});
// For roads that are not the reader's input (a step of the program asks for another document or
// the exit while a show or an opening is under way): keeps `ask` only meanwhile. True when kept.
bool KeepWhileShowing(AskKind kind, std::function<void()> ask);
// Shows `page` now, or as a jump once the show under way ends.
void ShowPageWhenFree(int16_t page, const ShowPageOptions& options = {});
// Asks kept and not yet done.
bool AsksWaiting();
// Of them, one that asks more than to finish input (a key or a button let go): a transition ends
// for it, and a page shown meanwhile comes without one.
bool ReaderWaiting();
// An ask kept earlier is being done now.
bool KeptAskRunning();
// Work that shows pages by itself (a timer) waits while a show, an opening, pictures handed over to
// the image queue or the reader's asks hold the pages.
bool PagesHeldBack();
// The image queue shows the document handed over once no show, opening or ask is under way; the
// asks kept meanwhile wait for it, as they were asked of what it shows.
bool ImageQueueWaits();
// The window is to close once what holds the asks back has ended: no page is shown meanwhile.
bool ExitWaiting();
// A kept turn is being done while more turns wait right behind it: it only moves the page the turns
// count from (PassTurn), and the last of them shows its page, so the reader far ahead of the screen
// sees the page his last key asked for without waiting for the pages between.
bool TurnPassing();
void PassTurn(int16_t page, bool goingBack);
// The page the passing turns got to, when it is not on screen, for a kept turn that has no page of
// its own to show (past either end, a wheel notch that scrolls): it shows that page first, else the
// turns before it would come to nothing. Taken once.
struct PassedTurn {
  int16_t page;
  bool goingBack;
};
std::optional<PassedTurn> TakeTurnPassed();
// The pages the turns count from: where the passing turns have got to, else the pages on screen.
std::array<int16_t, 2> PagesTurnedFrom();
// A kept step to the next or previous comic is being done while more steps wait right behind it: it
// only moves the comic the steps count from (PassStep), and the last of them opens the comic they got
// to, so two steps on open the comic after the next without opening the next.
bool StepPassing();
void PassStep(const std::string& comic);
// The comic the steps count from, where passing steps have got to: none, the comic open.
std::optional<std::string> ComicSteppedTo();
// Page display may go on: the asks kept are done one after another at the top of the event loop,
// from its next turn, for as long as nothing holds them back.
void ResumeReaderAsks();
// The window that asked is going: nothing kept is done.
void DropReaderAsks();

// Another document is being opened, by whatever road, for as long as one lives: what was asked of
// the one open goes (unless a kept ask opens it: what was asked after that was meant for the new
// one), a show of it under way gives up, and what the reader asks meanwhile waits for the new one,
// another document asked for included.
class OpeningDocument {
 public:
  // `continued`: the document handed over and waiting for the image queue, which now shows it (its
  // folder opened for a picture): what was asked meanwhile was asked of it, and stays.
  explicit OpeningDocument(bool continued = false);
  ~OpeningDocument();
  OpeningDocument(const OpeningDocument&) = delete;
  OpeningDocument& operator=(const OpeningDocument&) = delete;
};
// How many documents have been opened: a show whose document changed stores nothing.
uint64_t DocumentsOpened();
// How many asks kept have stopped the pages on their way for a page of their own or none (a jump,
// Escape, the exit): a show given up is not taken up again once one came after it began.
uint64_t ShowsStopped();

// Keeps `ask` ahead of every ask waiting, the next to be done once nothing holds the asks back:
// for what takes the place of the show or the command under way, which the asks waiting count on
// (an archive changed on disk listed again at the page that show was bringing). It replaces
// nothing, and is asked of the open document: should another document wait, it waits with what
// that one replaces.
void KeepAskFirst(std::function<void()> ask);

}  // namespace viewer
