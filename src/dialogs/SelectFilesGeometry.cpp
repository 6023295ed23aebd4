/*
 * Computes how far the file selection dialog can grow with its preview, keeping the preview's
 * proportions. AvailableRoom gives the limits and GrowthFor fits the preview into them, height
 * first.
 */
#include "dialogs/SelectFilesGeometry.h"

#include <algorithm>

#include "core/modMainStart.h"

namespace SelectFilesGeometry {

Room AvailableRoom(double screenWidth, double screenHeight, double mainWidth, double mainHeight) {
  // For a screen 1000 wide and a main window 1200 wide, the room is 900.
  return {std::min(screenWidth, 0.75 * mainWidth), std::min(screenHeight, 0.75 * mainHeight)};
}

Growth GrowthFor(Room room) {
  Growth growth;
  if (!(room.height > kGrowthThreshold)) return growth;
  const double ratio = kPreviewHeight / kPreviewWidth;
  const double around = kDialogWidth - kPreviewWidth;
  double height = modMainStart::RoundHalfToEven(kPreviewHeight + (room.height - kGrowthThreshold));
  double width = modMainStart::RoundHalfToEven(height / ratio);
  // Too wide for the room: the width is now the limit and the height follows from it.
  if (width + around > room.width) {
    width = room.width - around;
    height = modMainStart::RoundHalfToEven(ratio * width);
  }
  // Both sides must gain, otherwise the untouched default is returned.
  if (!(width > kPreviewWidth && height > kPreviewHeight)) return growth;
  growth.grows = true;
  growth.previewWidth = width;
  growth.previewHeight = height;
  growth.dialogWidth = width + around;
  growth.dialogHeight = height + kDialogHeight - kPreviewHeight;
  growth.dx = width - kPreviewWidth;
  growth.dy = height - kPreviewHeight;
  return growth;
}

}  // namespace SelectFilesGeometry
