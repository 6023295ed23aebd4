#pragma once

#include "platform/toolkit/EventLoop.h"
#include "viewer/ReaderAsks.h"

namespace pmtest {

// The input the window kept while it was busy is done as the program's loop does it, an ask a turn:
// events run until none waits.
inline void DoKeptAsks() {
  for (int turn = 0; turn < 1000 && viewer::AsksWaiting(); ++turn) tk::DoEvents();
}

}  // namespace pmtest
