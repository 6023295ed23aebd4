/*
 * Builds a small PDF in memory and writes it to disk. PdfBytes encodes one JPEG for all pages,
 * collects the bodies of the objects in a list, then joins them while noting where each one
 * starts, and ends with the table of those offsets and the trailer. An object's number is its
 * place in the list plus one, and the references are written as fixed numbers, so the order in
 * which objects are added must not change.
 */
#include "PdfWriter.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Files.h"
#include "platform/codecs/Encoders.h"

namespace pdftest {
namespace {

// A picture of four coloured quarters, so that its pages are not blank.
std::string Picture(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, low = y >= height / 2;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          right ? (low ? 0x2040C0u : 0xC02020u) : (low ? 0x20A040u : 0xE0C030u);
    }
  }
  std::string jpeg;
  codecs::Encode(tk::Bitmap32(width, height, std::move(pixels)), codecs::EncodeFormat::Jpeg, {}, jpeg);
  return jpeg;
}

// Fixed notation, because PDF numbers have no exponent form.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string PdfBytes(const PdfShape& given) {
  // Works on a copy in which the page count and the list of sizes are made to agree. Given sizes
  // win over the count.
  PdfShape shape = given;
  if (shape.pageSizes.empty())
    shape.pageSizes.assign(static_cast<size_t>(shape.pages), {shape.widthPt, shape.heightPt});
  shape.pages = static_cast<int>(shape.pageSizes.size());
  const std::string jpeg = Picture(shape.pictureWidth, shape.pictureHeight);
  // Objects: 1 catalogue, 2 page tree, 3 font, 4 picture, then a page and its content for each page.
  std::vector<std::string> objects;
  std::string kids;
  // Page i is object 5 + 2i and its content is 6 + 2i, so three pages are 5, 7 and 9 with their
  // contents in 6, 8 and 10.
  for (int i = 0; i < shape.pages; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(shape.pages) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(shape.pictureWidth) + " /Height " +
                    std::to_string(shape.pictureHeight) +
                    " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                    std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg + "\nendstream");
  for (int i = 0; i < shape.pages; ++i) {
    const auto [width, height] = shape.pageSizes[static_cast<size_t>(i)];
    // The picture is a unit square that cm enlarges and moves: on a page of 200 x 150 it covers
    // 160 x 90 points from (20, 45), and the text starts below it at (20, 15).
    const std::string content = "q " + Number(width * 0.8) + " 0 0 " + Number(height * 0.6) + " " +
                                Number(width * 0.1) + " " + Number(height * 0.3) + " cm /Im1 Do Q BT /F1 12 Tf " +
                                Number(width * 0.1) + " " + Number(height * 0.1) + " Td (Page " +
                                std::to_string(i + 1) + ") Tj ET";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(width) + " " + Number(height) +
                      "] /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 4 0 R >> >> /Contents " +
                      std::to_string(6 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t k = 0; k < objects.size(); ++k) {
    // Taken before the object is appended, so that it points at the object's number.
    offsets.push_back(pdf.size());
    pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const size_t table = pdf.size();
  // The table has one entry more than there are objects, as entry 0 is the head of the free list.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    // An entry must be exactly 20 bytes, because readers find entries by position. The blank
    // before the line end belongs to it.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

bool WritePdf(const std::string& path, const PdfShape& shape) {
  return platform::WriteFileAtomic(path, PdfBytes(shape));
}

}  // namespace pdftest
