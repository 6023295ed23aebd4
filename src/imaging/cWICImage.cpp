#include "imaging/cWICImage.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/codecs/Codecs.h"
#include "platform/gdi/Bicubic.h"
#include "platform/gdi/Blit.h"

namespace imaging {
namespace {

// The resampler works on three channels, so the alpha travels as a grey picture of its own.
bool SplitAlpha(const tk::Bitmap32& frame, tk::Bitmap32& colour, tk::Bitmap32& alpha) {
  if (!colour.AllocateForOverwrite(frame.Width(), frame.Height()) ||
      !alpha.AllocateForOverwrite(frame.Width(), frame.Height()))
    return false;
  for (int y = 0; y < frame.Height(); ++y) {
    const uint32_t* in = frame.Row(y);
    uint32_t* c = colour.Row(y);
    uint32_t* a = alpha.Row(y);
    for (int x = 0; x < frame.Width(); ++x) {
      c[x] = in[x] & 0xFFFFFF;
      a[x] = (in[x] >> 24) * 0x010101u;
    }
  }
  return true;
}

// Premultiplied scaling: colours and alpha scaled alike, so transparent edges get no dark fringe.
// The kernel's overshoot may leave a channel above its alpha, which is clamped back.
bool ScalePremultiplied(const tk::Bitmap32& frame, int cx, int cy, tk::Bitmap32& out) {
  tk::Bitmap32 colour, alpha, scaledColour, scaledAlpha;
  if (!SplitAlpha(frame, colour, alpha) || !gdi::ResizeBicubic(colour, scaledColour, cx, cy) ||
      !gdi::ResizeBicubic(alpha, scaledAlpha, cx, cy) || !out.AllocateForOverwrite(cx, cy))
    return false;
  for (int y = 0; y < cy; ++y) {
    const uint32_t* c = scaledColour.Row(y);
    const uint32_t* a = scaledAlpha.Row(y);
    uint32_t* o = out.Row(y);
    for (int x = 0; x < cx; ++x) {
      const uint32_t alphaValue = a[x] & 0xFF;
      auto channel = [&](int shift) { return std::min((c[x] >> shift) & 0xFF, alphaValue) << shift; };
      o[x] = alphaValue << 24 | channel(16) | channel(8) | channel(0);
    }
  }
  return true;
}

}  // namespace

bool cWICImage::OpenFile(const std::string& path, int frame) {
  std::string bytes;
  // A file that cannot be read gives no bytes, which no decoder opens.
  if (platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes) != platform::ReadStatus::Ok) bytes.clear();
  return OpenBytes(bytes, frame);
}

bool cWICImage::OpenBytes(std::string_view bytes, int frame) {
  loaded_ = false;
  frameCount_ = 0;
  frame_.Release();
  codecs::DecodedFrame decoded = decoders_.DecodeFrame(bytes, frame, {});
  frameCount_ = decoded.frameCount;
  if (decoded.status != codecs::DecodeStatus::Decoded) return false;
  frame_ = std::move(decoded.premultiplied);
  loaded_ = true;
  return true;
}

void cWICImage::Render(tk::Bitmap32& target, int x, int y, int cx, int cy) const {
  if (!loaded_ || cx <= 0 || cy <= 0 || !tk::Bitmap32::SizeAllowed(cx, cy)) return;
  tk::Bitmap32 scaled;
  const tk::Bitmap32* drawn = &frame_;
  if (cx != frame_.Width() || cy != frame_.Height()) {
    if (!ScalePremultiplied(frame_, cx, cy, scaled)) return;
    drawn = &scaled;
  }
  gdi::AlphaBlendPremultiplied(target, x, y, drawn->Data(), cx, cy);
}

}  // namespace imaging
