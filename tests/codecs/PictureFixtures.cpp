/*
 * Draws sample pictures, turns them into the bytes of many picture formats, and measures what
 * comes back from a decoder. Most files are made by the codec libraries; GIFs, EXIF blocks and
 * broken or oddly declared PNGs are put together byte by byte. Pictures travel as QImage and files
 * as byte strings, and where an encoder is lacking the string is empty. One reduction to 3-3-2
 * colours is repeated in Quantized, Png, CompressPng and Gif, and these must agree for palette
 * files to compare exactly.
 */
#include "PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

namespace pictest {
namespace {

// The high byte goes first: 258 is written as 00 00 01 02.
void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// An EXIF block holding one tag, the orientation (big-endian TIFF structure).
std::string ExifBlock(int orientation) {
  // The length is given because the text holds zero bytes, and the string would otherwise end at
  // the first one.
  std::string block("Exif\0\0MM\0*", 10);
  // Offsets count from the MM, not from the start of the block, so 8 is the byte just after the
  // TIFF header.
  AppendBigEndian(block, 8);                // the first directory
  block += std::string("\0\1", 2);          // one entry
  block += std::string("\x01\x12\0\3", 4);  // Orientation, SHORT
  AppendBigEndian(block, 1);                // one value
  // A SHORT fills the first two bytes of the four-byte value field and the rest is padding:
  // orientation 6 is 00 06 00 00.
  block += static_cast<char>(0);
  block += static_cast<char>(orientation);
  block += std::string(2, '\0');
  AppendBigEndian(block, 0);  // no further directory
  return block;
}

void AppendShort(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

// One directory entry; ASCII values longer than 4 bytes go to `data` at `dataOffset`.
void AppendEntry(std::string& ifd, uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
  // The value goes in as it is given. For a text that is an offset, which the caller has worked
  // out, and the caller also appends the text itself.
  AppendShort(ifd, tag);
  AppendShort(ifd, type);
  AppendBigEndian(ifd, count);
  // Type 3 is SHORT and must stand at the front of the field. Written as one 32-bit number, 6
  // would be 00 00 00 06 and a reader would take its first two bytes as 0.
  if (type == 3) {
    AppendShort(ifd, value);
    AppendShort(ifd, 0);
  } else {
    AppendBigEndian(ifd, value);
  }
}

// 0xAARRGGBB of the sample image, straight alpha.
uint32_t Argb(const QImage& image, int x, int y) {
  return image.pixel(x, y);
}

}  // namespace

// Works out all the offsets first, then appends the parts in that same order, so a change to one
// part must change both. With an orientation there are three entries: the directory takes 2 + 36 +
// 4 = 42 bytes, the make starts at 50 and takes 21 with its zero, the EXIF directory starts at 71
// and the date at 89. Orientation 0 leaves that tag out.
std::string PhotoExifBlock(int orientation, const std::string& dateTimeOriginal) {
  const std::string make = "Pelmorad test camera";
  const uint32_t ifd0Entries = orientation != 0 ? 3 : 2;
  const uint32_t ifd0Size = 2 + 12 * ifd0Entries + 4;
  const uint32_t makeOffset = 8 + ifd0Size;
  const uint32_t exifIfdOffset = makeOffset + static_cast<uint32_t>(make.size()) + 1;
  const uint32_t exifEntries = dateTimeOriginal.empty() ? 0 : 1;
  const uint32_t dateOffset = exifIfdOffset + 2 + 12 * exifEntries + 4;
  std::string tiff("MM\0*", 4);
  AppendBigEndian(tiff, 8);
  AppendShort(tiff, ifd0Entries);
  // TIFF wants the entries of a directory in rising order of tag. The counts of texts include the
  // closing zero byte.
  AppendEntry(tiff, 0x010F, 2, static_cast<uint32_t>(make.size()) + 1, makeOffset);  // Make
  if (orientation != 0) AppendEntry(tiff, 0x0112, 3, 1, static_cast<uint32_t>(orientation));
  AppendEntry(tiff, 0x8769, 4, 1, exifIfdOffset);  // the EXIF directory
  AppendBigEndian(tiff, 0);
  tiff += make + std::string(1, '\0');
  AppendShort(tiff, exifEntries);
  if (exifEntries != 0) AppendEntry(tiff, 0x9003, 2, static_cast<uint32_t>(dateTimeOriginal.size()) + 1, dateOffset);
  AppendBigEndian(tiff, 0);
  // With no date the EXIF directory has no entries, and this adds a single zero byte to which
  // nothing points.
  tiff += dateTimeOriginal + std::string(1, '\0');
  return std::string("Exif\0\0", 6) + tiff;
}

// Red rises from 40 to 220 across, green falls from 200 to 50 downwards and blue grows along the
// diagonal, so swapped channels, flips and turns all show in a comparison.
QImage Sample(int width, int height, bool alpha) {
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The divisor is kept at 1 or more for pictures a single pixel wide or high.
      int r = 40 + 180 * x / std::max(1, width - 1);
      int g = 200 - 150 * y / std::max(1, height - 1);
      int b = 90 + 60 * (x + y) / std::max(1, width + height - 2);
      // A dark block marks the top left corner: 4 by 3 pixels in a picture of 16 by 12, none when
      // a side is under 4.
      if (x < width / 4 && y < height / 4) r = g = b = 20;
      int a = 255;
      // With alpha the right half is fully transparent, the lower left quarter half transparent
      // and the upper left quarter opaque.
      if (alpha && x >= width / 2) a = 0;
      if (alpha && x < width / 2 && y >= height / 2) a = 128;
      image.setPixel(x, y, qRgba(r, g, b, a));
    }
  }
  return image;
}

