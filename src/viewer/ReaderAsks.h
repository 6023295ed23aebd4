#pragma once

#include <cstdint>
#include <functional>

#include "viewer/modShowPage.h"

// What the reader asks for while page display is held back (a show under way, or work that lets
// events run while no show may start): keys, clicks in the page list, the wheel, go to page. Each
// is kept and done once display may go on again, in the order asked, so no key is lost however
// long a show waits. A turn is done from the page the asks before it reached, so five turns go
// five pages on; a jump replaces the turns still waiting, which would only lead away from it.
namespace viewer {

enum class AskKind {
  Turn,   // a step from the page last asked for: next, previous, a wheel notch
  Jump,   // a page by its number: first, last, go to, a click in the page list
  Other,  // anything else a key does
};

// For the places input enters the window: keeps `ask` while a show is under way, and also while
// asks kept earlier still wait, so that input stays in order. True when it was kept.
bool KeepInputInTurn(AskKind kind, std::function<void()> ask);
// For commands that kept input may run itself: keeps `ask` only while a show is under way.
bool KeepWhileShowing(AskKind kind, std::function<void()> ask);
// Shows `page` now, or as a jump once the show under way ends.
void ShowPageWhenFree(int16_t page, const ShowPageOptions& options = {});
// Asks kept and not yet done.
bool AsksWaiting();
// Page display may go on: from the next turn of the event loop the asks kept are done one after
// another, for as long as no show holds them back.
void ResumeReaderAsks();
// The window that asked is going: nothing kept is done.
void DropReaderAsks();

}  // namespace viewer
