#pragma once

#include <cstddef>

// A test program built with ReplacedOperatorNew.cpp replaces operator new: every block asked for
// is shown to the watcher in force first, which may refuse it (operator new then throws
// std::bad_alloc, the nothrow forms give nullptr).
namespace pmtest {

// Called with each block's size; false refuses the block.
using AllocationWatcher = bool (*)(std::size_t size);

// Puts a watcher in force (nullptr: none).
void WatchAllocations(AllocationWatcher watcher);

}  // namespace pmtest
