// A page's file read and decoded away from the thread of the windows, which answers meanwhile: a
// page file may be hundreds of megabytes, and a picture that declares a huge canvas takes seconds.
#include <memory>
#include <utility>

#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/EventLoop.h"

namespace modVisualFunctions {
namespace {

// What the lane gave back, once it has reached this thread.
struct LaneAnswer {
  bool delivered = false;
  DecodedFile decoded;
};

}  // namespace

std::optional<DecodedFile> DecodeOnLane(platform::BackgroundLane& lane, const PageFile& page,
                                        const std::string& extension, int32_t thumbnailSize, bool gdiPlusStarted,
                                        const codecs::Decoders& decoders) {
  if (platform::EndRequested()) return std::nullopt;
  auto answer = std::make_shared<LaneAnswer>();
  const platform::JobId job = lane.Post([path = page.path, extension, thumbnailSize, gdiPlusStarted, &decoders,
                                         answer](std::stop_token stop) -> platform::Completion {
    const PageFile file = ReadPageFile(path, stop);
    DecodedFile decoded;
    if (!stop.stop_requested() && !platform::EndRequested())
      decoded = DecodePageFile(file, extension, thumbnailSize, gdiPlusStarted, decoders);
    return [answer, decoded = std::move(decoded)] {
      answer->decoded = decoded;
      answer->delivered = true;
    };
  });
  if (!tk::WaitLettingEventsRun([&answer] { return answer->delivered; })) {
    lane.Cancel(job);
    return std::nullopt;
  }
  return std::move(answer->decoded);
}

}  // namespace modVisualFunctions
