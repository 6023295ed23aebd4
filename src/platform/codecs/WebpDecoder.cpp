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

// The first frame of an animation, decoded alone at its canvas's reduced scale: the canvas the file
// declares is never made whole, however large.
struct FirstFrame {
  Size canvas;  // reduced
  bool reduced = false;
  int left = 0, top = 0;
  int frameCount = 0;
  tk::Bitmap32 pixels;  // straight 0xAARRGGBB
};

bool DecodeFirstFrameAlone(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, FirstFrame& out) {
  const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  std::unique_ptr<WebPDemuxer, DemuxerFree> demuxer(WebPDemux(&data));
  WebPIterator frame;
  if (!demuxer || !WebPDemuxGetFrame(demuxer.get(), 1, &frame)) return false;
  const int canvasWidth = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH));
  const int canvasHeight = static_cast<int>(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
  out.frameCount = frame.num_frames;
  out.canvas = TargetSize(canvasWidth, canvasHeight, limits, thumbnail);
  out.reduced = out.canvas.width != canvasWidth || out.canvas.height != canvasHeight;
  const double scaleX = static_cast<double>(out.canvas.width) / canvasWidth;
  const double scaleY = static_cast<double>(out.canvas.height) / canvasHeight;
  // The demuxer keeps every frame within the canvas.
  out.left = std::min(static_cast<int>(frame.x_offset * scaleX), out.canvas.width - 1);
  out.top = std::min(static_cast<int>(frame.y_offset * scaleY), out.canvas.height - 1);
  const int width = std::clamp(static_cast<int>(std::lround(frame.width * scaleX)), 1, out.canvas.width - out.left);
  const int height = std::clamp(static_cast<int>(std::lround(frame.height * scaleY)), 1, out.canvas.height - out.top);
  const bool decoded = out.pixels.AllocateForOverwrite(width, height) &&
                       DecodeInto(frame.fragment.bytes, frame.fragment.size, frame.width, frame.height, out.pixels);
  WebPDemuxReleaseIterator(&frame);
  return decoded;
}

// The frame on a canvas that starts as `fill`, each of its pixels through `place`.
template <class Place>
bool OnCanvas(const FirstFrame& frame, uint32_t fill, Place place, tk::Bitmap32& canvas) {
  if (!canvas.Allocate(frame.canvas.width, frame.canvas.height, fill)) return false;
  for (int y = 0; y < frame.pixels.Height(); ++y) {
    const uint32_t* in = frame.pixels.Row(y);
    uint32_t* row = canvas.Row(frame.top + y) + frame.left;
    for (int x = 0; x < frame.pixels.Width(); ++x) row[x] = place(in[x]);
  }
  return true;
}

// A page: the canvas, which starts transparent, over the background.
bool DecodeFirstFrame(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  FirstFrame frame;
  if (!DecodeFirstFrameAlone(bytes, limits, thumbnail, frame)) return false;
  out.reduced = frame.reduced;
  const uint32_t background = limits.background;
  return OnCanvas(
      frame, background & 0x00FFFFFFu, [background](uint32_t pixel) { return OverBackground(pixel, background); },
      out.picture);
}

}  // namespace

bool DecodeWebpFirstFrame(std::string_view bytes, const DecodeLimits& limits, DecodedFrame& out) {
  FirstFrame frame;
  const bool decoded = DecodeFirstFrameAlone(bytes, limits, false, frame);
  out.frameCount = frame.frameCount;
  if (!decoded) return false;
  const auto premultiply = [](uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    uint32_t out = alpha << 24;
    for (int shift = 0; shift <= 16; shift += 8) out |= (((pixel >> shift) & 0xFF) * alpha + 127) / 255 << shift;
    return out;
  };
  return OnCanvas(frame, 0, premultiply, out.premultiplied);
}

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
