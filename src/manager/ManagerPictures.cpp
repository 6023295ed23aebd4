/*
 * Draws the manager's icons as shapes and hands them to the window's controls. Each shape is laid
 * out on a grid of 20 units, whatever size is asked for, and is finished over the button face
 * colour, either keyed or opaque.
 */
#include "manager/ManagerPictures.h"

#include "manager/frmSearchCb.h"
#include "platform/toolkit/Look.h"
#include "ui/IconCanvas.h"
#include "ui/frmResources.h"

namespace manager {
namespace {

constexpr uint32_t kInk = 0x303846, kAccent = 0x2E6FC4, kPaper = 0xF5D77A, kStop = 0xC8382E;
constexpr double kGrid = 20;

// The face colour of the buttons the pictures stand on, as a pixel (0x00RRGGBB).
uint32_t FacePixel() {
  const uint32_t bgr = frmResources::TranslateColor(tk::vbButtonFace);
  // The system colour has red in its lowest byte, so the outer bytes change places: 0x112233
  // becomes 0x332211.
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

tk::PictureRef Folder(int size) {
  IconCanvas c(size, kGrid);
  // The fill comes first so that the outline drawn after it stays visible.
  c.Polygon({{2, 5}, {8, 5}, {10, 7}, {18, 7}, {18, 16}, {2, 16}}, kPaper);
  c.FrameRect(2, 7, 18, 16, 1.2, kInk);
  c.Line({2, 5}, {8, 5}, 1.2, kInk);
  c.Line({8, 5}, {10, 7}, 1.2, kInk);
  return c.Keyed(FacePixel());
}

tk::PictureRef Magnifier(int size) {
  IconCanvas c(size, kGrid);
  c.Ring({8.5, 8.5}, 5.5, 2, kInk);
  // The handle starts about 5.7 units from the ring's centre, where it meets the radius of 5.5.
  c.Line({12.5, 12.5}, {17.5, 17.5}, 3, kInk);
  return c.Opaque(FacePixel());
}

tk::PictureRef StopSign(int size) {
  IconCanvas c(size, kGrid);
  c.Rect(4, 4, 16, 16, kStop);
  return c.Opaque(FacePixel());
}

tk::PictureRef Bars(int size) {
  IconCanvas c(size, kGrid);
  c.Rect(3, 11, 6.5, 17, kAccent);
  c.Rect(8.25, 6, 11.75, 17, kAccent);
  c.Rect(13.5, 3, 17, 17, kAccent);
  return c.Keyed(FacePixel());
}

// Returned unfinished because the button needs it keyed and the rename dialog needs it opaque.
IconCanvas Pencil(int size) {
  IconCanvas c(size, kGrid);
  c.Line({5, 15}, {15, 5}, 3.4, kAccent);
  c.Polygon({{3, 17}, {4, 13.5}, {6.5, 16}}, kInk);
  return c;
}

tk::PictureRef Cross(int size) {
  IconCanvas c(size, kGrid);
  c.Line({5, 5}, {15, 15}, 3, kStop);
  c.Line({15, 5}, {5, 15}, 3, kStop);
  return c.Keyed(FacePixel());
}

}  // namespace

tk::PictureRef RenamePicture(int size) {
  return Pencil(size).Opaque(FacePixel());
}

void SetManagerPictures(frmSearchCb& window) {
  window.cmdFolder.SetPicture(Folder(24));
  window.Image1.SetPicture(Magnifier(20));
  window.Image2.SetPicture(StopSign(16));
  window.cmdRatingStats.SetPicture(Bars(18));
  window.cmdRename.SetPicture(Pencil(16).Keyed(FacePixel()));
  window.cmdRemove.SetPicture(Cross(16));
}

}  // namespace manager
