#include "platform/ThreadStarts.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {

std::atomic<int64_t> started{0};

}  // namespace

// The program's own definition comes before the C library's for every library it loads.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  ++started;
  return create(thread, attributes, start, argument);
}

namespace pmtest {

int64_t ThreadsStarted() {
  return started.load();
}

}  // namespace pmtest
