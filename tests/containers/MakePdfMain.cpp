// make_pdf PATH [PAGES [WIDTH HEIGHT]]: writes a PDF of PAGES (12) pages, letter-sized unless WIDTH
// and HEIGHT (points) say otherwise, each a picture and a line of text, for the PDF window's
// demonstration and benchmarks. Exits 1 when the file cannot be written, 2 for a wrong command line.
#include <algorithm>
#include <cstdlib>

#include "PdfWriter.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc == 4 || argc > 5) return 2;
  pdftest::PdfShape shape;
  shape.pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
  shape.widthPt = argc > 4 ? std::atof(argv[3]) : 612;
  shape.heightPt = argc > 4 ? std::atof(argv[4]) : 792;
  if (!(shape.widthPt > 0 && shape.heightPt > 0)) return 2;
  shape.pictureWidth = 1200;
  shape.pictureHeight = 900;
  return pdftest::WritePdf(argv[1], shape) ? 0 : 1;
}
