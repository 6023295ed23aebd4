#pragma once

// The thumbnails window in presentation mode behind the creation options dialog's seam
// (containers::PresentationPreviewHooks), installed at start.
namespace slideshow {

void InstallPresentationPreview();

}  // namespace slideshow
