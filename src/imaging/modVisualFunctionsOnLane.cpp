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

struct LaneDecode {
  platform::BackgroundLane* lane = nullptr;
  platform::JobId job = 0;
  std::shared_ptr<LaneAnswer> answer;
};

// The job keeps an extracted copy until it has read it: a decode left running outlives the load
// that extracted the page.
LaneDecode PostDecode(platform::BackgroundLane& lane, const PageFile& page, const std::string& extension,
                      int32_t thumbnailSize, bool gdiPlusStarted, const codecs::Decoders& decoders) {
  auto answer = std::make_shared<LaneAnswer>();
  const platform::JobId job =
      lane.Post([path = page.path, copy = page.extractedCopy, extension, thumbnailSize, gdiPlusStarted, &decoders,
                 answer](std::stop_token stop) mutable -> platform::Completion {
        DecodedFile decoded;
        std::exception_ptr error;
        try {
          const PageFile file = ReadPageFile(path, stop);
          copy.reset();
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
  return {&lane, job, answer};
}

// Nothing when the wait gave up (platform::GivenUp); the decode goes on until it is cancelled.
std::optional<DecodedFile> Await(const LaneDecode& decode, int quietMs) {
  LaneAnswer& answer = *decode.answer;
  if (!tk::WaitLettingEventsRun([&answer] { return answer.Ready(); }, quietMs)) return std::nullopt;
  if (answer.error) std::rethrow_exception(answer.error);
  return std::move(answer.decoded);
}

void Cancel(const LaneDecode& decode) {
  decode.lane->Cancel(decode.job);
}

// A page's decode whose wait gave up while the program went on, and the contents it is of.
struct DecodeLeft {
  PageContents contents;
  const codecs::Decoders* decoders = nullptr;
  LaneDecode decode;
};

std::optional<DecodeLeft>& Left() {
  static std::optional<DecodeLeft> left;
  return left;
}

// At the program's end nothing is left running.
void Leave(DecodeLeft left) {
  LetGoOfDecodeLeft();
  if (platform::EndRequested())
    Cancel(left.decode);
  else
    Left() = std::move(left);
}

}  // namespace

std::optional<DecodedFile> DecodeOnLane(platform::BackgroundLane& lane, const PageFile& page,
                                        const std::string& extension, int32_t thumbnailSize, bool gdiPlusStarted,
                                        const codecs::Decoders& decoders) {
  if (platform::GivenUp()) return std::nullopt;
  const LaneDecode decode = PostDecode(lane, page, extension, thumbnailSize, gdiPlusStarted, decoders);
  std::optional<DecodedFile> decoded = Await(decode, thumbnailSize == 0 ? kPageQuietMs : 0);
  if (!decoded) Cancel(decode);
  return decoded;
}

std::optional<DecodedFile> DecodePageToShow(const PageContents& contents, const PageFile& page,
                                            const std::string& extension, bool gdiPlusStarted,
                                            const codecs::Decoders& decoders) {
  // The lane decodes one page at a time: this one never waits behind a page given up.
  LetGoOfDecodeLeft();
  if (platform::GivenUp()) return std::nullopt;
  const LaneDecode decode = PostDecode(platform::WaitedJobs(), page, extension, 0, gdiPlusStarted, decoders);
  std::optional<DecodedFile> decoded = Await(decode, kPageQuietMs);
  if (decoded) return decoded;
  if (contents.source)
    Leave({contents, &decoders, decode});
  else
    Cancel(decode);
  return decoded;
}

std::optional<DecodedFile> TakeDecodeLeft(const PageContents& contents, const codecs::Decoders& decoders) {
  std::optional<DecodeLeft>& left = Left();
  if (!left) return std::nullopt;
  if (!contents.source || left->contents != contents || left->decoders != &decoders) {
    LetGoOfDecodeLeft();
    return std::nullopt;
  }
  if (platform::GivenUp()) return std::nullopt;
  // Out while events run; an error it met goes with it.
  DecodeLeft taken = std::move(*left);
  left.reset();
  std::optional<DecodedFile> decoded = Await(taken.decode, kPageQuietMs);
  if (!decoded) Leave(std::move(taken));
  return decoded;
}

void LetGoOfDecodeLeft() {
  std::optional<DecodeLeft>& left = Left();
  if (!left) return;
  Cancel(left->decode);
  left.reset();
}

}  // namespace modVisualFunctions
