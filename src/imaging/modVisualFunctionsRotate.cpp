// Turning pictures by quarters: RotateImage, the EXIF turn and the page-cache slot's steps.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PictureCache.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace modVisualFunctions {
namespace {

constexpr const char* kCannotRotate = "Cannot rotate, check libtintrel.so library";
constexpr const char* kInvalidPicture = "Invalid picture";

// Loses to LibraryAlone: with both flags set, TurnInto still calls the library.
bool LibraryOff() {
  return modMainStart::FilterLibraryState[0] != 0;
}
// Overrides both LibraryOff and forceOwnLoop and bars OwnRotate, so a library call that fails ends
// in kCannotRotate.
bool LibraryAlone() {
  return modMainStart::FilterLibraryState[1] != 0;
}

int32_t* Cells(tk::Bitmap32& bitmap) {
  return reinterpret_cast<int32_t*>(bitmap.Data());
}
const int32_t* Cells(const tk::Bitmap32& bitmap) {
  return reinterpret_cast<const int32_t*>(bitmap.Data());
}

// The library's call, 0 when it is missing.
int32_t LibraryRotate(tintrel_rotate_type direction, int w, int h, const int32_t* source, int32_t* destination) {
  return platform::Tintrel().Rotate(direction, w, h, source, destination).value_or(0);
}

// tintrel_Rotate's mapping: direction 1 makes row i of source column w - 1 - i read downwards,
// direction 2 row i of source column i read upwards, direction 3 the elements in reverse.
void OwnRotate(tintrel_rotate_type direction, int w, int h, const uint32_t* source, uint32_t* destination) {
  // Widened before multiplying, so a large picture's pixel count does not overflow int.
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (direction == TINTREL_ROTATE_HALF) {
    for (size_t k = 0; k < count; ++k) destination[k] = source[count - 1 - k];
    return;
  }
  // The destination is h wide and w high, hence rows of h cells. A 3 x 2 source a b c / d e f
  // becomes c f / b e / a d anticlockwise and d a / e b / f c clockwise.
  for (int i = 0; i < w; ++i) {
    uint32_t* row = destination + static_cast<size_t>(i) * h;
    const int column = direction == TINTREL_ROTATE_QUARTER_ANTICLOCKWISE ? w - 1 - i : i;
    for (int j = 0; j < h; ++j) {
      const int y = direction == TINTREL_ROTATE_QUARTER_ANTICLOCKWISE ? j : h - 1 - j;
      row[j] = source[static_cast<size_t>(y) * w + column];
    }
  }
}

struct Turn {
  std::optional<std::string> error;  // the failure's description
  // Tells RunRotateImage that a second attempt with the own loop would gain nothing.
  bool ownLoopRan = false;
};

// Steps 3 to 7: the turned picture into `target`, or the error.
Turn TurnInto(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop) {
  Turn turn;
  // Read before the target is touched, because its new outer size is derived from these.
  const double outerWidth = std::round(source.Width()), outerHeight = std::round(source.Height());
  const tk::Bitmap32 pixels = source.Image();  // shares the drawn image's buffer
  const int w = pixels.Width(), h = pixels.Height();
  if (pixels.Empty()) {
    turn.error = kInvalidPicture;
    return turn;
  }
  const bool quarter = direction != TINTREL_ROTATE_HALF;
  tk::Bitmap32 turned;
  // A quarter turn swaps the sides: 640 x 480 pixels need a buffer of 480 x 640.
  if (!turned.AllocateForOverwrite(quarter ? h : w, quarter ? w : h)) {
    turn.error = kOutOfMemory;
    return turn;
  }
  const bool useLibrary = LibraryAlone() || (!LibraryOff() && !forceOwnLoop);
  int32_t result = useLibrary ? LibraryRotate(direction, w, h, Cells(pixels), Cells(turned)) : 0;
  // A failed half turn is tried again as two quarter turns the same way. The first goes from w x h
  // to h x w, so the second call takes its sides swapped and ends at w x h again. If the buffer
  // between cannot be had, result keeps its failure.
  if (result != 1 && useLibrary && direction == TINTREL_ROTATE_HALF && !forceOwnLoop) {
    tk::Bitmap32 between;
    if (between.AllocateForOverwrite(h, w) &&
        LibraryRotate(TINTREL_ROTATE_QUARTER_ANTICLOCKWISE, w, h, Cells(pixels), Cells(between)) == 1)
      result = LibraryRotate(TINTREL_ROTATE_QUARTER_ANTICLOCKWISE, h, w, Cells(between), Cells(turned));
  }
  // Reached when the library was not used, is missing or did not return 1. OwnRotate writes every
  // cell, so nothing a failed call left in the buffer survives.
  if (result != 1 && !LibraryAlone()) {
    OwnRotate(direction, w, h, pixels.Data(), turned.Data());
    result = 1;
    turn.ownLoopRan = true;
  }
  if (result != 1) {
    turn.error = kCannotRotate;
    return turn;
  }
  // Up to here the target is unchanged, so each error return above leaves it as it was. The outer
  // size turns with the pixels: a 600 x 800 box becomes 800 x 600.
  target.SetPicture(nullptr);
  target.SetWidth(quarter ? outerHeight : outerWidth);
  target.SetHeight(quarter ? outerWidth : outerHeight);
  target.SetPicture(tk::MakePicture(turned));
  return turn;
}

// The target takes an unturned copy of the source.
void CopyUnturned(tk::PictureBox& source, tk::PictureBox& target) {
  target.SetWidth(std::round(source.Width()));
  target.SetHeight(std::round(source.Height()));
  target.SetPicture(source.Picture());
}

// Gives back the picture it was handed when that is empty or no buffer can be had, so the caller
// can set the result unchecked. Left to right, with a width of 4, x = 0 reads column 3; upside
// down only the rows change places.
tk::PictureRef Mirrored(const tk::PictureRef& picture, bool upsideDown) {
  if (!picture || picture->Empty()) return picture;
  tk::Bitmap32 out;
  if (!out.AllocateForOverwrite(picture->Width(), picture->Height())) return picture;
  const int w = picture->Width(), h = picture->Height();
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = picture->Row(upsideDown ? h - 1 - y : y);
    uint32_t* row = out.Row(y);
    for (int x = 0; x < w; ++x) row[x] = in[upsideDown ? x : w - 1 - x];
  }
  return tk::MakePicture(out);
}

