// A page that takes seconds to decode (a few bytes that declare a huge picture) and the program's
// end asked for meanwhile: the windows answer while the shown page decodes, and neither a show nor
// the read-ahead holds the end back for a picture nobody will see.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/EventLoop.h"
#include "support/EndRequest.h"
#include "support/Waits.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

void PutLittleEndian(std::string& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP of 16384 x 16384 in 8-bit runs, 1.2 KB: a few rows of runs, then the end of the picture.
// Its reader makes the whole 256 MiB canvas, and the page is made of it a band at a time.
std::string HugeRunLengthBmp() {
  constexpr uint32_t kSide = 16384, kRunLengths8 = 1, kColours = 256;
  // Rows of two runs of 255 pixels and the row's end; then the picture's end.
  std::string runs;
  for (char colour = 0; colour < 20; ++colour) runs += {'\xFF', colour, '\xFF', colour, 0, 0};
  runs += {0, 1};
  std::string palette;
  for (uint32_t i = 0; i < kColours; ++i) PutLittleEndian(palette, i * 0x010307u, 4);
  std::string info;
  for (const uint32_t value : {40u, kSide, kSide}) PutLittleEndian(info, value, 4);
  PutLittleEndian(info, 1, 2);  // planes
  PutLittleEndian(info, 8, 2);  // bits a pixel
  for (const uint32_t value : {kRunLengths8, static_cast<uint32_t>(runs.size()), 2835u, 2835u, kColours, 0u})
    PutLittleEndian(info, value, 4);
  const auto offset = static_cast<uint32_t>(14 + info.size() + palette.size());
  std::string bmp = "BM";
  PutLittleEndian(bmp, offset + static_cast<uint32_t>(runs.size()), 4);
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, offset, 4);
  return bmp + info + palette + runs;
}

// The fixture's fake decoders for the pages they know; the real layer for a real picture, as whose
// decode begins `began` is set (and the end asked for, with `endAsItBegins`). Any thread.
class RealForRealPictures : public codecs::Decoders {
 public:
  explicit RealForRealPictures(const codecs::Decoders& fake) : fake_(fake) {}
  codecs::DecodedImage Decode(std::string_view bytes, codecs::DecoderRole role,
                              const codecs::DecodeLimits& limits) const override {
    if (bytes.starts_with("PAGE")) return fake_.Decode(bytes, role, limits);
    if (endAsItBegins) platform::RequestEnd();
    began = true;
    codecs::DecodedImage image = codecs::Decode(bytes, role, limits);
    std::lock_guard lock(mutex_);
    statuses_.push_back(image.status);
    return image;
  }
  bool Works() const override { return true; }
  // Whether no real decode gave a picture; with `ran`, at least one ran (each road of the decoders'
  // chain is a decode of its own).
  bool NoneDecoded(bool ran) const {
    std::lock_guard lock(mutex_);
    return (!ran || !statuses_.empty()) &&
           std::ranges::none_of(statuses_, [](codecs::DecodeStatus s) { return s == codecs::DecodeStatus::Decoded; });
  }

  bool endAsItBegins = false;
  mutable std::atomic<bool> began{false};

 private:
  const codecs::Decoders& fake_;
  mutable std::mutex mutex_;
  mutable std::vector<codecs::DecodeStatus> statuses_;
};

class HugePageTest : public pagetest::PageEngineTest {
 protected:
  // Three pages, page `huge` the huge picture.
  void MakeList(int huge) {
    MakeImageList(3);
    ASSERT_TRUE(pmtest::WriteFile(PagePath(huge), HugeRunLengthBmp()));
  }
  // Whether a slot holds the page as its placeholder: the decode gave up, the page kept its place.
  static bool HeldAsPlaceholder(int16_t page) {
    for (const PictureCache& slot : viewer::PageCacheSlots) {
      if (slot.mPagNumber == page) return slot.mPlaceholder;
    }
    return false;
  }
  // Whether the program's end was asked for by a turn of events while a show ran.
  bool EndAskedDuringAShow() const { return askedDuringAShow_; }
  void AskForTheEndAtTheNextTurn() {
    tk::PostDeferred([this] {
      askedDuringAShow_ = viewer::ShowingPage;
      platform::RequestEnd();
    });
  }
  // The lanes' work done before the decoders go.
  ~HugePageTest() override { platform::WaitedJobs().WaitIdle(); }

  RealForRealPictures real{decoders};
  imaging::ScopedDecoders useReal{real};
  pmtest::EndRequestCleared cleared;

 private:
  bool askedDuringAShow_ = false;
};

// The shown page is decoded away from the windows' thread, which runs events meanwhile: the end
// asked for then ends the show at once with the page's placeholder, the page keeps its place, and
// the decode gives up too.
TEST_F(HugePageTest, TheEndAskedWhileTheShownPageDecodesEndsTheShowWithTheWindowAnswering) {
  MakeList(1);
  AskForTheEndAtTheNextTurn();
  EXPECT_TRUE(viewer::ShowPage(1, {.a_bNoReadAhead = true}));
  EXPECT_TRUE(EndAskedDuringAShow());
  EXPECT_TRUE(HeldAsPlaceholder(1));
  EXPECT_EQ(modMainStart::FileList().ListCount(), 3);
  platform::WaitedJobs().WaitIdle();
  EXPECT_TRUE(real.NoneDecoded(false));
}

// The read-ahead's decode of the next page gives up once the end is asked for, so nothing waits for
// it: its page keeps its place, as its placeholder.
TEST_F(HugePageTest, TheReadAheadsDecodeGivesUpOnceTheEndIsAsked) {
  MakeList(2);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  real.endAsItBegins = true;
  FinishReadAhead();
  EXPECT_TRUE(real.NoneDecoded(true));
  EXPECT_TRUE(HeldAsPlaceholder(2));
  EXPECT_EQ(modMainStart::FileList().ListCount(), 3);
}

// A turn to the page being read ahead waits for its decode with the window answering; the end asked
// for meanwhile ends the wait and the decode.
TEST_F(HugePageTest, ATurnToThePageBeingReadAheadWaitsWithTheWindowAnsweringUntilTheEnd) {
  MakeList(2);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  lane.Start();
  ASSERT_TRUE(pmtest::WaitUntil([this] { return real.began.load(); }));
  AskForTheEndAtTheNextTurn();
  EXPECT_TRUE(viewer::ShowPage(2, {.a_bNoReadAhead = true}));
  lane.Join();
  EXPECT_TRUE(EndAskedDuringAShow());
  EXPECT_TRUE(HeldAsPlaceholder(2));
  EXPECT_TRUE(real.NoneDecoded(true));
}

}  // namespace
