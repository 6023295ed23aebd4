#include "support/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace pmtest {
namespace {

constexpr std::chrono::seconds kDeadline{30};

}  // namespace

bool MakeNamedPipe(const std::string& path) {
  return mkfifo(path.c_str(), 0600) == 0;
}

bool ReturnsWithoutAWriter(const std::string& pipe, const std::function<void()>& call) {
  std::packaged_task<void()> task(call);
  std::future<void> done = task.get_future();
  std::thread caller(std::move(task));
  const bool returned = done.wait_for(kDeadline) == std::future_status::ready;
  // A writer that opens and closes at once ends the wait of a reader's open, and its reads.
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
  }
  caller.join();
  return returned;
}

}  // namespace pmtest
