// make_pdf PATH [PAGES]: writes a PDF of PAGES (12) letter pages, each a picture and a line of text,
// for the PDF window's demonstration. Exits 1 when the file cannot be written.
#include <algorithm>
#include <cstdlib>

#include "PdfWriter.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  pdftest::PdfShape shape;
  shape.pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
  shape.widthPt = 612;
  shape.heightPt = 792;
  shape.pictureWidth = 1200;
  shape.pictureHeight = 900;
  return pdftest::WritePdf(argv[1], shape) ? 0 : 1;
}
