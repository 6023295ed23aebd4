#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/modShowPage.h"

// What the reader asks for while page display is held back (a show under way, work that lets events
// run while no show may start, or a document being opened): keys, commands of the menus and the
// toolbar, clicks, the wheel, go to page, a file handed over or dropped. Each is kept and done once display may go on
// again, in the order asked, so nothing is lost however long a show waits and nothing runs inside
// it. A turn is done from the page the asks before it reached, so five turns go five pages on; a
// jump replaces the turns still waiting, which would only lead away from it. What replaces the show
// under way (a jump, Escape, another document, the exit) makes it give up its wait at once
// (platform::GivenUp), and any ask makes a read-ahead give way. A page shown for a kept ask comes
// without its transition: the reader is ahead of the screen.
namespace viewer {

enum class AskKind {
  Turn,      // a step from the page last asked for: next, previous, a wheel notch
  Jump,      // a page by its number: first, last, go to, a click in the page list
  Toggle,    // switches part of the view on or off: two of the same in a row come to nothing
  Other,     // anything else a key or a command does
  Stop,      // Escape: the wait under way gives way
  Document,  // opens another document: the show under way ends, and what was asked of the open one goes
  Exit,      // closes the window: the show under way ends, and nothing else asked is done
};

// For the places input enters the window: keeps `ask` while a show is under way, and also while
// asks kept earlier still wait, so that input stays in order. True when it was kept. `what` names
// a toggle (the same key or command), so that two in a row cancel out.
bool KeepInputInTurn(AskKind kind, std::function<void()> ask, const void* what = nullptr);
// For commands that kept input may run itself: keeps `ask` only while a show is under way (or, for
// another document and the exit, while one is being opened).
bool KeepWhileShowing(AskKind kind, std::function<void()> ask);
// Shows `page` now, or as a jump once the show under way ends.
void ShowPageWhenFree(int16_t page, const ShowPageOptions& options = {});
// Asks kept and not yet done.
bool AsksWaiting();
// An ask kept earlier is being done now.
bool KeptAskRunning();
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
// Page display may go on: from the next turn of the event loop the asks kept are done one after
// another, for as long as no show holds them back.
void ResumeReaderAsks();
// The window that asked is going: nothing kept is done.
void DropReaderAsks();

// Another document is being opened, by whatever road, for as long as one lives: what was asked of
// the one open goes (unless a kept ask opens it: what was asked after that was meant for the new
// one), a show of it under way gives up, and what the reader asks meanwhile waits for the new one,
// another document asked for included.
class OpeningDocument {
 public:
  OpeningDocument();
  ~OpeningDocument();
  OpeningDocument(const OpeningDocument&) = delete;
  OpeningDocument& operator=(const OpeningDocument&) = delete;
};
// How many documents have been opened: a show whose document changed stores nothing.
uint64_t DocumentsOpened();

}  // namespace viewer
