#pragma once

#include <cstdint>

// A lifeline between a process and the children it keeps: a pipe whose writing end only the
// parent holds. A child given the reading end sees the pipe end as soon as the parent is gone,
// however it ended, even before the child could ask the system to watch its parent.
namespace platform {

// The descriptor on which a child finds its lifeline (ProcessRequest::lifelineFd).
constexpr int kLifelineFd = 3;

// Parent side: the reading end of this process's lifeline, made at the first call; its writing end
// is closed on exec, so no child ever holds it. -1 when no pipe can be made.
int LifelineReadEnd();

// Child side: asks the system to kill this process when its parent ends and keeps the lifeline
// from this process's own children. False when the process got no lifeline, or when the parent
// is gone already: the process should then end at once. A lifeline is a pipe whose writing end the
// parent holds, closed on exec, as LifelineReadEnd's maker does; any other pipe on the descriptor
// (a launcher's, a shell's) is none, and nothing is read from it. The system watches the thread
// that started the child, so parents start such children from a thread that lasts (the UI thread).
bool BindToParent();

// Waits up to `waitMs` (0: only looks) while the parent holds the lifeline; false as soon as it
// does not.
bool ParentAlive(int64_t waitMs);

}  // namespace platform
