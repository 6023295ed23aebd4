// WebP through libwebp: a still picture is decoded straight into the surface, scaled by libwebp when
// it is larger than a surface may be; an animation shows its first frame.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

struct AnimDecoderFree {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// libwebp writes B, G, R, A bytes: our 0x00RRGGBB with the alpha in the top byte.
void ClearAlpha(tk::Bitmap32& picture, bool hasAlpha, uint32_t background) {
  uint32_t* pixels = picture.Data();
  for (size_t i = 0; i < picture.PixelCount(); ++i)
    pixels[i] = hasAlpha ? OverBackground(pixels[i], background) : pixels[i] & 0x00FFFFFFu;
}

bool DecodeStill(std::string_view bytes, const WebPBitstreamFeatures& features, const DecodeLimits& limits,
                 bool thumbnail, DecodedImage& out) {
  const Size size = TargetSize(features.width, features.height, limits, thumbnail);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  if (size.width != features.width || size.height != features.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width;
    config.options.scaled_height = size.height;
    out.reduced = true;
  }
  if (!out.picture.AllocateForOverwrite(size.width, size.height)) return false;
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(out.picture.Data());
  config.output.u.RGBA.stride = size.width * 4;
  config.output.u.RGBA.size = out.picture.PixelCount() * 4;
  const VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return false;
  ClearAlpha(out.picture, features.has_alpha != 0, limits.background);
  return true;
}

bool DecodeFirstFrame(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) return false;
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) return false;
  const int width = static_cast<int>(info.canvas_width), height = static_cast<int>(info.canvas_height);
  QImage frame(canvas, width, height, width * 4, QImage::Format_ARGB32);
  return ToPicture(frame, TargetSize(width, height, limits, thumbnail), limits.background, out);
}

}  // namespace

bool DecodeWebp(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &features) != VP8_STATUS_OK ||
      features.width <= 0 || features.height <= 0)
    return false;
  out.sourceWidth = features.width;
  out.sourceHeight = features.height;
  // An animation's canvas is made whole before any scaling.
  if (features.has_animation)
    return WholeFits(features.width, features.height, limits) && DecodeFirstFrame(bytes, limits, thumbnail, out);
  return DecodeStill(bytes, features, limits, thumbnail, out);
}

}  // namespace codecs::detail
