#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "imaging/modVisualFunctions.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace {

using codecs::DecoderRole;
using modVisualFunctions::DecodedFile;
using modVisualFunctions::DecodeRoad;

// Decoders that answer by role from a script and remember what they were asked. Each role's
// picture has its own width, so the picture tells which decoder made it.
class ScriptedDecoders : public codecs::Decoders {
 public:
  codecs::DecodedImage Decode(std::string_view, DecoderRole role, const codecs::DecodeLimits&) const override {
    asked.push_back(role);
    codecs::DecodedImage image;
    if (role == DecoderRole::WebP && webpMissing) {
      image.status = codecs::DecodeStatus::LibraryMissing;
    } else if (decoding.count(role) != 0) {
      image.status = codecs::DecodeStatus::Decoded;
      image.picture.Allocate(10 + static_cast<int>(role), 5, 0x123456);
    }
    return image;
  }

  std::set<DecoderRole> decoding;
  bool webpMissing = false;
  mutable std::vector<DecoderRole> asked;
};

enum class Target { Kept, Emptied, New };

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
    ScriptedDecoders decoders;
    decoders.decoding = c.decoding;
    decoders.webpMissing = c.webpMissing;
    const DecodedFile decoded = modVisualFunctions::DecodeImageFile("bytes", c.extension, c.gdiPlusStarted, decoders);
    EXPECT_EQ(decoded.code, c.code);
    EXPECT_EQ(decoded.road, c.road);
    EXPECT_EQ(decoders.asked, c.asked);
    EXPECT_EQ(decoded.picture != nullptr, c.code == 2);
    if (decoded.picture) {
      EXPECT_EQ(decoded.picture->Width(), 10 + static_cast<int>(c.asked.back()));
    }

    tk::PictureBox& box = resources.PictureExtraerMejora;
    tk::Bitmap32 old;
    old.Allocate(3, 3);
    const tk::PictureRef before = tk::MakePicture(old);
    box.SetPicture(before);
    modVisualFunctions::ShowDecodedFile(box, decoded);
    const Target held = box.Picture() == before ? Target::Kept : !box.Picture() ? Target::Emptied : Target::New;
    EXPECT_EQ(held, c.target);
  }
  tk::DestroyAllForms();
}

TEST(DecodeChain, ThumbnailsComeFromTheThumbnailerExceptForWebpAndHeif) {
  using R = DecoderRole;
  struct Case {
    const char* name;
    const char* extension;
    std::set<R> decoding;
    DecodeRoad road;
    std::vector<R> asked;
  };
  const Case cases[] = {
      {"jpg with a thumbnail", "jpg", {R::ShellThumbnail, R::GdiPlus}, DecodeRoad::Thumbnail, {R::ShellThumbnail}},
      {"jpg without one: the whole file", "jpg", {R::GdiPlus}, DecodeRoad::GdiPlus, {R::ShellThumbnail, R::GdiPlus}},
      {"webp: always the whole file", "webp", {R::ShellThumbnail, R::WebP}, DecodeRoad::WebP, {R::WebP}},
      {"heic: always the whole file",
       "heic",
       {R::ShellThumbnail, R::ImagingComponent},
       DecodeRoad::ImagingComponent,
       {R::ImagingComponent}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDecoders decoders;
    decoders.decoding = c.decoding;
    const DecodedFile decoded = modVisualFunctions::DecodeThumbnailFile("bytes", c.extension, 300, true, decoders);
    EXPECT_EQ(decoded.code, 2);
    EXPECT_EQ(decoded.road, c.road);
    EXPECT_EQ(decoders.asked, c.asked);
  }
}

// One file per format, named as pages are: each decodes with code 2 on the road its extension
// picks. AVIF is no page extension; an AVIF file arrives named .heif.
TEST(DecodeChain, EveryFormatDecodesWithCode2ThroughTheRoadsOfItsExtension) {
  const codecs::Decoders decoders;
  for (const auto& [name, bytes] : pictest::SeedFiles()) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty()) << "the encoder is missing";
    std::string extension = name.substr(name.rfind('.') + 1);
    if (extension == "avif") extension = "heif";
    const DecodedFile decoded = modVisualFunctions::DecodeImageFile(bytes, extension, true, decoders);
    EXPECT_EQ(decoded.code, 2);
    ASSERT_NE(decoded.picture, nullptr);
    // The HEIC seed comes out turned by its container.
    EXPECT_EQ(std::max(decoded.picture->Width(), decoded.picture->Height()), 16);
    EXPECT_EQ(std::min(decoded.picture->Width(), decoded.picture->Height()), 12);
  }
}

}  // namespace
