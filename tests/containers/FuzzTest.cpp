/*
 * Feeds the fuzz targets with repeatable damage to valid input. Seeds are built once, each round
 * copies one, damages it and hands it to a target, and the first false answer ends the run. The
 * error box is silenced around the stream targets, while the archive target does that for itself.
 */
#include <gtest/gtest.h>

#include <random>

#include "FuzzTargets.h"
#include "ZipTestSupport.h"
#include "containers/ZipMessages.h"

namespace {

using ziptest::Bytes;

// Valid streams, each behind the three bytes that choose the mode and the declared size.
std::vector<Bytes> InflateSeeds() {
  Bytes text = ziptest::SampleText(6000);
  std::vector<Bytes> seeds;
  for (int level : {0, 1, 9}) seeds.push_back(ziptest::ZlibDeflate(text, level));
  seeds.push_back(ziptest::ZlibDeflate(text, 6, 3000));
  seeds.push_back(ziptest::ZlibDeflate(ziptest::RandomBytes(2000, 4), 6));
  // The leading 0 selects plain Deflate, so the seeds are compared with zlib, and 0x0780 * 4
  // leaves room for the 6000 bytes of text.
  for (Bytes& s : seeds) s.insert(s.begin(), {0, 0x80, 0x07});  // 7680 bytes
  return seeds;
}

// Truncations, bit flips and overwritten bytes of the seeds, the same on every run. The first
// `modeBytes` bytes choose a decoder's mode and size; they are drawn anew instead.
void RunMutations(const std::vector<Bytes>& seeds, bool (*target)(const uint8_t*, size_t), int rounds,
                  size_t modeBytes) {
  std::mt19937 rng(12345);
  for (int round = 0; round < rounds; ++round) {
    Bytes input = seeds[round % seeds.size()];
    if (modeBytes > 0) {
      input[0] = static_cast<uint8_t>(rng());
      // Only the low byte of the size changes: with a high byte of 0x07 the size stays between
      // 7168 and 8188.
      if (rng() % 4 == 0) input[1] = static_cast<uint8_t>(rng());
    }
    // Reads the current size at each call and needs an input longer than the mode bytes.
    auto at = [&] { return modeBytes + rng() % (input.size() - modeBytes); };
    switch (rng() % 3) {
      case 0:
        // May cut into the mode bytes or leave nothing at all, so targets must accept any length.
        input.resize(rng() % input.size());
        break;
      case 1:
        for (int k = 1 + rng() % 8; k > 0; --k) input[at()] ^= 1 << (rng() % 8);
        break;
      default:
        for (int k = 1 + rng() % 4; k > 0; --k) input[at()] = static_cast<uint8_t>(rng());
        break;
    }
    // Ends this function at the first finding; the round number is enough to repeat it.
    ASSERT_TRUE(target(input.data(), input.size())) << "round " << round;
  }
}

TEST(DecoderFuzz, MutatedStreamsNeverCrashAndAgreeWithZlib) {
  ZipMessages::SetErrorBox([](const std::string&, const std::string&) {});
  RunMutations(InflateSeeds(), zipfuzz::FuzzInflate, 3000, 3);
  RunMutations({ziptest::RandomBytes(3000, 8)}, zipfuzz::FuzzReduce, 300, 3);
  ZipMessages::SetErrorBox(nullptr);
}

TEST(DecoderFuzz, MutatedArchivesNeverCrashOrWriteOutside) {
  ziptest::FakeArchive archive;
  archive.entries = {{"a.txt", ziptest::SampleText(3000), 8},
                     {"sub/b.bin", ziptest::RandomBytes(200, 1)},
                     {"c.txt", ziptest::SampleText(300), 8},
                     {"d/", {}}};
  // The same password the archive target passes, so the decryption path is reached too.
  archive.entries[2].password = "secret";
  archive.comment = "comment";
  // An archive has no mode bytes, so every position may be damaged.
  RunMutations({ziptest::BuildZip(archive)}, zipfuzz::FuzzZipArchive, 300, 0);
}

TEST(DecoderFuzz, SeedsDecode) {
  for (const Bytes& seed : InflateSeeds()) EXPECT_TRUE(zipfuzz::FuzzInflate(seed.data(), seed.size()));
}

}  // namespace
