// HEIF, HEIC and AVIF through libheif (HEVC and AV1 decoders of the distribution). The container's
// rotation and mirror are applied by libheif, so its EXIF orientation is not reported again.
#include <libheif/heif.h>

#include <memory>

#include "platform/WorkPool.h"
#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

void ReleaseImage(void* image) {
  heif_image_release(static_cast<heif_image*>(image));
}

// The library's plugins are registered once for the process.
void InitLibrary() {
  static const bool done = [] {
    heif_init(nullptr);
    return true;
  }();
  (void)done;
}

}  // namespace

bool DecodeHeifRgba(std::string_view bytes, const DecodeLimits& limits, QImage& rgba, DecodedImage& out) {
  // libheif's decoders start threads of their own for each picture.
  if (platform::StopAsked()) return false;
  InitLibrary();
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return false;
  // libheif keeps its own security limits on; the file is only read, never copied.
  if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code !=
      heif_error_Ok)
    return false;
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return false;
  std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);
  out.sourceWidth = heif_image_handle_get_width(handle.get());
  out.sourceHeight = heif_image_handle_get_height(handle.get());
  if (!WholeFits(out.sourceWidth, out.sourceHeight, limits)) return false;
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) return false;
  options->convert_hdr_to_8bit = 1;
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get())
          .code != heif_error_Ok)
    return false;
  std::unique_ptr<heif_image, ImageFree> image(rawImage);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (plane == nullptr || width <= 0 || height <= 0 || stride < width * 4) return false;
  // The library's pixels, not a copy of them: the image goes when the last QImage over it does.
  rgba = QImage(plane, width, height, stride, QImage::Format_RGBA8888, ReleaseImage, image.get());
  if (rgba.isNull()) return false;
  image.release();
  return true;
}

bool DecodeHeif(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  QImage decoded;
  if (!DecodeHeifRgba(bytes, limits, decoded, out)) return false;
  const Size size = TargetSize(decoded.width(), decoded.height(), limits, thumbnail);
  return ToPicture(decoded, size, limits.background, out);
}

}  // namespace codecs::detail
