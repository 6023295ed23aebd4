// A thumbnail's file read and decoded away from the thread of the windows: a page file may be
// hundreds of megabytes, and the window answers meanwhile.
#include <memory>
#include <utility>

#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/EventLoop.h"

namespace modVisualFunctions {
namespace {

// How long one wait for the lane's answer lasts at most; any event, the answer's among them, ends
// it sooner.
constexpr int64_t kWaitSliceMs = 10;

// What the lane gave back, once it has reached this thread.
struct LaneAnswer {
  bool delivered = false;
  DecodedFile decoded;
};

}  // namespace

std::optional<DecodedFile> DecodeThumbnailOnLane(const PageFile& page, const std::string& extension, int32_t size,
                                                 bool gdiPlusStarted, const codecs::Decoders& decoders) {
  if (platform::EndRequested()) return std::nullopt;
  auto answer = std::make_shared<LaneAnswer>();
  platform::BackgroundLane& lane = platform::BackgroundJobs();
  const platform::JobId job = lane.Post([path = page.path, extension, size, gdiPlusStarted, &decoders,
                                         answer](std::stop_token stop) -> platform::Completion {
    const PageFile file = ReadPageFile(path, stop);
    DecodedFile decoded;
    if (!stop.stop_requested() && !platform::EndRequested())
      decoded = DecodePageFile(file, extension, size, gdiPlusStarted, decoders);
    return [answer, decoded = std::move(decoded)] {
      answer->decoded = decoded;
      answer->delivered = true;
    };
  });
  while (!answer->delivered) {
    if (platform::EndRequested()) {
      lane.Cancel(job);
      return std::nullopt;
    }
    tk::WaitForEvents(kWaitSliceMs);
  }
  return std::move(answer->decoded);
}

}  // namespace modVisualFunctions
