// A page's file read and decoded away from the thread of the windows, which answers meanwhile: a
// page file may be hundreds of megabytes, and a picture that declares a huge canvas takes seconds.
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/EventLoop.h"

namespace modVisualFunctions {
namespace {

// A page that decodes within this shows without a repaint of the page it replaces first; a thumbnail
// has nothing to wait for, and the window answers at once.
constexpr int kPageQuietMs = 100;

// What the lane's job came to: the decode, or what it threw (an allocation that failed), thrown
// again here as the decode would have thrown on this thread. Written by the job once, then read here.
struct LaneAnswer {
  std::mutex mutex;
  bool ready = false;
  DecodedFile decoded;
  std::exception_ptr error;

  bool Ready() {
    std::lock_guard lock(mutex);
    return ready;
  }
};

}  // namespace

std::optional<DecodedFile> DecodeOnLane(platform::BackgroundLane& lane, const PageFile& page,
                                        const std::string& extension, int32_t thumbnailSize, bool gdiPlusStarted,
                                        const codecs::Decoders& decoders) {
  if (platform::GivenUp()) return std::nullopt;
  auto answer = std::make_shared<LaneAnswer>();
  const platform::JobId job = lane.Post([path = page.path, extension, thumbnailSize, gdiPlusStarted, &decoders,
                                         answer](std::stop_token stop) -> platform::Completion {
    DecodedFile decoded;
    std::exception_ptr error;
    try {
      const PageFile file = ReadPageFile(path, stop);
      if (!stop.stop_requested() && !platform::EndRequested())
        decoded = DecodePageFile(file, extension, thumbnailSize, gdiPlusStarted, decoders);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(answer->mutex);
    answer->decoded = std::move(decoded);
    answer->error = error;
    answer->ready = true;
    return {};  // its end still wakes the loop of events
  });
  if (!tk::WaitLettingEventsRun([&answer] { return answer->Ready(); }, thumbnailSize == 0 ? kPageQuietMs : 0)) {
    lane.Cancel(job);
    return std::nullopt;
  }
  if (answer->error) std::rethrow_exception(answer->error);
  return std::move(answer->decoded);
}

}  // namespace modVisualFunctions
