/*
 * Paints the splash from back to front: blue ground, light band, ribbon, icon, then the two lines
 * of text. Draw returns nullptr only when it cannot allocate its surface or make the picture from
 * it.
 */
#include "ui/SplashPicture.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Text.h"
#include "ui/LookPictures.h"

namespace SplashPicture {
namespace {

// The program icon's tile colour, so the icon stands on the blue without a seam.
constexpr uint32_t kBlue = 0x23468C;
constexpr uint32_t kBand = 0xF4F1E8;
constexpr uint32_t kRibbon = 0xF08C1E;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kPaleBlue = 0xBED7F5;
constexpr int kIconSize = 128;

tk::FontSpec Font(double size, bool bold) {
  tk::FontSpec font;
  font.Name = "Arial";
  font.Size = size;
  font.Bold = bold;
  font.Weight = bold ? 700 : 400;
  return font;
}

}  // namespace

tk::PictureRef Draw() {
  tk::Bitmap32 surface;
  if (!surface.Allocate(kWidth, kHeight, kBlue)) return nullptr;
  gdi::FillRect(surface, 0, kBandTop, kWidth, kHeight - kBandTop, kBand);
  // The ribbon takes the four rows above the band, 178 to 181.
  gdi::FillRect(surface, 0, kBandTop - 4, kWidth, 4, kRibbon);
  // Centred in the blue above the ribbon: (182 - 4 - 128) / 2 = 25 pixels from the top. Without an
  // icon the blue simply stays empty.
  if (tk::PictureRef icon = LookPictures::DrawProgramIcon(kIconSize))
    gdi::BitBlt(surface, 18, (kBandTop - 4 - kIconSize) / 2, kIconSize, kIconSize, *icon, 0, 0);
  gdi::TextOut(surface, 156, 46, "Pelmorad", Font(30, true), kWhite);
  gdi::TextOut(surface, 160, 104, "comics, pictures and documents", Font(10, false), kPaleBlue);
  return tk::MakePicture(surface);
}

}  // namespace SplashPicture
