// What a conversion may take: pages no larger than the decoders take whole, and converters only as
// many at once as their address spaces fit in the memory lent to them (both made small here).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "PdfFixture.h"
#include "containers/jobs/PdfToolRun.h"
#include "core/modMainStartState.h"
#include "platform/codecs/Codecs.h"
#include "platform/programs/ProgramLimits.h"

namespace pdftest {
namespace {

using PdfLimitsTest = PdfWindowTest;

TEST_F(PdfLimitsTest, EveryRenderedPageKeepsWithinTheDecodersCaps) {
  struct Case {
    const char* name;
    const char* method;
    Strings pages;
    bool othersAsTheyAre;  // the small pages keep the tool's own resolution
  };
  const Case cases[] = {
      {"PDFToCairo: the large page alone is made smaller", "2", NamesOf("x-%d.jpg", 3), true},
      {"Complex PDFtoHTML: one zoom for every page", "1", NamesOf("x%03d.jpg", 3), false},
  };
  const PdfConversionRules::PictureCaps caps{1000, 200000};
  containers::CurrentPdfRunSettings().caps = caps;
  const std::string pdf = folder + "/x.pdf";
  PdfShape shape;
  shape.pageSizes = {{200, 150}, {1200, 600}, {200, 150}};
  ASSERT_TRUE(WritePdf(pdf, shape));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
    modMainStart::AppConfig.Slot(219) = c.method;
    Open(pdf, 1, [this](frmPDF&) { RunLoop(); });
    ASSERT_EQ(PageNames(), c.pages);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(c.pages[i]);
      const codecs::DecodedImage page =
          codecs::Decode(pmtest::ReadFile(modMainStart::FileList().List(i)), codecs::DecoderRole::GdiPlus);
      const int64_t pixels = int64_t{page.sourceWidth} * page.sourceHeight;
      EXPECT_LE(page.sourceWidth, caps.maxSide);
      EXPECT_LE(page.sourceHeight, caps.maxSide);
      EXPECT_LE(pixels, caps.maxPixels);
      // Made no smaller than the caps ask.
      if (i == 1) {
        EXPECT_GT(pixels, caps.maxPixels * 9 / 10);
      } else if (c.othersAsTheyAre) {
        EXPECT_EQ(pixels, 417 * 313);
      }
    }
  }
}

TEST_F(PdfLimitsTest, ConvertersRunTogetherOnlyAsFarAsTheMemoryLendsThem) {
  // Each converter notes how many run beside it and the address space it may take, then writes
  // its pages.
  const std::string marks = pmtest::FreshFolder("marks");
  FakeTool("pdftocairo", "m='" + marks + "'\n" + R"sh(for a; do root=$a; done
first=1; last=1
while [ $# -gt 0 ]; do case $1 in -f) first=$2;; -l) last=$2;; esac; shift; done
touch "$m/run.$$"
echo "$(ls "$m" | grep -c '^run') $(ulimit -v)" >> "$m/log"
sleep 0.2
p=$first; while [ $p -le $last ]; do : > "$root-$p.jpg"; p=$((p+1)); done
rm "$m/run.$$")sh");
  containers::PdfRunSettings& settings = containers::CurrentPdfRunSettings();
  settings.processes = 4;
  settings.caps = {10000, 1000000};
  // Room for two converters of the largest pages.
  const uint64_t each = platform::PdfRenderLimits(0, settings.caps.maxPixels).addressSpaceBytes;
  settings.memoryBytes = 2 * each;
  const std::string pdf = folder + "/x.pdf";
  PdfShape shape;
  shape.pageSizes.assign(8, {2000, 1000});
  ASSERT_TRUE(WritePdf(pdf, shape));
  modMainStart::AppConfig.Slot(219) = "2";
  Open(pdf, 1, [this](frmPDF&) { RunLoop(); });

  EXPECT_EQ(PageNames(), NamesOf("x-%d.jpg", 8));
  std::istringstream log(pmtest::ReadFile(marks + "/log"));
  int converters = 0, together = 0;
  for (std::string kib; log >> together >> kib; ++converters) {
    SCOPED_TRACE(converters);
    EXPECT_LE(together, 2);
    ASSERT_NE(kib, "unlimited");
    EXPECT_LE(std::stoull(kib) * 1024, each);
  }
  EXPECT_EQ(converters, 4);
}

}  // namespace
}  // namespace pdftest
