// GIF through giflib: Qt writes none. A picture of at most 256 colours keeps them exactly; others
// are reduced by giflib's median cut.
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/codecs/EncodersInternal.h"

namespace codecs::detail {
namespace {

// Turns a 32-bit surface into a complete GIF held in a string. EncodeGif first tries ExactPalette
// and falls back to Quantized when that gives up; both fill an Indexed, which Write then pads and
// sends through giflib. giflib hands its output to Append, which adds it to the caller's string.
// On failure that string is left empty.
constexpr int kMaxColours = 256;

// One palette index per pixel, row by row from the top without padding; Write relies on this to
// find each row.
struct Indexed {
  std::vector<GifByteType> pixels;
  std::vector<GifColorType> palette;
};

GifColorType ColourOf(uint32_t pixel) {
  return {static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8), static_cast<GifByteType>(pixel)};
}

// Every colour of the picture in the order met; false when there are more than 256.
bool ExactPalette(const tk::Bitmap32& picture, Indexed& out) {
  std::unordered_map<uint32_t, GifByteType> index;
  out.pixels.resize(picture.PixelCount());
  const uint32_t* pixels = picture.Data();
  for (size_t i = 0; i < picture.PixelCount(); ++i) {
    // The top byte is masked off, so pixels that differ only there share one entry.
    const uint32_t colour = pixels[i] & 0xFFFFFFu;
    auto found = index.find(colour);
    if (found == index.end()) {
      // Checked before inserting, so the new index is at most 255 and fits a byte: the first
      // colour gets 0, the 256th gets 255.
      if (index.size() == kMaxColours) return false;
      found = index.emplace(colour, static_cast<GifByteType>(index.size())).first;
      out.palette.push_back(ColourOf(colour));
    }
    out.pixels[i] = found->second;
  }
  return true;
}

bool Quantized(const tk::Bitmap32& picture, Indexed& out) {
  const size_t count = picture.PixelCount();
  std::vector<GifByteType> red(count), green(count), blue(count);
  const uint32_t* pixels = picture.Data();
  for (size_t i = 0; i < count; ++i) {
    red[i] = static_cast<GifByteType>(pixels[i] >> 16);
    green[i] = static_cast<GifByteType>(pixels[i] >> 8);
    blue[i] = static_cast<GifByteType>(pixels[i]);
  }
  // Passed in as the most colours allowed; giflib writes back how many it used.
  int size = kMaxColours;
  out.palette.assign(kMaxColours, GifColorType{});
  out.pixels.assign(count, 0);
  if (GifQuantizeBuffer(static_cast<unsigned>(picture.Width()), static_cast<unsigned>(picture.Height()), &size,
                        red.data(), green.data(), blue.data(), out.pixels.data(), out.palette.data()) != GIF_OK)
    return false;
  out.palette.resize(static_cast<size_t>(std::clamp(size, 1, kMaxColours)));
  return true;
}

// giflib takes any count other than the length asked as a write error.
int Append(GifFileType* file, const GifByteType* data, int length) {
  static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool Write(const tk::Bitmap32& picture, Indexed& indexed, std::string& out) {
  // The colour table has a power of two entries; the unused ones stay black.
  const int tableSize = 1 << GifBitSize(static_cast<int>(indexed.palette.size()));
  indexed.palette.resize(static_cast<size_t>(tableSize), GifColorType{});
  std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(tableSize, indexed.palette.data()));
  if (!map) return false;
  int error = 0;
  GifFileType* file = EGifOpen(&out, Append, &error);
  if (file == nullptr) return false;
  bool ok = EGifPutScreenDesc(file, picture.Width(), picture.Height(), map->BitsPerPixel, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(file, 0, 0, picture.Width(), picture.Height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < picture.Height(); ++y)
    ok = EGifPutLine(file, indexed.pixels.data() + static_cast<size_t>(y) * picture.Width(), picture.Width()) == GIF_OK;
  // Closing comes first in the condition so that the file is closed even when a row failed.
  return EGifCloseFile(file, &error) == GIF_OK && ok;
}

}  // namespace

bool EncodeGif(const tk::Bitmap32& picture, std::string& out) {
  out.clear();
  // GIF stores width and height in 16 bits each.
  if (picture.Empty() || picture.Width() > 0xFFFF || picture.Height() > 0xFFFF) return false;
  Indexed indexed;
  if (!ExactPalette(picture, indexed)) {
    indexed = {};
    if (!Quantized(picture, indexed)) return false;
  }
  if (Write(picture, indexed, out)) return true;
  // Append may already have added a header and some rows.
  out.clear();
  return false;
}

}  // namespace codecs::detail
