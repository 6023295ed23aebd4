#include "dialogs/DialogPictures.h"

#include <map>
#include <string_view>

#include "platform/gdi/Pictures.h"

// The files' bytes (cmake/EmbedFiles.cmake).
namespace dialogs::pictures {
extern const std::string_view donate, vusk, tepa, bolmi, windlantern;
}

namespace dialogs {
namespace {

// Decoded at the first use; code may compare the pictures by identity.
tk::PictureRef Decoded(std::string_view bytes) {
  static std::map<const char*, tk::PictureRef> decoded;
  auto [entry, added] = decoded.try_emplace(bytes.data());
  if (added) entry->second = gdi::LoadPictureFromBytes(bytes);
  return entry->second;
}

}  // namespace

tk::PictureRef DonationButtonPicture() {
  return Decoded(pictures::donate);
}

tk::PictureRef FigurePicture() {
  return Decoded(pictures::vusk);
}

tk::PictureRef TurtlePicture() {
  return Decoded(pictures::tepa);
}

tk::PictureRef CatPicture() {
  return Decoded(pictures::bolmi);
}

tk::PictureRef CostumesPicture() {
  return Decoded(pictures::windlantern);
}

}  // namespace dialogs