// LoadPage turns in this same box when its options name no other, so its picture lasts only until
// the next turn.
tk::PictureBox& CacheWorkBox() {
  return tk::FormOf<frmResources>().PictureRotar2;
}

// One step of SetCachedRotation: the slot's picture turned through the work box.
bool CacheStep(PictureCache& slot, tintrel_rotate_type direction) {
  tk::PictureBox& work = CacheWorkBox();
  // The slot's picture is replaced only after a turn that worked; a failed step leaves it at the
  // rotation reached so far.
  if (!RotateImage(*slot.mPictureData, work, direction, false, false)) return false;
  slot.mPictureData->SetPicture(work.Picture());
  return true;
}

}  // namespace

void ShowWarning(const std::string& description) {
  modMainStart::ShowGuardedBox(description, tk::vbExclamation);
}

bool RunRotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                    bool silent) {
  source.SetScaleMode(tk::vbPixels);
  target.SetScaleMode(tk::vbPixels);
  Turn turn;
  try {
    // If this throws, turn keeps its defaults, with ownLoopRan false, so the retry below is still
    // open.
    turn = TurnInto(source, target, direction, forceOwnLoop);
  } catch (const std::bad_alloc&) {
    turn.error = kOutOfMemory;
  }
  if (!turn.error) return true;
  // Retries once at most, since the second attempt has forceOwnLoop set.
  if (!turn.ownLoopRan && !forceOwnLoop && !LibraryAlone())
    return RunRotateImage(source, target, direction, true, false);
  if (!silent) ShowWarning(*turn.error);
  // After a failure the target still holds a picture, the unturned one, so callers must go by the
  // returned value.
  CopyUnturned(source, target);
  return false;
}

// Orientations outside 2 to 8 change nothing. The turn comes before the mirroring: for 5, a b c /
// d e f turns clockwise to d a / e b / f c, then mirrors to a d / b e / c f.
void RunApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation) {
  std::optional<tintrel_rotate_type> direction;
  if (orientation == 3) direction = TINTREL_ROTATE_HALF;
  if (orientation == 5 || orientation == 6) direction = TINTREL_ROTATE_QUARTER_CLOCKWISE;
  if (orientation == 7 || orientation == 8) direction = TINTREL_ROTATE_QUARTER_ANTICLOCKWISE;
  if (direction && RotateImage(target, workBox, *direction, false, true)) target.SetPicture(workBox.Picture());
  // Mirrored orientations: 2, 5 and 7 are mirrored left to right after the turn, 4 upside down.
  if (orientation == 2 || orientation == 5 || orientation == 7) target.SetPicture(Mirrored(target.Picture(), false));
  if (orientation == 4) target.SetPicture(Mirrored(target.Picture(), true));
}

void ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, const std::string& path) {
  std::string date;
  // 1 neither turns nor mirrors, so the page stays as it is if the reader sets no other value.
  int16_t orientation = 1;
  modSaveGDIProperties::GetExifDateOrientation(path, false, true, date, orientation);
  imaging::CurrentImagingHooks().ApplyExifOrientation(workBox, target, orientation);
}

void SetCachedRotation(PageRotation current, PageRotation wanted, PictureCache& slot) {
  if (current == wanted || slot.mPictureData == nullptr) return;
  auto c = static_cast<int>(current);
  const auto t = static_cast<int>(wanted);
  bool lastWorked = true;
  // One step back instead of three forward.
  if (c == 0 && t == 3) {
    lastWorked = CacheStep(slot, TINTREL_ROTATE_QUARTER_ANTICLOCKWISE);
    if (lastWorked) c = 3;
  }
  // Clockwise steps count up and wrap from 3 to 0: from 3 to 1 the steps are 3, 0, 1. From 3 to 2
  // this loop is skipped and the next one takes a single step back.
  while (lastWorked && (c < t || (c == 3 && (t == 0 || t == 1)))) {
    lastWorked = CacheStep(slot, TINTREL_ROTATE_QUARTER_CLOCKWISE);
    if (lastWorked) c = c == 3 ? 0 : c + 1;
  }
  while (lastWorked && t < c) {
    lastWorked = CacheStep(slot, TINTREL_ROTATE_QUARTER_ANTICLOCKWISE);
    if (lastWorked) --c;
  }
  // Runs after a failed step too, so the work box does not keep holding a page's picture.
  tk::PictureBox& work = CacheWorkBox();
  work.SetPicture(nullptr);
  work.SetWidth(1);
  work.SetHeight(1);
  // Records the rotation reached, not the one wanted: if the second step from 0 to 2 fails, this
  // is 1, which matches the picture in the slot.
  slot.mGirada = static_cast<PageRotation>(c);
}

}  // namespace modVisualFunctions
