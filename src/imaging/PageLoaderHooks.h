#pragma once

#include "imaging/ImagingHooks.h"

namespace imaging {

// The program's page loader: LoadPageImage runs the three steps of modVisualFunctions::LoadPage,
// and the page filters are modVisualFunctions::ApplyImageFilters, the turns and the EXIF turn
// modVisualFunctions' own, the ASCII art modConvertToASCII's, the preview's work box that of the
// loaded thumbnails window.
class PageLoaderHooks : public ImagingHooks {
 public:
  bool LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container, bool showErrors,
                     int32_t thumbnailSize, bool applyFilters, bool skipExif, bool applyTurnAll) override;
  bool ApplyImageFilters(tk::PictureBox& target) override;
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                   bool silent) override;
  void ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation) override;
  int16_t ConvertPictureToASCII(bool colours, bool blackBackground, int32_t fontSize, tk::PictureBox& source,
                                tk::PictureBox& target, tk::PictureBox& measuringBox, std::string& rtf,
                                std::string& text) override;
  tk::PictureBox* PreviewRotationBox() override;
};

// Installs the program's page loader for the rest of the run.
void InstallPageLoader();

}  // namespace imaging
