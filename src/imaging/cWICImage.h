#pragma once

#include <string>
#include <string_view>

#include "imaging/ImagingHooks.h"
#include "platform/surface/Surface.h"

namespace imaging {

// One frame of a picture file kept with its transparency (premultiplied), drawn scaled and blended
// over a surface.
class cWICImage {
 public:
  // Frames are decoded by `decoders` (the codecs layer unless a test installs stand-ins).
  explicit cWICImage(const codecs::Decoders& decoders = CurrentDecoders()) : decoders_(decoders) {}

  // Opens frame `frame` (from 0). True only when the file was read, the frame exists and its pixels
  // were made; FrameCount is kept even when the frame is beyond the last.
  bool OpenFile(const std::string& path, int frame = 0);
  // The same for a file's bytes already read.
  bool OpenBytes(std::string_view bytes, int frame = 0);
  bool IsLoaded() const { return loaded_; }
  int FrameCount() const { return frameCount_; }
  int ImageWidth() const { return frame_.Width(); }
  int ImageHeight() const { return frame_.Height(); }
  // Scales the frame to cx x cy with the high-quality resampler and blends it source-over onto the
  // target at (x, y); nothing when not loaded or a size is not positive.
  void Render(tk::Bitmap32& target, int x, int y, int cx, int cy) const;

 private:
  const codecs::Decoders& decoders_;
  tk::Bitmap32 frame_;  // premultiplied 0xAARRGGBB
  int frameCount_ = 0;
  bool loaded_ = false;
};

}  // namespace imaging