// Gives the colours that a 3-3-2 palette file of the same picture decodes to: 200 has level 200 *
// 7 / 255 = 5, which stands for 5 * 255 / 7 = 182. The divisions round down, so a second run
// changes the colours again: 182 falls to level 4, which is 145.
QImage Quantized(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      out.setPixel(x, y,
                   qRgb(qRed(p) * 7 / 255 * 255 / 7, qGreen(p) * 7 / 255 * 255 / 7, qBlue(p) * 3 / 255 * 255 / 3));
    }
  }
  return out;
}

// A JPEG whose rows `fill` writes (y, row of width x components samples), made with libjpeg.
template <class Fill>
std::string CompressJpeg(int width, int height, int components, J_COLOR_SPACE space, int quality, bool progressive,
                         int restartRows, const std::string& exif, Fill fill) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so a wrong argument stops the test
  // program instead of giving an empty string.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates this buffer and may replace it as it grows, so pointer and size are only
  // good after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on the input colour space, which must be set before this call, and they
  // overwrite quality, progression and restart settings, which must therefore come after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = restartRows;
  jpeg_start_compress(&info, TRUE);
  if (!exif.empty()) {
    // A marker has to be written after the start and before the first row. The block is the bare
    // payload of APP1, as the library adds the marker and its length.
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()), exif.size());
  }
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
  // jpeg_write_scanlines moves next_scanline on. One row buffer is used again and again, so the
  // fill must write every sample.
  while (info.next_scanline < info.image_height) {
    fill(static_cast<int>(info.next_scanline), row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Copy first, then free: destroying the compressor does not release the memory buffer, which
  // belongs to the caller.
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::string Jpeg(const QImage& image, const JpegOptions& options) {
  // Grey wins when both grey and cmyk are asked for, here, in the colour space and in the fill
  // alike.
  const int components = options.grey ? 1 : options.cmyk ? 4 : 3;
  const J_COLOR_SPACE space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  auto fill = [&](int y, JSAMPLE* row) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      if (options.grey) {
        row[x] = static_cast<JSAMPLE>(qGray(p));
      } else if (options.cmyk) {
        // Inverted, as Adobe writes it: K' = max(r, g, b), C' = r / K'.
        const int k = std::max({r, g, b});
        // For (200, 100, 50) K' is 200 and the other three are 255, 127 and 63; multiplied back by
        // 200 / 255 they give 200, 99 and 49. Black has K' = 0 and would divide by zero, hence the
        // test for it.
        JSAMPLE* out = &row[4 * x];
        out[0] = static_cast<JSAMPLE>(k == 0 ? 0 : r * 255 / k);
        out[1] = static_cast<JSAMPLE>(k == 0 ? 0 : g * 255 / k);
        out[2] = static_cast<JSAMPLE>(k == 0 ? 0 : b * 255 / k);
        out[3] = static_cast<JSAMPLE>(k);
      } else {
        row[3 * x] = static_cast<JSAMPLE>(r);
        row[3 * x + 1] = static_cast<JSAMPLE>(g);
        row[3 * x + 2] = static_cast<JSAMPLE>(b);
      }
    }
  };
  // A whole block given by the caller takes precedence over a bare orientation, and orientation 0
  // with no block writes no EXIF.
  std::string exif = options.exifBlock;
  if (exif.empty() && options.exifOrientation != 0) exif = ExifBlock(options.exifOrientation);
  return CompressJpeg(image.width(), image.height(), components, space, options.quality, options.progressive,
                      options.restartRows, exif, fill);
}

