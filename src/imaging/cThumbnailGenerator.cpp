/*
 * Gets a file's thumbnail from the platform, shrinks it where needed to fit the desired size, and
 * returns it on a memory surface of exactly the fitted size.
 */
#include "imaging/cThumbnailGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/gdi/Bicubic.h"
#include "platform/shell/Thumbnails.h"

namespace imaging {
namespace {

// Within width x height, proportions kept, never enlarged, no side below 1.
bool FitWithin(const tk::Bitmap32& picture, int width, int height, tk::Bitmap32& out) {
  // The tightest ratio wins: 400 x 200 within 100 x 100 gives 0.25, so 100 x 50.
  const double scale = std::min({1.0, double(width) / picture.Width(), double(height) / picture.Height()});
  if (scale >= 1) {
    out = picture;
    return true;
  }
  const int w = std::max(1, static_cast<int>(std::lround(picture.Width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.Height() * scale)));
  return gdi::ResizeBicubic(picture, out, w, h);
}

}  // namespace

bool cThumbnailGenerator::GetThumbnail(CMemDC& out) const {
  if (FileName.find('/') == std::string::npos || DesiredWidth <= 0 || DesiredHeight <= 0) return false;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(FileName, error);
  if (error) return false;
  platform::Thumbnail thumbnail =
      platform::GetThumbnail(path.lexically_normal().string(), std::max(DesiredWidth, DesiredHeight), FileBytes);
  tk::Bitmap32 fitted;
  if (thumbnail.source == platform::ThumbnailSource::None ||
      !FitWithin(thumbnail.picture, DesiredWidth, DesiredHeight, fitted) || fitted.Empty())
    return false;
  // Replaced only once a fitted picture exists; the failures above leave the caller's surface as
  // it was.
  out = CMemDC{};
  out.CreateFromHBitmap(fitted);
  return out.Width() == fitted.Width() && out.Height() == fitted.Height();
}

}  // namespace imaging
