// WebP through libwebp: a still picture is decoded straight into the surface, scaled by libwebp when
// it is larger than a surface may be; an animation shows its first frame, decoded alone.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

struct DemuxerFree {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// libwebp writes B, G, R, A bytes: our 0x00RRGGBB with the alpha in the top byte.
void ClearAlpha(tk::Bitmap32& picture, bool hasAlpha, uint32_t background) {
  uint32_t* pixels = picture.Data();
  for (size_t i = 0; i < picture.PixelCount(); ++i)
    pixels[i] = hasAlpha ? OverBackground(pixels[i], background) : pixels[i] & 0x00FFFFFFu;
}

// Decodes WebP data into `picture` (already made at the size wanted), scaled by libwebp when that
// is not the data's own size.
bool DecodeInto(const uint8_t* data, size_t size, int ownWidth, int ownHeight, tk::Bitmap32& picture) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  if (picture.Width() != ownWidth || picture.Height() != ownHeight) {
    config.options.use_scaling = 1;
    config.options.scaled_width = picture.Width();
    config.options.scaled_height = picture.Height();
  }
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(picture.Data());
  config.output.u.RGBA.stride = picture.Width() * 4;
  config.output.u.RGBA.size = picture.PixelCount() * 4;
  const VP8StatusCode status = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  return status == VP8_STATUS_OK;
}

bool DecodeStill(std::string_view bytes, const WebPBitstreamFeatures& features, const DecodeLimits& limits,
                 bool thumbnail, DecodedImage& out) {
  const Size size = TargetSize(features.width, features.height, limits, thumbnail);
  out.reduced = size.width != features.width || size.height != features.height;
  if (!out.picture.AllocateForOverwrite(size.width, size.height) ||
      !DecodeInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), features.width, features.height,
                  out.picture))
    return false;
  ClearAlpha(out.picture, features.has_alpha != 0, limits.background);
  return true;
}

// The first frame of an animation on its canvas, which starts transparent. Only the frame is
// decoded, at the canvas's scale, and placed on a page of the canvas's reduced size: a canvas the
// file declares is never made whole, however large.
bool DecodeFirstFrame(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  std::unique_ptr<WebPDemuxer, DemuxerFree> demuxer(WebPDemux(&data));
  WebPIterator frame;
  if (!demuxer || !WebPDemuxGetFrame(demuxer.get(), 1, &frame)) return false;
  const int canvasWidth = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH));
  const int canvasHeight = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
  const Size size = TargetSize(canvasWidth, canvasHeight, limits, thumbnail);
  out.reduced = size.width != canvasWidth || size.height != canvasHeight;
  const double scaleX = static_cast<double>(size.width) / canvasWidth;
  const double scaleY = static_cast<double>(size.height) / canvasHeight;
  // The demuxer keeps every frame within the canvas.
  const int left = std::min(static_cast<int>(frame.x_offset * scaleX), size.width - 1);
  const int top = std::min(static_cast<int>(frame.y_offset * scaleY), size.height - 1);
  const int width = std::clamp(static_cast<int>(std::lround(frame.width * scaleX)), 1, size.width - left);
  const int height = std::clamp(static_cast<int>(std::lround(frame.height * scaleY)), 1, size.height - top);
  tk::Bitmap32 pixels;
  const bool decoded = pixels.AllocateForOverwrite(width, height) &&
                       DecodeInto(frame.fragment.bytes, frame.fragment.size, frame.width, frame.height, pixels);
  WebPDemuxReleaseIterator(&frame);
  if (!decoded || !out.picture.Allocate(size.width, size.height, limits.background & 0x00FFFFFFu)) return false;
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = pixels.Row(y);
    uint32_t* row = out.picture.Row(top + y) + left;
    for (int x = 0; x < width; ++x) row[x] = OverBackground(in[x], limits.background);
  }
  return true;
}

}  // namespace

bool DecodeWebp(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &features) != VP8_STATUS_OK ||
      features.width <= 0 || features.height <= 0)
    return false;
  out.sourceWidth = features.width;
  out.sourceHeight = features.height;
  if (features.has_animation) return DecodeFirstFrame(bytes, limits, thumbnail, out);
  return DecodeStill(bytes, features, limits, thumbnail, out);
}

}  // namespace codecs::detail
