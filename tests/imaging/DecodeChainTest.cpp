/*
 * Pins down which decoders the chain asks for each file extension, in what order, and what the
 * caller gets back. Scripted decoders replace the real ones in the first two tests: they ignore
 * the bytes, log each request and answer by role, so the log and the picture's width together show
 * the path taken. The first test also passes each result on to a picture box, to see whether the
 * old picture survives. The second covers the thumbnail path and its fallback to whole-file
 * decoding. The last runs the real decoders over one seed file per format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "imaging/modVisualFunctions.h"
#include "platform/shell/Thumbnails.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace {

using codecs::DecoderRole;
using modVisualFunctions::DecodedFile;
using modVisualFunctions::DecodeRoad;

// Decoders that answer by role from a script and remember what they were asked (the imaging
// component's frames count as its role). Each role's picture has its own width, so the picture
// tells which decoder made it.
class ScriptedDecoders : public codecs::Decoders {
 public:
  codecs::DecodedImage Decode(std::string_view, DecoderRole role, const codecs::DecodeLimits&) const override {
    // Logged before the answer is chosen, so failed attempts are in the list as well.
    asked.push_back(role);
    codecs::DecodedImage image;
    // Tested ahead of the script, so a missing library wins even when WebP is also listed as
    // decoding. A role that is not listed gets the untouched default image, which the chain has to
    // take as a failure.
    if (role == DecoderRole::WebP && webpMissing) {
      image.status = codecs::DecodeStatus::LibraryMissing;
    } else if (decoding.count(role) != 0) {
      image.status = codecs::DecodeStatus::Decoded;
      image.picture.Allocate(10 + static_cast<int>(role), 5, 0x123456);
    }
    return image;
  }
  codecs::DecodedFrame DecodeFrame(std::string_view, int, const codecs::DecodeLimits&) const override {
    const DecoderRole role = DecoderRole::ImagingComponent;
    asked.push_back(role);
    codecs::DecodedFrame frame;
    frame.frameCount = 1;
    if (decoding.count(role) != 0) {
      frame.status = codecs::DecodeStatus::Decoded;
      // The loop below writes every pixel, so nothing depends on what the new bitmap holds.
      frame.premultiplied.AllocateForOverwrite(10 + static_cast<int>(role), 5);
      // Opaque, but half transparent on the left: the road draws the frame over white.
      for (int y = 0; y < 5; ++y) {
        uint32_t* row = frame.premultiplied.Row(y);
        std::fill_n(row, frame.premultiplied.Width(), 0xFF123456u);
        // Premultiplied: alpha is 0x80 and each colour channel is already scaled, so none exceeds
        // the alpha.
        row[0] = 0x80402010;
      }
    }
    return frame;
  }

  // The script: the roles that succeed. Set it before the decoders are passed to the chain.
  std::set<DecoderRole> decoding;
  bool webpMissing = false;
  // Mutable because the decode methods are const in the base class yet have to log. Repeated
  // requests appear repeatedly.
  mutable std::vector<DecoderRole> asked;
};

// Kept means the box still holds the very picture it had before, Emptied that it holds none, New
// that it holds a different one.
enum class Target { Kept, Emptied, New };

// Each row scripts which roles succeed and states the whole outcome. An example: for png only the
// imaging component succeeds, so the log must show GDI+ three times and then the imaging
// component, with code 2 and a new picture in the box.
TEST(DecodeChain, TheExtensionPicksTheRoadsInTheDesignsOrder) {
  using R = DecoderRole;
  using D = DecodeRoad;
  struct Case {
    const char* name;
    const char* extension;
    bool gdiPlusStarted;
    std::set<R> decoding;
    bool webpMissing;
    int16_t code;
    D road;
    // The exact sequence of requests, repeats included; a retry added to or dropped from the chain
    // fails the row.
    std::vector<R> asked;
    Target target;  // what a box holding a picture holds afterwards
  };
  // clang-format off
  const Case cases[] = {
      {"jpg: GDI+", "jpg", true, {R::GdiPlus}, false,
       2, D::GdiPlus, {R::GdiPlus}, Target::New},
      {"jpg: GDI+ fails, the system loader reads it", "jpg", true, {R::SystemPicture}, false,
       2, D::SystemPicture, {R::GdiPlus, R::SystemPicture}, Target::New},
      {"jpg nobody reads: the system loader's error ends the chain", "jpg", true, {R::ImagingComponent}, false,
       1, D::None, {R::GdiPlus, R::SystemPicture}, Target::Emptied},
      {"jpg, GDI+ not started: straight to the system loader", "jpg", false, {R::GdiPlus, R::SystemPicture}, false,
       2, D::SystemPicture, {R::SystemPicture}, Target::New},
      {"jpg, GDI+ not started, unreadable: the box keeps its picture", "jpg", false, {}, false,
       1, D::None, {R::SystemPicture}, Target::Kept},
      {"png: three GDI+ attempts, then the imaging component", "png", true, {R::ImagingComponent}, false,
       2, D::ImagingComponent, {R::GdiPlus, R::GdiPlus, R::GdiPlus, R::ImagingComponent}, Target::New},
      {"tif, GDI+ not started: its two retries still run", "tif", false, {}, false,
       1, D::None, {R::GdiPlus, R::GdiPlus, R::ImagingComponent}, Target::Emptied},
      {"webp: the WebP library", "webp", true, {R::WebP, R::ImagingComponent}, false,
       2, D::WebP, {R::WebP}, Target::New},
      {"webp the library cannot read: the imaging component", "webp", true, {R::ImagingComponent}, false,
       2, D::ImagingComponent, {R::WebP, R::ImagingComponent}, Target::New},
      {"webp with the library missing: code 3 and nothing else asked", "webp", true,
       {R::ImagingComponent, R::GdiPlus, R::SystemPicture}, true,
       3, D::None, {R::WebP}, Target::Kept},
      {"webp nobody reads", "webp", true, {}, false,
       1, D::None, {R::WebP, R::ImagingComponent, R::GdiPlus, R::SystemPicture}, Target::Emptied},
      {"heic: the imaging component", "heic", true, {R::ImagingComponent}, false,
       2, D::ImagingComponent, {R::ImagingComponent}, Target::New},
      {"heif nobody reads", "heif", true, {}, false,
       1, D::None, {R::ImagingComponent, R::GdiPlus, R::SystemPicture}, Target::Emptied},
      {"an extension without a rule of its own", "b/pic", true, {R::GdiPlus}, false,
       2, D::GdiPlus, {R::GdiPlus}, Target::New},
  };
  // clang-format on
  frmResources& resources = tk::FormOf<frmResources>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New decoders for each row, so the log starts empty.
    ScriptedDecoders decoders;
    decoders.decoding = c.decoding;
    decoders.webpMissing = c.webpMissing;
    const DecodedFile decoded = modVisualFunctions::DecodeImageFile("bytes", c.extension, c.gdiPlusStarted, decoders);
    EXPECT_EQ(decoded.code, c.code);
    EXPECT_EQ(decoded.road, c.road);
    EXPECT_EQ(decoders.asked, c.asked);
    // Only code 2 carries a picture; failure (1) and the missing library (3) must leave it null.
    EXPECT_EQ(decoded.picture != nullptr, c.code == 2);
    if (decoded.picture) {
      // The chain stops at the first success, so the last role asked is the one that made the
      // picture, and its number is in the width.
      EXPECT_EQ(decoded.picture->Width(), 10 + static_cast<int>(c.asked.back()));
      // Column 1 avoids the half transparent column that frames have at the left. The expected
      // value has a zero top byte although the frame's pixels were opaque.
      EXPECT_EQ(decoded.picture->At(1, 0), 0x123456u);
      if (c.road == D::ImagingComponent) {
        // Over white each channel gains 0xFF - 0x80 = 0x7F: 0x40 becomes 0xBF, 0x20 becomes 0x9F
        // and 0x10 becomes 0x8F.
        EXPECT_EQ(decoded.picture->At(0, 4), 0xBF9F8Fu);  // 0x402010 + half of white
      }
    }

    tk::PictureBox& box = resources.PictureExtraerMejora;
    tk::Bitmap32 old;
    // The box needs a picture beforehand, or Kept and Emptied could not be told apart. At 3 x 3 it
    // matches no scripted size.
    old.Allocate(3, 3);
    const tk::PictureRef before = tk::MakePicture(old);
    box.SetPicture(before);
    modVisualFunctions::ShowDecodedFile(box, decoded);
    // Identity is tested first, then emptiness; whatever remains is a new picture.
    const Target held = box.Picture() == before ? Target::Kept : !box.Picture() ? Target::Emptied : Target::New;
    EXPECT_EQ(held, c.target);
  }
  tk::DestroyAllForms();
}

// The thumbnail road asks the shell's thumbnailer for the file (which makes it from the file's bytes
// and stores it in the shared cache); what it cannot give is decoded whole from the bytes.
TEST(DecodeChain, ThumbnailsComeFromTheThumbnailerElseTheWholeFile) {
  using R = DecoderRole;
  pmtest::IsolatedEnvironment environment;
  const std::string folder = pmtest::FreshFolder("thumbnails");
  const std::string photo = folder + "/photo.jpg", junk = folder + "/junk.jpg";
  // 600 x 400 fitted into the requested 300 gives 300 x 200, the size the first row expects.
  ASSERT_TRUE(pmtest::WriteFile(photo, pictest::Jpeg(pictest::Sample(600, 400))));
  ASSERT_TRUE(pmtest::WriteFile(junk, "not a picture"));
  struct Case {
    const char* name;
    std::string path;
    const char* extension;
    DecodeRoad road;
    std::vector<R> asked;
    int width, height;
  };
  // An empty list of roles means that no decoder was asked. The fallback rows are recognised by
  // the scripted widths: 10 for WebP, 11 for the imaging component and 12 for GDI+, all 5 high.
  const Case cases[] = {
      {"a jpg file", photo, "jpg", DecodeRoad::Thumbnail, {}, 300, 200},
      {"a file the thumbnailer cannot read", junk, "jpg", DecodeRoad::GdiPlus, {R::GdiPlus}, 12, 5},
      {"a missing file", folder + "/gone.jpg", "jpg", DecodeRoad::GdiPlus, {R::GdiPlus}, 12, 5},
      {"a name without a folder", "photo.jpg", "jpg", DecodeRoad::GdiPlus, {R::GdiPlus}, 12, 5},
      {"webp: always the whole file", photo, "webp", DecodeRoad::WebP, {R::WebP}, 10, 5},
      {"heic: always the whole file", photo, "heic", DecodeRoad::ImagingComponent, {R::ImagingComponent}, 11, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDecoders decoders;
    // The scripted decoders succeed whatever the bytes are, so even the missing file ends with
    // code 2. That isolates the choice of road from the file's content.
    decoders.decoding = {R::WebP, R::ImagingComponent, R::GdiPlus};
    const DecodedFile decoded =
        modVisualFunctions::DecodeThumbnailFile(pmtest::ReadFile(c.path), c.path, c.extension, 300, true, decoders);
    EXPECT_EQ(decoded.code, 2);
    EXPECT_EQ(decoded.road, c.road);
    EXPECT_EQ(decoders.asked, c.asked);
    ASSERT_NE(decoded.picture, nullptr);
    EXPECT_EQ(decoded.picture->Width(), c.width);
    EXPECT_EQ(decoded.picture->Height(), c.height);
  }
  // The shared cache keeps thumbnails up to 256 pixels in smaller classes, so a request for 300
  // lands in x-large. The file name is the hash of the photo's URI.
  EXPECT_TRUE(std::filesystem::exists(platform::ThumbnailCacheFolder() + "/x-large/" +
                                      platform::ThumbnailHash(platform::ThumbnailUri(photo)) + ".png"));
}

// One file per format, named as pages are: each decodes with code 2 on the road its extension
// picks. AVIF is no page extension; an AVIF file arrives named .heif.
TEST(DecodeChain, EveryFormatDecodesWithCode2ThroughTheRoadsOfItsExtension) {
  const codecs::Decoders decoders;
  for (const auto& [name, bytes] : pictest::SeedFiles()) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty()) << "the encoder is missing";
    // Takes what follows the last dot, without the dot, as the chain expects it.
    std::string extension = name.substr(name.rfind('.') + 1);
    if (extension == "avif") extension = "heif";
    const DecodedFile decoded = modVisualFunctions::DecodeImageFile(bytes, extension, true, decoders);
    EXPECT_EQ(decoded.code, 2);
    ASSERT_NE(decoded.picture, nullptr);
    // The HEIC seed comes out turned by its container.
    EXPECT_EQ(std::max(decoded.picture->Width(), decoded.picture->Height()), 16);
    // Comparing the longer and the shorter side accepts 16 x 12 and 12 x 16 alike.
    EXPECT_EQ(std::min(decoded.picture->Width(), decoded.picture->Height()), 12);
  }
}

}  // namespace
