/*
 * Checks that page decoding copes with truncated, mislabelled, random and oversized input. The
 * first test writes each case to disk and loads it through the page loader, then compares the
 * result code, the placeholder and the size of the picture left in the slot. The second stays in
 * memory and hands byte strings straight to the fuzz target, which runs the decoder chain without
 * the loader. The builders put a header that claims huge sides in front of a tiny real picture, so
 * a size limit has to act on what is declared. Random bytes come from fixed seeds, so a failure
 * repeats.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ChainFuzz.h"
#include "PageLoadingFixture.h"
#include "PictureFixtures.h"
#include "platform/toolkit/PictureBox.h"

namespace pagetest {
namespace {

// A WebP file whose extended header declares a canvas of width x height in front of a small
// lossless picture.
std::string WebpDeclaring(int width, int height) {
  const std::string small = pictest::Webp(pictest::Sample(16, 12), true);
  // The explicit length 8 keeps the zero bytes, which would otherwise end the literal. After the
  // tag comes the payload size 10, little-endian: 4 flag bytes and two 3-byte sides.
  std::string chunk("VP8X\x0A\0\0\0", 8);
  chunk += std::string(4, '\0');  // no flags
  // The format stores each side minus one in 24 bits, low byte first: 30000 becomes 29999, or
  // 0x752F, written as 2F 75 00.
  for (int value : {width - 1, height - 1})
    for (int i = 0; i < 3; ++i) chunk.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  // The first 12 bytes of the small file are its own RIFF tag, size and WEBP tag; they are dropped
  // because new ones are written here.
  std::string body = "WEBP" + chunk + small.substr(12);
  std::string file = "RIFF";
  // The RIFF size counts everything after itself, so it is taken from the body with the WEBP tag
  // included.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
  return file + body;
}

// A JPEG whose frame header declares width x height in front of a small picture's data.
std::string JpegDeclaring(int width, int height) {
  return pictest::JpegDeclaring(pictest::Jpeg(pictest::Sample(16, 16)), width, height);
}

std::string RandomBytes(size_t n) {
  std::mt19937 rng(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

TEST_F(PageLoadingTest, DamagedAndHostileFilesGiveThePlaceholderOrAReducedPage) {
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  const QImage page = pictest::Sample(64, 48);
  const std::string jpeg = pictest::Jpeg(page), png = pictest::Png(page), webp = pictest::Webp(page, false),
                    heic = pictest::Heif(page, pictest::HeifCodec::Hevc);
  std::string heicDeclaring = pictest::Heif(pictest::Sample(16, 12), pictest::HeifCodec::Hevc);
  // In an ispe property four bytes of version and flags precede the width and the height, hence
  // offsets 4 and 8. The coded picture stays 16 x 12.
  pictest::PatchBigEndian(heicDeclaring, "ispe", 4, 30000);
  pictest::PatchBigEndian(heicDeclaring, "ispe", 8, 30000);
  struct Case {
    const char* name;
    std::string bytes;
    const char* fileName;
    int16_t code;
    const char* placeholder;  // "" for a page
    int width, height;        // of the page
  };
  // Start of the scan marker. For three components the marker and its header take 2 + 12 = 14
  // bytes, so a cut at sos + 14 leaves no coded data at all.
  const size_t sos = jpeg.find("\xFF\xDA");
  // Code 2 rows give the page size to expect; code 1 rows name a placeholder and leave the size at
  // 0. The PNG end chunk is 12 bytes: length, type and checksum, 4 each.
  const Case cases[] = {
      {"JPEG cut inside its headers", jpeg.substr(0, 120), "a.jpg", 1, "plain", 0, 0},
      {"JPEG cut right after its scan header", jpeg.substr(0, sos + 14), "a.jpg", 2, "", 64, 48},
      {"JPEG cut halfway through its scan: missing rows grey", jpeg.substr(0, (sos + jpeg.size()) / 2), "a.jpg", 2, "",
       64, 48},
      {"PNG cut inside its header", png.substr(0, 20), "a.png", 1, "plain", 0, 0},
      {"PNG cut halfway through its data", png.substr(0, png.size() / 2), "a.png", 1, "plain", 0, 0},
      {"PNG without its end chunk", png.substr(0, png.size() - 12), "a.png", 1, "plain", 0, 0},
      {"WebP cut inside its header", webp.substr(0, 20), "a.webp", 1, "plain", 0, 0},
      {"WebP cut halfway", webp.substr(0, webp.size() / 2), "a.webp", 1, "plain", 0, 0},
      {"HEIC cut inside its boxes", heic.substr(0, 200), "a.heic", 1, "heic", 0, 0},
      {"HEIC cut halfway", heic.substr(0, heic.size() / 2), "a.heic", 1, "heic", 0, 0},
      {"zero bytes", "", "a.jpg", 1, "plain", 0, 0},
      {"random bytes", RandomBytes(5000), "a.png", 1, "plain", 0, 0},
      {"a PNG named .jpg", png, "png.jpg", 2, "", 64, 48},
      {"a JPEG named .xyz", jpeg, "jpeg.xyz", 2, "", 64, 48},
      {"text named .webp", "This is not a picture.\n", "text.webp", 1, "plain", 0, 0},
      {"30000 x 30000 declared in a JPEG: DCT scale 1/4", JpegDeclaring(30000, 30000), "big.jpg", 2, "", 7500, 7500},
      {"30000 x 30000 declared in a PNG", pictest::PngHeaderOnly(30000, 30000), "big.png", 1, "plain", 0, 0},
      {"30000 x 30000 declared in a WebP", WebpDeclaring(30000, 30000), "big.webp", 1, "plain", 0, 0},
      {"30000 x 30000 declared in a HEIF", heicDeclaring, "big.heic", 1, "heic", 0, 0},
      {"1 x 40000 PNG: reduced to a surface's side", pictest::Png(QImage(1, 40000, QImage::Format_RGB32)), "tall.png",
       2, "", 1, 32767},
      {"12000 x 12000 JPEG: DCT scale 1/2", pictest::LargeGreyJpeg(12000, 12000), "large.jpg", 2, "", 6000, 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Load(Write(c.fileName, c.bytes), {.showErrors = true, .applyFilters = true});
    // The file is on disk in every row, even the empty one, so it counts as found; only the code
    // tells whether it could be decoded.
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(PlaceholderShown(), c.placeholder);
    // A failed load must leave a picture in the slot too, namely the placeholder.
    ASSERT_NE(Slot().Picture(), nullptr);
    if (c.code == 2) {
      EXPECT_EQ(Slot().Picture()->Width(), c.width);
      EXPECT_EQ(Slot().Picture()->Height(), c.height);
    }
    Slot().SetPicture(nullptr);  // gives the memory back before the next row
  }
}

// The chain's fuzz target on the seeds, files that declare far more than they hold, and mutations
// of both, the same on every run.
TEST(DecodeChainFuzz, SeedsHostileFilesAndTheirMutationsKeepTheChainsPromises) {
  std::vector<std::string> inputs;
  for (const auto& [name, bytes] : pictest::SeedFiles()) inputs.push_back(bytes);
  inputs.push_back(pictest::PngChunkDeclaring("tEXt", 0x7FFFFFF0));
  // 60000 fits the 16-bit sides of a JPEG, but the product, 3.6 billion pixels, is beyond a signed
  // 32-bit int.
  inputs.push_back(JpegDeclaring(60000, 60000).substr(0, 600));
  // Fixed before the loop grows the list, so mutations start from the originals and never from
  // other mutations.
  const size_t given = inputs.size();
  std::mt19937 rng(20241213);
  for (int round = 0; round < 120; ++round) {
    std::string input = inputs[round % given];
    // Overwrites one to six bytes, possibly the same one twice; the length never changes.
    for (int k = 1 + rng() % 6; k > 0; --k) input[rng() % input.size()] = static_cast<char>(rng());
    inputs.push_back(input);
  }
  for (size_t i = 0; i < inputs.size(); ++i) {
    // An index i at or past the given inputs is a mutation of input (i - given) % given.
    SCOPED_TRACE(i);
    EXPECT_TRUE(chainfuzz::FuzzDecodeChain(reinterpret_cast<const uint8_t*>(inputs[i].data()), inputs[i].size()));
  }
}

}  // namespace
}  // namespace pagetest