std::string JpegDeclaring(std::string jpeg, int width, int height) {
  // FF C0 starts a baseline frame header, so the input must be a baseline JPEG, not a progressive
  // one. After the marker come two bytes of length and one of precision, which puts the height at
  // 5 and the width at 7, high byte first. The coded pixels stay as they were and no longer match
  // the declared size.
  const size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

std::string LargeGreyJpeg(int width, int height) {
  // Squares of 64 pixels in two greys, computed row by row, so no QImage of the full size is
  // needed.
  return CompressJpeg(width, height, 1, JCS_GRAYSCALE, 40, false, 0, {}, [width](int y, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<JSAMPLE>((x / 64 + y / 64) % 2 ? 220 : 30);
  });
}

// A PNG whose rows `fill` writes (y, row), made with libpng; with interlacing each row is asked for
// once per pass.
template <class Fill>
std::string CompressPng(int width, int height, int depth, int type, bool interlaced, Fill fill,
                        const QVector<QRgb>& colours = {}) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The output goes into the string passed as the I/O pointer. The empty flush function is needed
  // too: with none given, libpng would use its own, which takes that pointer for a FILE.
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      [](png_structp) {});
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(256);
  if (type == PNG_COLOR_TYPE_PALETTE && !colours.empty()) {
    for (int i = 0; i < colours.size(); ++i)
      palette[i] = {static_cast<png_byte>(qRed(colours[i])), static_cast<png_byte>(qGreen(colours[i])),
                    static_cast<png_byte>(qBlue(colours[i]))};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(colours.size()));
  } else if (type == PNG_COLOR_TYPE_PALETTE) {
    // Index 182 is 101 101 10 in binary: levels 5, 5 and 2, which become 182, 182 and 170. The
    // palette branch of Png packs its pixels in the same way.
    for (int i = 0; i < 256; ++i)  // 3-3-2 levels
      palette[i] = {static_cast<png_byte>((i >> 5) * 255 / 7), static_cast<png_byte>(((i >> 2) & 7) * 255 / 7),
                    static_cast<png_byte>((i & 3) * 255 / 3)};
    png_set_PLTE(png, info, palette.data(), 256);
  }
  png_write_info(png, info);
  // This is seven for Adam7 and one otherwise. Each pass takes full rows and libpng picks the
  // pixels it needs, so the fill must give the same row for the same y each time.
  const int passes = png_set_interlace_handling(png);
  // The row size follows from the header set above: 16 pixels of 8-bit RGB take 48 bytes, 10
  // pixels of one bit take 2.
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      fill(y, row.data());
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::string Png(const QImage& image, const PngOptions& options) {
  const bool alpha = image.hasAlphaChannel();
  const int depth = options.sixteenBit ? 16 : 8;
  // A palette wins over alpha, which is then lost. It must not be combined with sixteenBit, as PNG
  // allows at most 8 bits for a palette index.
  const int type = options.palette ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  const int channels = alpha ? 4 : 3;
  auto fill = [&](int y, png_byte* out) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Red goes in the top three bits, green in the next three and blue in the last two: (200,
      // 100, 50) has levels 5, 2 and 0 and gives 160 + 8 + 0 = 168.
      if (options.palette) {
        *out++ = static_cast<png_byte>((qRed(p) * 7 / 255) << 5 | (qGreen(p) * 7 / 255) << 2 | qBlue(p) * 3 / 255);
        continue;
      }
      const int values[] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
      for (int c = 0; c < channels; ++c) {
        if (depth == 16) {
          // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 255 becomes 65535.
          // Keeping just the high byte gives back the 8-bit value exactly.
          const int wide = values[c] * 257;
          *out++ = static_cast<png_byte>(wide >> 8);
          *out++ = static_cast<png_byte>(wide & 0xFF);
        } else {
          *out++ = static_cast<png_byte>(values[c]);
        }
      }
    }
  };
  return CompressPng(image.width(), image.height(), depth, type, options.interlaced, fill);
}

