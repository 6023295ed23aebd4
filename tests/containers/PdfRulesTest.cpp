// The plain rules of the PDF conversion: numbered names, the method check, where the tools are
// found, the tools' arguments and the progress text.
#include "containers/jobs/PdfConversionRules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace {

namespace rules = PdfConversionRules;
using Paths = std::array<std::string, rules::kMethodCount>;
using Strings = std::vector<std::string>;

TEST(PdfNumberedNames, ParseAndPad) {
  struct Case {
    const char* name;
    std::string file;
    int32_t page, image;
    std::string pageFormat, imageFormat, padded;
  };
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
    int32_t page = -1, image = -1;
    rules::ParsePageNumbers(c.file, page, image);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(image, c.image);
    EXPECT_EQ(rules::PadPageNumbers(c.file, c.pageFormat, c.imageFormat), c.padded);
  }
}

TEST(PdfNumberedNames, TheFormatHoldsTheLargestNumber) {
  const std::pair<int32_t, std::string> cases[] = {{0, "0"},     {9, "0"},     {10, "00"},     {99, "00"},
                                                   {100, "000"}, {999, "000"}, {1000, "0000"}, {32767, "0000"}};
  for (const auto& [largest, format] : cases) {
    SCOPED_TRACE(largest);
    EXPECT_EQ(rules::NumberFormatFor(largest), format);
    EXPECT_EQ(rules::FormatNumber(largest, format).size(),
              std::max<size_t>(format.size(), std::to_string(largest).size()));
  }
}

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
  EXPECT_EQ(rules::MethodOfSetting("7"), rules::kPdfToCairo);
}

// A fake program folder and a fake PATH folder, holding executable tools where a case puts them.
class PdfToolSearch : public testing::Test {
 protected:
  std::string program = pmtest::FreshFolder("program"), path = pmtest::FreshFolder("path");

  std::string Tool(const std::string& folder, const std::string& name, bool executable = true) {
    const std::string file = folder + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    pmtest::WriteFile(file, "#!/bin/sh\n");
    chmod(file.c_str(), executable ? 0755 : 0644);
    return file;
  }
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
  EXPECT_EQ(found.paths, (Paths{html, html, cairo}));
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
  EXPECT_EQ(found.save, (std::array<bool, 3>{false, true, false}));

  // Beside PDFToCairo nothing stands in.
  Tool(path, "pdftocairo");
  EXPECT_EQ(Search({"", "", ""}).paths[rules::kPdfToHtml], "");
}

TEST_F(PdfToolSearch, AFolderOrAFileThatCannotRunIsNoTool) {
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
    std::pair<int32_t, int32_t> range;
    Strings arguments;
    bool byRanges;
  };
  const std::string pdf = "/books/a b.pdf", root = "/tmp/PMTEMPPDF7/a b";
  const Case cases[] = {
      {"PDFtoHTML", 0, "/usr/bin/pdftohtml", {}, {"-noframes", pdf, root}, false},
      {"Complex PDFtoHTML", 1, "/usr/bin/pdftohtml", {}, {"-c", "-fmt", "jpg", "-zoom", "1", pdf, root}, false},
      {"PDFToCairo", 2, "/usr/bin/pdftocairo", {}, {"-jpeg", pdf, root}, true},
      {"PDFToCairo over pages 4 to 6",
       2,
       "/usr/bin/pdftocairo",
       {4, 6},
       {"-jpeg", "-f", "4", "-l", "6", pdf, root},
       true},
      {"pdfimages in PDFToCairo's place", 2, "/opt/poppler/pdfimages", {}, {"-j", pdf, root}, false},
      {"a folder named pdfimages", 2, "/opt/pdfimages/pdftocairo", {}, {"-jpeg", pdf, root}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::ToolArguments(c.method, c.tool, pdf, root, c.range), c.arguments);
    EXPECT_EQ(rules::RunsByPageRanges(c.method, c.tool), c.byRanges);
  }
  // A relative path never starts an argument with "-".
  const Strings relative = rules::ToolArguments(0, "pdftohtml", "-x.pdf", "-x");
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(relative, (Strings{"-noframes", here + "/-x.pdf", here + "/-x"}));
}

TEST(PdfToolArguments, PageRangesCoverEveryPageOnce) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(rules::PageRanges(300, 8),
            (Ranges{{1, 38}, {39, 76}, {77, 114}, {115, 152}, {153, 189}, {190, 226}, {227, 263}, {264, 300}}));
  EXPECT_EQ(rules::PageRanges(3, 8), (Ranges{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(rules::PageRanges(5, 1), (Ranges{{1, 5}}));
  EXPECT_EQ(rules::PageRanges(0, 8), Ranges{});
}

TEST(PdfToolArguments, ThePageCountOfPdfinfo) {
  const std::string captured =
      "Producer:        test\nTagged:          no\nPages:           300\nEncrypted:       no\n"
      "Page size:       200 x 150 pts\n";
  EXPECT_EQ(rules::ParsePdfInfoPages(captured), 300);
  EXPECT_EQ(rules::ParsePdfInfoPages("Syntax Error: Couldn't find trailer dictionary\n"), 0);
  EXPECT_EQ(rules::ParsePdfInfoPages("Pages: many\n"), 0);
}

TEST(PdfTexts, TheProgressLineAndTheToolsOutput) {
  const std::string label = "Image files found: ";
  EXPECT_EQ(rules::ProgressCaption(label, 0, 0), "(Image files found: 0000)");
  EXPECT_EQ(rules::ProgressCaption(label, 12, 3), "(Image files found: 0012) . . . . . .");
  EXPECT_EQ(rules::ProgressCaption(label, 12345, 1), "(Image files found: 12345) . .");

  EXPECT_EQ(rules::OutputLines(""), Strings{""});
  EXPECT_EQ(rules::OutputLines("Usage: x\r\n  -c\n"), (Strings{"Usage: x", "  -c"}));
  EXPECT_EQ(rules::OutputLines("a\n\nb"), (Strings{"a", "", "b"}));
  EXPECT_EQ(rules::OutputLines("caf\xE9\n"), Strings{"caf\u00E9"});
}

}  // namespace
