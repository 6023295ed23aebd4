/*
 * Checks the expansion of Reduce streams against bytes worked out by hand or built alongside. The
 * format has two layers: follower sets that shorten single bytes, and below them a stage where 144
 * begins a copy of earlier output. Most tests write the stage and let ReducePlainStream wrap it,
 * while one writes the follower sets bit by bit. UnReduce replaces its input in place, methods 2
 * to 5 stand for factors 1 to 4, and the size is passed as the last index, so -1 asks for no
 * output.
 */
#include "containers/modUnzipReduce.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ZipTestSupport.h"

namespace {

using modUnzipReduce::UnReduce;
using ziptest::BitWriter;
using ziptest::Bytes;

// The stage bytes of a copy (factor 1 to 4); the first byte must not be 0.
Bytes CopyCode(unsigned factor, uint32_t distance, uint32_t length) {
  // The low 8 - factor bits hold the length and the high bits the top of the distance: factor 1
  // leaves 127 for the length, factor 4 leaves 15. Distances go up to 256 << factor, which is 4096
  // for factor 4.
  uint32_t mask = (1u << (8 - factor)) - 1;
  // Copies are at least 3 long; a smaller length would wrap around here.
  uint32_t extraLength = length - 3;
  // Factor 2, distance 290, length 4: 289 is 1 * 256 + 33, so this byte is (1 << 6) | 1 = 65 and
  // the code is 144, 65, 33. A 0 here would turn the code into an escaped 144.
  Bytes code = {144, static_cast<uint8_t>((((distance - 1) >> 8) << (8 - factor)) | std::min(extraLength, mask))};
  // A full length field always announces one more byte, so a length that just fills it still needs
  // an extension of 0.
  if (extraLength >= mask) code.push_back(static_cast<uint8_t>(extraLength - mask));
  code.push_back(static_cast<uint8_t>((distance - 1) & 255));
  return code;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The unit must not be empty, or the loop would never end. The last unit is cut: "AB" to 25
// letters ends in A.
std::string Repeat(const std::string& unit, size_t length) {
  std::string s;
  while (s.size() < length) s += unit;
  return s.substr(0, length);
}

struct Case {
  const char* name;
  int16_t method;
  Bytes stage;
  std::string expected;
  int32_t declared = 0;  // 0: the expected size
};

TEST(UnReduce, ExpandsLiteralsEscapesAndCopies) {
  Bytes text300 = ziptest::RandomBytes(300, 1);
  std::replace(text300.begin(), text300.end(), uint8_t{144}, uint8_t{145});  // no escapes needed
  std::string s300(text300.begin(), text300.end());
  // Copies may overlap their own output and may reach before it. After one 'A', distance 3 and
  // length 4 read two zeros from before the start, then the 'A', then the first zero just written.
  const Case cases[] = {
      {"144 then 0 is the byte 144",
       2,
       {'A', 144, 0, 'B'},
       "A\x90"
       "B"},
      {"distance 1 repeats the last byte", 2, Join({{'A'}, CopyCode(1, 1, 5)}), std::string(6, 'A')},
      {"factor 1: length 127 takes an extension byte", 2, Join({{'A'}, CopyCode(1, 1, 3 + 127 + 10)}),
       std::string(141, 'A')},
      {"factor 4: length 15 takes an extension byte", 5, Join({{'A', 'B'}, CopyCode(4, 2, 3 + 15 + 5)}),
       Repeat("AB", 25)},
      {"factor 2: the high part of the distance", 3, Join({text300, CopyCode(2, 290, 4)}), s300 + s300.substr(10, 4)},
      {"factor 3: a copy up to 2 KiB back", 4, Join({text300, CopyCode(3, 300, 3)}), s300 + s300.substr(0, 3)},
      {"bytes before the start are zeros", 2, Join({{'A'}, CopyCode(1, 3, 4)}), std::string("A\0\0A\0", 5)},
      {"the declared size cuts a copy", 2, Join({{'A'}, CopyCode(1, 1, 50)}), std::string(10, 'A')},
      {"a short stream stops where it ends", 2, {'A', 'B'}, "AB", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data = ziptest::ReducePlainStream(c.stage);
    int32_t declared = c.declared ? c.declared : static_cast<int32_t>(c.expected.size());
    EXPECT_EQ(UnReduce(data, c.method, declared - 1), 0);
    // Comparing whole strings checks the length too: the short stream must leave 2 bytes although
    // 1000 were declared.
    EXPECT_EQ(std::string(data.begin(), data.end()), c.expected);
  }
}

// A follower count above 32 reads as 32, and exactly 32 followers follow it.
TEST(UnReduce, FollowerSets) {
  BitWriter w;
  // The sets are stored from byte 255 down to byte 0, each as a 6-bit count followed by its
  // members.
  for (int c = 255; c >= 0; --c) {
    if (c == 'b') {
      w.Bits(2, 6);
      w.Bits('y', 8);
      w.Bits('z', 8);
    } else if (c == 0) {
      w.Bits(40, 6);
      for (int i = 0; i < 32; ++i) w.Bits('a' + i, 8);
    } else {
      w.Bits(0, 6);
    }
  }
  // The byte before the first counts as 0, whose 32 followers take a 5-bit index. A leading 0 bit
  // means that an index follows, a 1 bit that a plain byte does; after a byte without followers
  // there is no such bit.
  w.Bits(0, 1), w.Bits(1, 5);    // after 0: follower 1, 'b'
  w.Bits(0, 1), w.Bits(1, 1);    // after 'b': follower 1, 'z'
  w.Bits('q', 8);                // 'z' has no followers
  w.Bits(0, 8);                  // nor has 'q'
  w.Bits(1, 1), w.Bits('k', 8);  // after 0: a plain byte
  Bytes data = w.Data();
  UnReduce(data, 2, 4);
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string("bzq\0k", 5));
}

TEST(UnReduce, EmptyInputAndEmptyOutput) {
  Bytes data;
  UnReduce(data, 5, 999999);
  EXPECT_TRUE(data.empty());
  data = ziptest::RandomBytes(100, 2);
  UnReduce(data, 3, -1);
  EXPECT_TRUE(data.empty());
}

// The output passes through a window that slides every MiB: copies reaching 4000 bytes back
// over a slide still find their bytes.
TEST(UnReduce, LongOutputCopiesAcrossTheWindow) {
  Bytes stage, expected;
  // 3 << 19 is 1.5 MiB, enough for the window to slide at least once. Each block has its own seed,
  // so a copy from a wrong place would show.
  for (uint32_t block = 0; expected.size() < (3u << 19); ++block) {
    Bytes literals = ziptest::RandomBytes(200, block);
    std::replace(literals.begin(), literals.end(), uint8_t{144}, uint8_t{145});
    stage.insert(stage.end(), literals.begin(), literals.end());
    expected.insert(expected.end(), literals.begin(), literals.end());
    // No copy before it has 4000 bytes behind it; the first one, after 20 blocks, starts at byte
    // 0.
    if (expected.size() < 4000) continue;
    Bytes copy = CopyCode(4, 4000, 50);
    stage.insert(stage.end(), copy.begin(), copy.end());
    // The vector grows with each byte, so the same expression moves forward through the source.
    for (int i = 0; i < 50; ++i) expected.push_back(expected[expected.size() - 4000]);
  }
  Bytes data = ziptest::ReducePlainStream(stage);
  EXPECT_EQ(UnReduce(data, 5, static_cast<int32_t>(expected.size()) - 1), 0);
  EXPECT_TRUE(data == expected);
}

}  // namespace