std::string PalettePng(const QImage& indexed, int bitDepth) {
  // The depth must be 1, 2, 4 or 8, and the colour table of the indexed picture must fit in it.
  const int perByte = 8 / bitDepth;
  return CompressPng(
      indexed.width(), indexed.height(), bitDepth, PNG_COLOR_TYPE_PALETTE, false,
      [&](int y, png_byte* out) {
        // Pixels are added with OR into a buffer that still holds the previous row, so it is
        // cleared first. The size rounds up: 10 pixels of one bit need (10 + 7) / 8 = 2 bytes.
        std::fill_n(out, (indexed.width() + perByte - 1) / perByte, 0);
        for (int x = 0; x < indexed.width(); ++x) {
          // At 2 bits, pixel 5 is the second of byte 1 and is shifted by 8 - 2 * 2 = 4.
          const int shift = 8 - bitDepth * (x % perByte + 1);  // the leftmost pixel in the high bits
          out[x / perByte] |= static_cast<png_byte>(indexed.pixelIndex(x, y) << shift);
        }
      },
      indexed.colorTable());
}

std::string LargePng(int width, int height) {
  // Diagonal stripes 64 pixels wide, computed row by row without a QImage of the full size.
  return CompressPng(width, height, 8, PNG_COLOR_TYPE_RGB, false, [width](int y, png_byte* row) {
    for (int x = 0; x < width; ++x, row += 3)
      row[0] = row[1] = row[2] = static_cast<png_byte>((x + y) / 64 % 2 ? 220 : 30);
  });
}

namespace {

void AppendChunk(std::string& out, const std::string& type, const std::string& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, and the length counts the data
  // alone.
  std::string body = type + data;
  out += body;
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The signature and the header chunk.
constexpr size_t kPngHeadBytes = 8 + 25;

}  // namespace

std::string PngHeaderOnly(int width, int height) {
  std::string png("\x89PNG\r\n\x1A\n", 8);
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(width));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\0\0\0", 5);  // 8-bit RGB
  AppendChunk(png, "IHDR", header);
  // The stream breaks off after a few bytes and no end chunk follows. The header with its checksum
  // is whole, so any size can be declared in a file of 8 + 25 + 18 = 51 bytes.
  AppendChunk(png, "IDAT", std::string("\x78\x9C\x63\x60\x00\x00", 6));  // the start of a zlib stream
  return png;
}

std::string PngChunkDeclaring(const std::string& type, uint32_t length) {
  // Keeps the signature and the 25 bytes of the header chunk (length 4, type 4, data 13, checksum
  // 4). The chunk after it has 16 bytes of data whatever length it declares, and the file ends
  // there without a checksum.
  std::string png = Png(Sample(16, 12)).substr(0, kPngHeadBytes);
  AppendBigEndian(png, length);
  return png + type + std::string("Title\0abcdefghij", 16);
}

std::string PngWithChunk(const std::string& png, const std::string& type, const std::string& data) {
  std::string chunk;
  AppendChunk(chunk, type, data);
  // The new chunk goes straight after the header, which PNG requires to be first, and so before
  // any palette or pixel data.
  return png.substr(0, kPngHeadBytes) + chunk + png.substr(kPngHeadBytes);
}

std::string QtEncoded(const QImage& image, const char* format, int tiffOrientation) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // For TIFF, Qt stores the transformation as the orientation tag. Values other than 3, 6 and 8
  // set none.
  if (tiffOrientation == 3) writer.setTransformation(QImageIOHandler::TransformationRotate180);
  if (tiffOrientation == 6) writer.setTransformation(QImageIOHandler::TransformationRotate90);
  if (tiffOrientation == 8) writer.setTransformation(QImageIOHandler::TransformationRotate270);
  if (!writer.write(image)) return {};
  return data.toStdString();
}

