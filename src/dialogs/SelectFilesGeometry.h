#pragma once

// How the image-file picker grows on a large main window: its preview takes the height the
// window offers beyond the usual size, keeping its proportions, and the dialog grows around it.
// Sizes in twips.
namespace SelectFilesGeometry {

// The usual sizes: the preview area, and the dialog's outer width and height around it.
inline constexpr double kPreviewWidth = 2680, kPreviewHeight = 3375;
inline constexpr double kDialogWidth = 11235, kDialogHeight = 7060;
// Only an available height above this lets the dialog grow.
inline constexpr double kGrowthThreshold = 7200;

// The room the dialog may take: the smaller of the screen and three quarters of the main window,
// on each axis.
struct Room {
  double width, height;
};
Room AvailableRoom(double screenWidth, double screenHeight, double mainWidth, double mainHeight);

struct Growth {
  bool grows = false;
  double previewWidth = kPreviewWidth, previewHeight = kPreviewHeight;
  double dialogWidth = kDialogWidth, dialogHeight = kDialogHeight;
  // What the controls below and right of the preview move by.
  double dx = 0, dy = 0;
};
// The preview's new size (whole twips) and the dialog's; no growth unless both sides of the
// preview become larger.
Growth GrowthFor(Room room);

}  // namespace SelectFilesGeometry
