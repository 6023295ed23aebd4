// The plain rules of the PDF conversion: numbered names, the method check, where the tools are
// found, the tools' arguments and the progress text.
#include "containers/jobs/PdfConversionRules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace {

namespace rules = PdfConversionRules;
using Paths = std::array<std::string, rules::kMethodCount>;
using Strings = std::vector<std::string>;

// Digits have to stand between the last - and the _ after it, and again between that _ and the
// extension. A name that does not fit gives 0 for both numbers, and padding then returns it as it
// came.
TEST(PdfNumberedNames, ParseAndPad) {
  struct Case {
    const char* name;
    std::string file;
    int32_t page, image;
    std::string pageFormat, imageFormat, padded;
  };
  // The length of a format is a smallest width, not a fixed one. With 000 and 0, Book-3_1.jpg
  // becomes Book-003_1.jpg, while Book-0007_1.jpg under 00 has the value 7 and still keeps its
  // four digits.
  const Case cases[] = {
      {"one digit", "Book-3_1.jpg", 3, 1, "000", "0", "Book-003_1.jpg"},
      {"two digits", "Book-12_1.jpg", 12, 1, "000", "0", "Book-012_1.jpg"},
      {"as long as the format", "Book-120_2.jpg", 120, 2, "000", "0", "Book-120_2.jpg"},
      {"the image number padded too", "Manual-7_1.jpg", 7, 1, "000", "00", "Manual-007_01.jpg"},
      {"no image number", "Book-01.jpg", 0, 0, "000", "0", "Book-01.jpg"},
      {"the _ before the last -", "Old_Book-1.png", 0, 0, "000", "0", "Old_Book-1.png"},
      {"a prefix with - and _ of its own", "a-b_c-4_2.png", 4, 2, "00", "0", "a-b_c-04_2.png"},
      {"no prefix", "-9_3.jpg", 9, 3, "00", "0", "-09_3.jpg"},
      {"a page above 16 bits", "Book-40000_1.jpg", 0, 0, "0000", "0", "Book-40000_1.jpg"},
      {"the largest page", "Book-32767_1.jpg", 32767, 1, "0000", "0", "Book-32767_1.jpg"},
      {"a longer number never shortened", "Book-0007_1.jpg", 7, 1, "00", "0", "Book-0007_1.jpg"},
      {"letters where the page stands", "Book-ab_1.jpg", 0, 0, "000", "0", "Book-ab_1.jpg"},
      {"nothing between - and _", "Book-_1.jpg", 0, 0, "000", "0", "Book-_1.jpg"},
      {"no extension", "Book-3_1", 0, 0, "000", "0", "Book-3_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at -1 shows that the call writes both numbers even for a name it does not accept,
    // since 0 is expected there.
    int32_t page = -1, image = -1;
    rules::ParsePageNumbers(c.file, page, image);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(image, c.image);
    EXPECT_EQ(rules::PadPageNumbers(c.file, c.pageFormat, c.imageFormat), c.padded);
  }
}

TEST(PdfNumberedNames, TheFormatHoldsTheLargestNumber) {
  // One zero stands for each digit, so the format grows at 10, 100 and 1000. It is still 0000 for
  // 32767, which has five digits.
  const std::pair<int32_t, std::string> cases[] = {{0, "0"},     {9, "0"},     {10, "00"},     {99, "00"},
                                                   {100, "000"}, {999, "000"}, {1000, "0000"}, {32767, "0000"}};
  for (const auto& [largest, format] : cases) {
    SCOPED_TRACE(largest);
    // The number may outgrow its format: 32767 with 0000 comes out five characters long, which is
    // why the expected size is the larger of the two lengths.
    EXPECT_EQ(rules::NumberFormatFor(largest), format);
    EXPECT_EQ(rules::FormatNumber(largest, format).size(),
              std::max<size_t>(format.size(), std::to_string(largest).size()));
  }
}

// An empty box means that the method has no tool. The order of the substitutes depends on the
// method left behind: 0 tries 2 and then 1, 1 tries 2 and then 0, 2 tries 1 and then 0.
TEST(PdfMethods, TheCheckMovesAwayFromAMethodWithoutItsTool) {
  const std::string t = "/usr/bin/tool";
  struct Case {
    const char* name;
    int selected;
    Paths boxes;  // PDFtoHTML, Complex PDFtoHTML, PDFToCairo
    int settled;
  };
  const Case cases[] = {
      {"PDFtoHTML with its tool", 0, {t, "", ""}, 0},
      {"PDFtoHTML without: PDFToCairo first", 0, {"", t, t}, 2},
      {"PDFtoHTML without: then Complex", 0, {"", t, ""}, 1},
      {"Complex with its tool", 1, {"", t, ""}, 1},
      {"Complex without: PDFToCairo first", 1, {t, "", t}, 2},
      {"Complex without: then PDFtoHTML", 1, {t, "", ""}, 0},
      {"PDFToCairo with its tool", 2, {t, t, t}, 2},
      {"PDFToCairo without: Complex first", 2, {t, t, ""}, 1},
      {"PDFToCairo without: then PDFtoHTML", 2, {t, "", ""}, 0},
      {"no tool at all: the selection stays", 1, {"", "", ""}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::SettleMethod(c.selected, c.boxes), c.settled);
  }
  EXPECT_EQ(rules::MethodSetting(0), "0");
  EXPECT_EQ(rules::MethodSetting(1), "1");
  EXPECT_EQ(rules::MethodSetting(2), "2");
  // A stored value that names no method is read as PDFToCairo.
  EXPECT_EQ(rules::MethodOfSetting("7"), rules::kPdfToCairo);
}

// A fake program folder and a fake PATH folder, holding executable tools where a case puts them.
class PdfToolSearch : public testing::Test {
 protected:
  std::string program = pmtest::FreshFolder("program"), path = pmtest::FreshFolder("path");

  // Writes a small script at folder/name and returns its path. The name may hold a subfolder, as
  // in PDFtoCairo/pdftocairo, so the parent folders are made first; the file could not be created
  // without them.
  std::string Tool(const std::string& folder, const std::string& name, bool executable = true) {
    const std::string file = folder + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    pmtest::WriteFile(file, "#!/bin/sh\n");
    // chmod sets the mode whatever the umask is, and 0644 gives a file that exists but cannot be
    // run.
    chmod(file.c_str(), executable ? 0755 : 0644);
    return file;
  }
  // The lookup handed over stands for the PATH search and sees the fake folder alone, so tools
  // installed on the machine cannot change a result. It asks only whether the name exists, so a
  // folder or a file without run permission is handed back too, and FindPdfTools itself has to
  // turn it down.
  rules::ToolSearch Search(const Paths& configured) {
    return rules::FindPdfTools(configured, program, [this](const std::string& name) {
      const std::string file = path + "/" + name;
      return std::filesystem::exists(file) ? file : std::string();
    });
  }
};

TEST_F(PdfToolSearch, TheProgramFolderFirstThenThePath) {
  const std::string cairo = Tool(program, "pdftocairo");
  const std::string cairoInFolder = Tool(program, "PDFtoCairo/pdftocairo");
  const std::string html = Tool(path, "pdftohtml");
  rules::ToolSearch found = Search({"", "", ""});
  // The program folder has no pdftohtml, so the one on the path fills both PDFtoHTML boxes. Of the
  // two pdftocairo copies the search takes the one directly in the program folder, while
  // ProgramFolderCairo below names the one in the subfolder.
  EXPECT_EQ(found.paths, (Paths{html, html, cairo}));
  // A path that the search filled in is marked for saving; the configured one further down is not.
  EXPECT_EQ(found.save, (std::array<bool, 3>{true, true, true}));
  EXPECT_TRUE(found.anyFound);
  EXPECT_EQ(rules::ProgramFolderCairo(program), cairoInFolder);

  // A configured path stays while it exists, even where the search would find another.
  const std::string chosen = Tool(pmtest::FreshFolder("chosen"), "my-cairo");
  found = Search({"", "", chosen});
  EXPECT_EQ(found.paths[rules::kPdfToCairo], chosen);
  EXPECT_FALSE(found.save[rules::kPdfToCairo]);

  // One that is gone is looked for again.
  found = Search({"/gone/pdftohtml", "", ""});
  EXPECT_EQ(found.paths[rules::kPdfToHtml], html);
  EXPECT_TRUE(found.save[rules::kPdfToHtml]);
}

TEST_F(PdfToolSearch, OnlyAComplexPdftohtmlStandsInForPdftohtmlForThisRunOnly) {
  const std::string complex = Tool(program, "PDFtoHTML_Complex/pdftohtml");
  const rules::ToolSearch found = Search({"", "", ""});
  EXPECT_EQ(found.paths, (Paths{complex, complex, ""}));
  // The first box borrows the Complex tool without being marked, so only the second box's path is
  // to be stored. The third is empty and has nothing to store.
  EXPECT_EQ(found.save, (std::array<bool, 3>{false, true, false}));

  // Beside PDFToCairo nothing stands in.
  Tool(path, "pdftocairo");
  EXPECT_EQ(Search({"", "", ""}).paths[rules::kPdfToHtml], "");
}

TEST_F(PdfToolSearch, AFolderOrAFileThatCannotRunIsNoTool) {
  // Each thing placed here has a name the search looks for and passes a plain existence check: two
  // folders called pdftocairo, then two files with mode 0644. All of them have to be refused for
  // the boxes to stay empty.
  std::filesystem::create_directories(program + "/pdftocairo");
  std::filesystem::create_directories(path + "/pdftocairo");
  Tool(program, "PDFtoCairo/pdftocairo", false);
  Tool(path, "pdftohtml", false);
  const rules::ToolSearch found = Search({"", "", ""});
  EXPECT_EQ(found.paths, (Paths{"", "", ""}));
  EXPECT_FALSE(found.anyFound);
  EXPECT_EQ(rules::ProgramFolderCairo(program), "");
}

TEST(PdfToolArguments, EachMethodsOptionsThenThePdfAndTheOutputRoot) {
  struct Case {
    const char* name;
    int method;
    std::string tool;
    rules::PageRun run;
    Strings arguments;
    bool byRanges;
  };
  // The blank in both paths shows that each is passed as one argument, neither split nor quoted.
  const std::string pdf = "/books/a b.pdf", root = "/tmp/PMTEMPPDF7/a b";
  // A default run adds no range and no resolution. A share of 0.55 becomes -r 82.5000, which is
  // 0.55 of 150 dpi. The zoom of Complex PDFtoHTML takes the share itself but stops at a half, so
  // 0.2 gives 0.5000. Whether pdfimages runs is told by the tool's file name, so a folder of that
  // name changes nothing.
  const Case cases[] = {
      {"PDFtoHTML", 0, "/usr/bin/pdftohtml", {}, {"-noframes", pdf, root}, false},
      {"Complex PDFtoHTML", 1, "/usr/bin/pdftohtml", {}, {"-c", "-fmt", "jpg", "-zoom", "1", pdf, root}, false},
      {"PDFToCairo", 2, "/usr/bin/pdftocairo", {}, {"-jpeg", pdf, root}, true},
      {"PDFToCairo over pages 4 to 6",
       2,
       "/usr/bin/pdftocairo",
       {{4, 6}},
       {"-jpeg", "-f", "4", "-l", "6", pdf, root},
       true},
      {"PDFToCairo at a share of its resolution",
       2,
       "/usr/bin/pdftocairo",
       {{4, 6}, 0.55},
       {"-jpeg", "-r", "82.5000", "-f", "4", "-l", "6", pdf, root},
       true},
      {"Complex PDFtoHTML zoomed out",
       1,
       "/usr/bin/pdftohtml",
       {{0, 0}, 0.75},
       {"-c", "-fmt", "jpg", "-zoom", "0.7500", pdf, root},
       false},
      {"Complex PDFtoHTML zoomed out no further than a half",
       1,
       "/usr/bin/pdftohtml",
       {{0, 0}, 0.2},
       {"-c", "-fmt", "jpg", "-zoom", "0.5000", pdf, root},
       false},
      {"pdfimages in PDFToCairo's place", 2, "/opt/poppler/pdfimages", {}, {"-j", pdf, root}, false},
      {"a folder named pdfimages", 2, "/opt/pdfimages/pdftocairo", {}, {"-jpeg", pdf, root}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::ToolArguments(c.method, c.tool, pdf, root, c.run), c.arguments);
    // The method alone does not settle this: method 2 runs by ranges with pdftocairo but not with
    // pdfimages in its place.
    EXPECT_EQ(rules::RunsByPageRanges(c.method, c.tool), c.byRanges);
  }
  // A relative path never starts an argument with "-".
  const Strings relative = rules::ToolArguments(0, "pdftohtml", "-x.pdf", "-x");
  // Relative paths are completed with the working folder, for the PDF and for the output root
  // alike. Otherwise the tool would take -x.pdf for an option.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(relative, (Strings{"-noframes", here + "/-x.pdf", here + "/-x"}));
}

TEST(PdfToolArguments, PageRangesCoverEveryPageOnce) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;
  // 300 pages over 8 parts are 37 each with 4 left over, so the first four ranges get 38 pages and
  // end at 152, and the other four get 37 and end at 300.
  EXPECT_EQ(rules::PageRanges(300, 8),
            (Ranges{{1, 38}, {39, 76}, {77, 114}, {115, 152}, {153, 189}, {190, 226}, {227, 263}, {264, 300}}));
  // With fewer pages than parts there is one range for each page, never an empty one, and no pages
  // give no range at all.
  EXPECT_EQ(rules::PageRanges(3, 8), (Ranges{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(rules::PageRanges(5, 1), (Ranges{{1, 5}}));
  EXPECT_EQ(rules::PageRanges(0, 8), Ranges{});
}

TEST(PdfToolArguments, ThePageCountOfPdfinfo) {
  // The Page size line also starts with Page, and its 200 must not be taken for the count.
  const std::string captured =
      "Producer:        test\nTagged:          no\nPages:           300\nEncrypted:       no\n"
      "Page size:       200 x 150 pts\n";
  EXPECT_EQ(rules::ParsePdfInfoPages(captured), 300);
  // 0 stands for an unknown count, whether the Pages line is absent or holds no number.
  EXPECT_EQ(rules::ParsePdfInfoPages("Syntax Error: Couldn't find trailer dictionary\n"), 0);
  EXPECT_EQ(rules::ParsePdfInfoPages("Pages: many\n"), 0);
}

TEST(PdfPageSizes, TheMediaBoxesOfPdfinfo) {
  using Boxes = std::vector<std::pair<double, double>>;
  const auto sizes = [](const std::string& output) {
    Boxes boxes;
    for (const rules::PageBox& box : rules::ParsePdfInfoBoxes(output)) boxes.emplace_back(box.width, box.height);
    return boxes;
  };
  const std::string head = "Pages:           2\nPage    1 size:  500 x 300 pts\nPage    2 size:  612 x 792 pts\n";
  const std::string first =
      "Page    1 MediaBox:      0.00     0.00  2000.00  1000.00\n"
      "Page    1 CropBox:       0.00     0.00   500.00   300.00\n";
  // A size is the distance between the corners, not the second corner: 622 - 10 = 612 and 812 - 20
  // = 792.
  const std::string second = "Page    2 MediaBox:     10.00    20.00   622.00   812.00\n";
  // The media box, not the crop box the size line gives: the tools render the media box.
  EXPECT_EQ(sizes(head + first + second + "File size:       2497 bytes\n"), (Boxes{{2000, 1000}, {612, 792}}));
  // The boxes are given for all pages or for none. The list is empty when a page has no box, when
  // the boxes are out of order, when the count announces more pages than there are boxes, and when
  // a number has a decimal comma.
  EXPECT_EQ(sizes(head + first), Boxes{});
  EXPECT_EQ(sizes(head + second + first), Boxes{});
  EXPECT_EQ(sizes("Pages:           3\n" + first + second), Boxes{});
  EXPECT_EQ(sizes(head + first + "Page    2 MediaBox:      0,00     0,00   612,00   792,00\n"), Boxes{});
}

TEST(PdfPageSizes, RunsKeepEveryPageWithinTheCapsAndCutWhereTheResolutionChanges) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;
  // At 150 dpi a letter page is 1275 x 1650 pixels, well within the caps below, while the huge one
  // would be 41667 on each side.
  const rules::PageBox letter{612, 792}, huge{20000, 20000};
  struct Case {
    const char* name;
    int method;
    std::string tool;
    std::vector<rules::PageBox> pages;
    int32_t parts;
    Ranges ranges;
    std::vector<bool> scaled;
  };
  // The number of parts is not a limit on the runs. Six pages in 2 parts start as 1 to 3 and 4 to
  // 6, and the huge third page then splits the first range, which makes three runs. The
  // alternating pages would fall into ten runs, so their range stays whole and all of it is scaled
  // down. A range of 0 to 0 is one run over the whole document.
  const Case cases[] = {
      {"letter pages as the tool renders them",
       2,
       "pdftocairo",
       {6, letter},
       3,
       {{1, 2}, {3, 4}, {5, 6}},
       {false, false, false}},
      {"a huge page cut out of its range",
       2,
       "pdftocairo",
       {letter, letter, huge, letter, letter, letter},
       2,
       {{1, 2}, {3, 3}, {4, 6}},
       {false, true, false}},
      {"a range of alternating sizes at its smallest resolution",
       2,
       "pdftocairo",
       {letter, huge, letter, huge, letter, huge, letter, huge, letter, huge},
       1,
       {{1, 10}},
       {true}},
      {"Complex PDFtoHTML: one process zoomed for the huge page",
       1,
       "pdftohtml",
       {letter, huge, letter},
       8,
       {{0, 0}},
       {true}},
      {"pdfimages renders no page", 2, "pdfimages", {letter, huge}, 8, {{0, 0}}, {false}},
      {"unknown pages", 2, "pdftocairo", {}, 8, {{0, 0}}, {false}},
  };
  // The second cap is 2^27 = 134217728 pixels, a square of about 11585 on each side, so a square
  // page meets it long before the side cap.
  const rules::PictureCaps caps{32767, int64_t{1} << 27};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ranges ranges;
    std::vector<bool> scaled;
    for (const rules::PageRun& run : rules::PlanPageRuns(c.method, c.tool, c.pages, c.parts, caps)) {
      ranges.push_back(run.range);
      scaled.push_back(run.scale < 1);
      EXPECT_LE(run.largestPixels, caps.maxPixels);
    }
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(scaled, c.scaled);
  }
  // The largest picture within the caps (to a row or a column): a side, or the pixels in all.
  for (const rules::PageBox& page : {huge, rules::PageBox{40000, 100}}) {
    // FittingScale gives a share of the 150 dpi, and ScaledDpi turns that into the resolution for
    // the tool.
    const double dpi = rules::ScaledDpi(2, "pdftocairo", rules::FittingScale(page, 150, caps));
    const int64_t pixels = rules::PagePixels(page, dpi);
    // A point is 1/72 inch, and a started pixel counts as a whole one. The width is enough here,
    // as neither page is higher than it is wide.
    const int64_t side = static_cast<int64_t>(std::ceil(page.width * dpi / 72));
    // This guards against shrinking more than needed, the two checks below against shrinking too
    // little. For the huge page one row or column is about 11586 pixels, so two of them are
    // allowed as slack. The page of 40000 x 100 has few pixels and is held by the side cap
    // instead.
    EXPECT_TRUE(pixels > caps.maxPixels - 2 * 11586 || side >= caps.maxSide - 1) << pixels << " " << side;
    EXPECT_LE(pixels, caps.maxPixels);
    EXPECT_LE(side, caps.maxSide);
  }
}

TEST(PdfTexts, TheProgressLineAndTheToolsOutput) {
  const std::string label = "Image files found: ";
  // The count is padded to four digits but never cut, and each step adds two dots, so step 3 shows
  // six.
  EXPECT_EQ(rules::ProgressCaption(label, 0, 0), "(Image files found: 0000)");
  EXPECT_EQ(rules::ProgressCaption(label, 12, 3), "(Image files found: 0012) . . . . . .");
  EXPECT_EQ(rules::ProgressCaption(label, 12345, 1), "(Image files found: 12345) . .");

  // Empty output still gives one empty line. A line end at the close adds none, a carriage return
  // is dropped, and an empty line in the middle is kept.
  EXPECT_EQ(rules::OutputLines(""), Strings{""});
  EXPECT_EQ(rules::OutputLines("Usage: x\r\n  -c\n"), (Strings{"Usage: x", "  -c"}));
  EXPECT_EQ(rules::OutputLines("a\n\nb"), (Strings{"a", "", "b"}));
  // A lone E9 byte is not valid UTF-8, so it is read as the Latin-1 character and comes out as é
  // in UTF-8.
  EXPECT_EQ(rules::OutputLines("caf\xE9\n"), Strings{"caf\u00E9"});
}

}  // namespace