bool HeifHevcDecoderPresent() {
  // Starting the library comes first because that is what loads decoders built as plugins.
  heif_init(nullptr);
  return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

std::string MultiPageTiff(const std::vector<QImage>& pages) {
  char name[] = "/tmp/pelmorad-tiff-XXXXXX";
  // mkstemp creates the file and writes its real name over the X's, so name must be an array that
  // can be changed. Only the name is needed from here on, so the descriptor is closed.
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  TIFF* tiff = TIFFOpen(name, "w");
  for (size_t page = 0; tiff != nullptr && page < pages.size(); ++page) {
    // This format has the three bytes per pixel that the fields below announce. QImage pads its
    // rows to four bytes, which is why they are passed on one by one.
    const QImage rgb = pages[page].convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, rgb.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rgb.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(page), static_cast<uint16_t>(pages.size()));
    for (int y = 0; y < rgb.height(); ++y)
      TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), static_cast<uint32_t>(y), 0);
    // Ends the page and starts an empty one, so the fields have to be set again for each picture.
    TIFFWriteDirectory(tiff);
  }
  // Closing writes out what is still held back, and must come before the file is read again. If it
  // could not be opened for writing, the loop was skipped and the result is empty.
  if (tiff != nullptr) TIFFClose(tiff);
  std::FILE* file = std::fopen(name, "rb");
  std::string bytes;
  char buffer[4096];
  for (size_t n; file != nullptr && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  if (file != nullptr) std::fclose(file);
  unlink(name);
  return bytes;
}

// GIF with a 3-3-2 palette, one image block per frame. The LZW stream sends every pixel as a
// literal and a clear code often enough that the code width stays at 9 bits.
std::string Gif(const std::vector<QImage>& frames, bool animation) {
  // GIF numbers are little-endian: 300 is written as 2C 01.
  auto word = [](std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
  };
  const QImage& first = frames.front();
  // An indexed first frame gives its table to the whole file. The other frames are then read by
  // pixel index as well, so they must be indexed with the same table. Otherwise the 3-3-2 palette
  // is used.
  const QVector<QRgb> colours = first.format() == QImage::Format_Indexed8 ? first.colorTable() : QVector<QRgb>{};
  int tableBits = 8;
  if (!colours.empty()) {
    // The table size must be a power of two: 5 colours need 3 bits and 8 entries, of which the
    // last three are filled with black. The count starts at 1, the smallest size GIF knows.
    for (tableBits = 1; (1 << tableBits) < colours.size();) ++tableBits;
  }
  std::string gif = "GIF89a";
  word(gif, first.width());
  word(gif, first.height());
  gif.push_back(static_cast<char>(0xF0 | (tableBits - 1)));  // a global table of 2^tableBits entries
  gif += std::string("\0\0", 2);
  for (int i = 0; i < 1 << tableBits; ++i) {
    const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
    gif.push_back(static_cast<char>(colours.empty() ? (i >> 5) * 255 / 7 : qRed(c)));
    gif.push_back(static_cast<char>(colours.empty() ? ((i >> 2) & 7) * 255 / 7 : qGreen(c)));
    gif.push_back(static_cast<char>(colours.empty() ? (i & 3) * 255 / 3 : qBlue(c)));
  }
  if (animation) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);  // loop for ever
  for (const QImage& image : frames) {
    if (animation) gif += std::string("\x21\xF9\x04\x04\x0A\0\0\0", 8);  // a tenth of a second each
    gif += ',';
    word(gif, 0);
    word(gif, 0);
    word(gif, image.width());
    word(gif, image.height());
    gif += '\0';
    gif += '\x08';  // minimum code size
    std::string codes;
    uint32_t bits = 0;
    int count = 0;
    // Codes are packed from the low bits up. A first clear code, 256, gives a byte 00 and leaves
    // one bit set for the next code to join; at most 7 bits wait between calls, so 32 are plenty.
    auto put = [&](int code) {
      bits |= static_cast<uint32_t>(code) << count;
      count += 9;
      while (count >= 8) {
        codes.push_back(static_cast<char>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
      }
    };
    int sinceClear = 0;
    // With a minimum code size of 8, 256 clears the table and 257 ends the stream. These hold for
    // smaller colour tables too, as the code size is fixed at 8.
    put(256);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // After a clear, new entries start at 258 and each literal but the first adds one. So 250
        // literals reach entry 506, short of 512, where a decoder would go on to 10-bit codes.
        if (sinceClear == 250) {
          put(256);
          sinceClear = 0;
        }
        const QRgb p = image.pixel(x, y);
        put(!colours.empty() ? image.pixelIndex(x, y)
                             : (qRed(p) * 7 / 255) << 5 | (qGreen(p) * 7 / 255) << 2 | qBlue(p) * 3 / 255);
        ++sinceClear;
      }
    }
    put(257);
    if (count > 0) codes.push_back(static_cast<char>(bits & 0xFF));
    // Data is cut into blocks of at most 255 bytes, each led by its length: 600 bytes become 255,
    // 255 and 90. The zero written after them ends the frame's data.
    for (size_t at = 0; at < codes.size(); at += 255) {
      const size_t n = std::min<size_t>(255, codes.size() - at);
      gif.push_back(static_cast<char>(n));
      gif += codes.substr(at, n);
    }
    gif += '\0';
  }
  gif += ';';
  return gif;
}

