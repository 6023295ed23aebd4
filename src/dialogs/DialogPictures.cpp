#include "dialogs/DialogPictures.h"

#include <string_view>

#include "platform/gdi/Pictures.h"

// The files' bytes (cmake/EmbedFiles.cmake).
namespace dialogs::pictures {
extern const std::string_view donate, vusk, tepa, bolmi, windlantern;
}

namespace dialogs {

tk::PictureRef DonationButtonPicture() {
  static const tk::PictureRef picture = gdi::LoadPictureFromBytes(pictures::donate);
  return picture;
}

tk::PictureRef FigurePicture() {
  static const tk::PictureRef picture = gdi::LoadPictureFromBytes(pictures::vusk);
  return picture;
}

tk::PictureRef TurtlePicture() {
  static const tk::PictureRef picture = gdi::LoadPictureFromBytes(pictures::tepa);
  return picture;
}

tk::PictureRef CatPicture() {
  static const tk::PictureRef picture = gdi::LoadPictureFromBytes(pictures::bolmi);
  return picture;
}

tk::PictureRef CostumesPicture() {
  static const tk::PictureRef picture = gdi::LoadPictureFromBytes(pictures::windlantern);
  return picture;
}

}  // namespace dialogs
