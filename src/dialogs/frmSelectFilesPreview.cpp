// The picker's preview: a chosen or listed file decoded whole, drawn shrunk (never enlarged) and
// centred in the preview area.
#include <algorithm>
#include <cmath>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmSelectFiles.h"
#include "imaging/modVisualFunctions.h"
#include "platform/gdi/Stretch.h"
#include "platform/toolkit/EventLoop.h"

// Decodes a picture into the hidden PicturePreviewAux, turns it by its EXIF data if the setting
// asks for it, and stretches it into ImagePreview. m_sPreviewPath holds the latest request; after
// each run of events the path is compared with it, and a superseded request stops without drawing.
// Failures to decode, measure or draw end in ClearPreview, as does switching the preview off.
void frmSelectFiles::ShowPreview(const std::string& path) {
  m_sPreviewPath = path;
  const auto stale = [this, &path] { return m_sPreviewPath != path; };
  if (modVisualFunctions::LoadImageFileToPicture(PicturePreviewAux, path, modManageFiles::GetExtension(path)) !=
      modVisualFunctions::kDecoded) {
    ClearPreview();
    return;
  }
  // A newer request may run while events do; it draws, this one then stops.
  tk::DoEvents();
  if (stale()) return;
  if (cfg::Flag(cfg::kExifTurnSlot))
    modVisualFunctions::ApplyExifOrientation(PictureSelectRotarAux, PicturePreviewAux, path);
  // Fetched after the EXIF turn, so the sizes below are those of the turned picture: 4000 x 3000
  // turned by a quarter measures 3000 x 4000.
  const tk::PictureRef picture = PicturePreviewAux.Picture();
  const int areaWidth = PicturePreview.ClientWidthPixels(), areaHeight = PicturePreview.ClientHeightPixels();
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    ClearPreview();
    return;
  }
  // The tighter side decides, and the 1.0 prevents enlarging. A 2000 x 1500 picture in a 400 x 400
  // area gives 5, so it is drawn 400 x 300, 50 pixels from the top.
  const double ratio = std::max(
      {1.0, static_cast<double>(picture->Width()) / areaWidth, static_cast<double>(picture->Height()) / areaHeight});
  ImagePreview.SetPicture(nullptr);
  tk::DoEvents();
  if (stale()) return;
  // At least one pixel is kept on each side: a height of 2 at ratio 12.5 would round to 0.
  const int width = std::max(1, static_cast<int>(std::lround(picture->Width() / ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(picture->Height() / ratio)));
  ImagePreview.SetVisible(false);
  ImagePreview.Move((areaWidth - width) / 2.0 * tk::TwipsPerPixelX(),
                    (areaHeight - height) / 2.0 * tk::TwipsPerPixelY(), width * tk::TwipsPerPixelX(),
                    height * tk::TwipsPerPixelY());
  if (!gdi::StretchBltRetrying(ImagePreview.Image(), 0, 0, ImagePreview.ClientWidthPixels(),
                               ImagePreview.ClientHeightPixels(), *picture, 0, 0, picture->Width(), picture->Height(),
                               gdi::HALFTONE)) {
    ClearPreview();
    return;
  }
  ImagePreview.Refresh();
  ImagePreview.SetVisible(true);
  PicturePreviewAux.SetPicture(nullptr);
}

void frmSelectFiles::ClearPreview() {
  ImagePreview.SetPicture(nullptr);
  PicturePreviewAux.SetPicture(nullptr);
}

void frmSelectFiles::chkPreview_Click() {
  if (chkPreview.Value() != tk::vbChecked) {
    ClearPreview();
    return;
  }
  // When both lists have a selected caret entry, the chosen list wins.
  if (CaretSelected(FileList)) {
    ShowPreview(m_FilePaths.GetItem(static_cast<int16_t>(FileList.ListIndex())));
  } else if (CaretSelected(FileSource)) {
    ShowPreview(modManageFiles::AddBackslash(FileSource_Aux.Path()) + FileSource.List(FileSource.ListIndex()));
  }
}
