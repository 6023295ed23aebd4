#include "platform/gdi/Pictures.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"
#include "platform/gdi/Dib.h"
#include "platform/qt/QtConvert.h"

namespace gdi {
namespace {

// Large pages must decode; our own size check comes first, so Qt's limit only needs to admit
// the largest surface we make (plus the decoder's working copy).
constexpr int kQtAllocationLimitMb = 1024;

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

PictureRef LoadPicture(const std::string& path) {
  // Only regular files: opening a named pipe would wait for a writer.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
  QImageReader::setAllocationLimit(kQtAllocationLimitMb);
  QImageReader reader(tk::qt::Q(path));
  reader.setDecideFormatFromContent(true);
  QSize size = reader.size();
  if (size.isValid() && !Bitmap32::SizeAllowed(size.width(), size.height())) return nullptr;
  QImage image = reader.read();
  if (image.isNull() || !Bitmap32::SizeAllowed(image.width(), image.height())) return nullptr;
  if (image.hasAlphaChannel()) {
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, image);
    painter.end();
    image = onWhite;
  }
  return tk::MakePicture(tk::qt::FromQImage(image));
}

std::string EncodeBmp(const Bitmap32& picture) {
  Dib24 dib;
  if (!dib.FromSurface(picture)) return {};
  constexpr int kHeaders = 14 + 40;
  std::string out;
  out.reserve(kHeaders + dib.bytes.size());
  out += "BM";
  PutLittleEndian(out, kHeaders + dib.bytes.size(), 4);
  PutLittleEndian(out, 0, 4);  // reserved
  PutLittleEndian(out, kHeaders, 4);
  PutLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(out, static_cast<uint32_t>(dib.width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(dib.height), 4);  // positive: bottom-up rows
  PutLittleEndian(out, 1, 2);                                  // planes
  PutLittleEndian(out, 24, 2);
  PutLittleEndian(out, 0, 4);  // BI_RGB
  PutLittleEndian(out, dib.bytes.size(), 4);
  PutLittleEndian(out, 3780, 4);  // 96 dpi
  PutLittleEndian(out, 3780, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  out.append(reinterpret_cast<const char*>(dib.bytes.data()), dib.bytes.size());
  return out;
}

bool SavePicture(const Bitmap32& picture, const std::string& path) {
  std::string bytes = EncodeBmp(picture);
  return !bytes.empty() && platform::WriteFileAtomic(path, bytes);
}

}  // namespace gdi