std::string AnimatedWebp(const std::vector<QImage>& frames) {
  // At least one frame is needed, and the others must have the size of the first, which sets the
  // canvas.
  const QImage& first = frames.front();
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(first.width(), first.height(), &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  for (const QImage& frame : frames) {
    QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Must be set before the import, which otherwise converts the pixels to YUV and loses colour.
    picture.use_argb = 1;
    picture.width = rgba.width();
    picture.height = rgba.height();
    WebPPictureImportRGBA(&picture, rgba.constBits(), static_cast<int>(rgba.bytesPerLine()));
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += 100;
  }
  // A null frame marks the end, and its timestamp gives the last frame its 100 ms.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return bytes;
}

std::string Webp(const QImage& image, bool lossless) {
  // libwebp takes straight alpha in the byte order R, G, B, A, which is what this format holds.
  QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  uint8_t* out = nullptr;
  size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                                  static_cast<int>(rgba.bytesPerLine()), &out)
                         : WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                                          static_cast<int>(rgba.bytesPerLine()), 90, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  // The encoder allocated the output, so its own free function releases it. A failed encoding
  // reports size 0, and the string is then empty.
  WebPFree(out);
  return bytes;
}

std::string Heif(const QImage& image, HeifCodec codec, int containerOrientation, int exifOrientation) {
  const heif_compression_format format = codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1;
  // An empty string tells the caller that this build of libheif cannot write the format.
  if (!heif_have_encoder_for_format(format)) return {};
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
  heif_encoder* encoder = nullptr;
  if (heif_context_get_encoder_for_format(context.get(), format, &encoder).code != heif_error_Ok) return {};
  heif_encoder_set_lossy_quality(encoder, 90);
  heif_image* picture = nullptr;
  heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
  heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // The stride can be larger than three bytes times the width, so rows are found through it.
      uint8_t* out = plane + y * stride + 3 * x;
      out[0] = static_cast<uint8_t>(qRed(p));
      out[1] = static_cast<uint8_t>(qGreen(p));
      out[2] = static_cast<uint8_t>(qBlue(p));
    }
  }
  heif_encoding_options* options = heif_encoding_options_alloc();
  // The values of heif_orientation are numbered as in EXIF, so the number can be cast. This
  // orientation and the EXIF one are set apart, and a file can carry two that disagree.
  options->image_orientation = static_cast<heif_orientation>(containerOrientation);
  heif_image_handle* handle = nullptr;
  const bool encoded =
      heif_context_encode_image(context.get(), picture, encoder, options, &handle).code == heif_error_Ok;
  // Released before the result is looked at, so that a failed encoding gives back the same
  // objects.
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  heif_image_release(picture);
  if (!encoded) return {};
  if (exifOrientation != 0) {
    const std::string exif = ExifBlock(exifOrientation);
    heif_context_add_exif_metadata(context.get(), handle, exif.data(), static_cast<int>(exif.size()));
  }
  heif_image_handle_release(handle);
  std::string bytes;
  heif_writer writer{};
  writer.writer_api_version = 1;
  // The library hands the finished file to this function, and the last argument of
  // heif_context_write arrives as userdata.
  writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
  };
  if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok) return {};
  return bytes;
}

