#pragma once

#include <string>
#include <utility>
#include <vector>

// Small PDF files written at test time (and by the PDF benchmark's generator): every page holds
// the same JPEG picture and a line of text naming the page, so each of the poppler methods
// finds something on it.
namespace pdftest {

struct PdfShape {
  int pages = 3;
  double widthPt = 200, heightPt = 150;  // the page size in points
  int pictureWidth = 64, pictureHeight = 48;
  // When given, the size of each page instead, in points (and as many pages).
  std::vector<std::pair<double, double>> pageSizes;
};

std::string PdfBytes(const PdfShape& shape);
bool WritePdf(const std::string& path, const PdfShape& shape);

}  // namespace pdftest
