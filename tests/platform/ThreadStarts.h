#pragma once

#include <cstdint>

// The threads this process has started so far. Every thread starts through pthread_create, which
// the suite's program defines itself: it counts each and passes it on to the C library's.
namespace pmtest {

int64_t ThreadsStarted();

}  // namespace pmtest