double MeanDifference(const std::vector<uint32_t>& pixels, const QImage& image, uint32_t background) {
  double total = 0;
  const int n = image.width() * image.height();
  // A wrong size or an empty picture gives a value far above 255, the largest possible mean, so it
  // fails any sensible tolerance.
  if (pixels.size() != static_cast<size_t>(n) || n == 0) return 1e9;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t want = Argb(image, x, y), got = pixels[static_cast<size_t>(y) * image.width() + x];
      const int alpha = static_cast<int>(want >> 24);
      for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (want >> shift) & 0xFF, b = (background >> shift) & 0xFF;
        // Blends the straight-alpha pixel over the background, with 127 added to round to the
        // nearest: 200 at alpha 128 over 255 gives 58112 / 255 = 227. At alpha 255 the colour
        // stays as it is. The top byte of the decoded pixel is not compared.
        const int expected = (c * alpha + b * (255 - alpha) + 127) / 255;
        total += std::abs(static_cast<int>((got >> shift) & 0xFF) - expected);
      }
    }
  }
  return total / (3.0 * n);
}

void PatchBigEndian(std::string& bytes, const std::string& marker, size_t offsetAfter, uint32_t value) {
  // Changes the field after every occurrence of the marker, not just the first. With IHDR, offset
  // 0 is the width and 4 the height; checksums are left as they were.
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
    const size_t field = at + marker.size() + offsetAfter;
    // Later matches lie even nearer the end, so the search can stop here.
    if (field + 4 > bytes.size()) return;
    for (int i = 0; i < 4; ++i) bytes[field + i] = static_cast<char>(value >> (24 - 8 * i));
  }
}

std::vector<std::pair<std::string, std::string>> SeedFiles() {
  const QImage small = Sample(16, 12), clear = Sample(16, 12, true);
  std::string cur = QtEncoded(small, "ICO");
  // The type is the little-endian number at byte 2, where 1 means icon and 2 cursor. The size is
  // checked because the string is empty if Qt could not write the icon.
  if (cur.size() > 2) cur[2] = 2;  // an icon directory becomes a cursor's
  // An entry whose encoder is lacking stays in the list with empty bytes, so callers have to skip
  // it.
  std::vector<std::pair<std::string, std::string>> seeds = {
      {"seed.jpg", Jpeg(small, {.exifOrientation = 6})},
      {"seed-progressive.jpg", Jpeg(small, {.progressive = true})},
      {"seed.png", Png(clear)},
      {"seed.gif", Gif({small, clear})},
      {"seed.bmp", QtEncoded(small, "BMP")},
      {"seed.tif", QtEncoded(small, "TIFF", 6)},
      {"seed.ico", QtEncoded(small, "ICO")},
      {"seed.cur", cur},
      {"seed-lossy.webp", Webp(clear, false)},
      {"seed-lossless.webp", Webp(clear, true)},
      {"seed-animated.webp", AnimatedWebp({small, clear})},
      {"seed.heic", Heif(small, HeifCodec::Hevc, 6)},
      {"seed.avif", Heif(small, HeifCodec::Av1)},
  };
  return seeds;
}

tk::Bitmap32 SurfaceOf(const QImage& image) {
  // The top byte is cleared, as in the pictures the decoder gives back. Alpha is dropped without
  // blending, so transparent pixels keep their colour.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
  return tk::Bitmap32(image.width(), image.height(), std::move(pixels));
}

std::string ProbeFrames(const std::string& path) {
  std::string out;
  // The shell gets the path between single quotes, so the path must contain none. If ffprobe
  // cannot run, the output is empty and ProbedTag finds nothing in it.
  if (FILE* pipe = popen(("ffprobe -v error -show_frames '" + path + "'").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string ProbedTag(const std::string& probed, const std::string& tag) {
  const std::string key = "TAG:" + tag + "=";
  const size_t at = probed.find(key);
  if (at == std::string::npos) return "";
  // Takes the first match up to the end of its line; the value may have blanks in front, which go
  // next. A value of blanks alone becomes empty.
  std::string value = probed.substr(at + key.size(), probed.find('\n', at) - at - key.size());
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

std::vector<int> JpegLuminanceTable(const std::string& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  // Reading the header already fills the quantisation tables, so no pixel is decoded.
  jpeg_read_header(&info, TRUE);
  std::vector<int> table;
  // Slot 0 holds the luminance table by libjpeg's convention. It belongs to info and is copied
  // before that is destroyed; if there is none, the result is empty instead of 64 values.
  if (const JQUANT_TBL* luminance = info.quant_tbl_ptrs[0])
    table.assign(luminance->quantval, luminance->quantval + DCTSIZE2);
  jpeg_destroy_decompress(&info);
  return table;
}

}  // namespace pictest
