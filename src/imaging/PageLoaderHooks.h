#pragma once

#include "imaging/ImagingHooks.h"

namespace imaging {

// The program's page loader: LoadPageImage runs the three steps of modVisualFunctions::LoadPage,
// and the page filters are modVisualFunctions::ApplyImageFilters. The turns, the EXIF turn and
// the ASCII art stay the stand-ins until their subsystems replace them.
class PageLoaderHooks : public ImagingHooks {
 public:
  bool LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container, bool showErrors,
                     int32_t thumbnailSize, bool applyFilters, bool skipExif, bool applyTurnAll) override;
  bool ApplyImageFilters(tk::PictureBox& target) override;
};

// Installs the program's page loader for the rest of the run.
void InstallPageLoader();

}  // namespace imaging
