#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The plain rules of turning a PDF into page images with the poppler tools: which tool each
// method runs and with what arguments, where the tools are found, the numbered names the tools
// write and how they are padded, and the texts of the progress line. No window, no process.
namespace PdfConversionRules {

// The methods, by the index of their option and browse buttons.
enum PdfMethod : int { kPdfToHtml = 0, kComplexPdfToHtml = 1, kPdfToCairo = 2 };
inline constexpr int kMethodCount = 3;
// The configuration entry of each method's tool.
inline constexpr std::array<int, kMethodCount> kToolSlots = {43, 220, 315};

// What the progress, the renumbering and the page count look for, and what pdftohtml leaves.
inline constexpr const char* kImagePatterns = "*.png;*.tif;*.jpg;*.gif;*.bmp;*.jpeg;*.jpe;*.webp;*.jfif";
inline constexpr const char* kHtmlPatterns = "*.htm;*.html";

// --- Numbered names: prefix "-" page "_" image "." extension ---

// The page and image numbers of a numbered name; both 0 for any other name, or when either is
// not a whole number of at most 32767.
void ParsePageNumbers(const std::string& fileName, int32_t& page, int32_t& image);
// A numbered name with its page and image numbers padded with zeros to the widths of their
// formats ("000": three digits); a number already as long stays whole, and any other name comes
// back unchanged.
std::string PadPageNumbers(const std::string& fileName, const std::string& pageFormat, const std::string& imageFormat);
// "0", "00", "000" or "0000": enough digits for numbers up to `largest` (below 10, 100, 1000).
std::string NumberFormatFor(int32_t largest);
// The number with at least as many digits as the format has zeros.
std::string FormatNumber(int32_t value, const std::string& format);

// --- Methods and tools ---

// The method left selected by the check before a run: the selected one when its path box is
// filled, else the first filled of its alternatives (0: 2 then 1; 1: 2 then 0; 2: 1 then 0),
// else the selected one still.
int SettleMethod(int selected, const std::array<std::string, kMethodCount>& pathBoxes);
// Entry 219 for a selection: "0", "1", or "2" for anything else.
std::string MethodSetting(int selected);
// The method entry 219 names; any other text stands for PDFToCairo.
int MethodOfSetting(const std::string& setting);
// The method's caption: "PDFtoHTML", "Complex PDFtoHTML", "PDFToCairo".
std::string MethodName(int method);

// The tool paths of the three methods after the search, and which of them the search found and
// are to be saved; the others changed, if at all, for this run only.
struct ToolSearch {
  std::array<std::string, kMethodCount> paths;
  std::array<bool, kMethodCount> save{};
  bool anyFound = false;
};
// A configured path stays while it exists. An empty or missing one is looked for among the
// program folder's candidates, then on the PATH (`findInPath`: a name to a path, "" when absent);
// only an executable file counts. Then, unless PDFToCairo is there, either pdftohtml path stands
// in for a missing other.
ToolSearch FindPdfTools(const std::array<std::string, kMethodCount>& configured, const std::string& programFolder,
                        const std::function<std::string(const std::string&)>& findInPath);
// The PDFToCairo tool of the program folder's own "PDFtoCairo" folder, "" when it is not there.
std::string ProgramFolderCairo(const std::string& programFolder);

// The options the method passes, with the blanks around them: pdfimages takes "-j" for "-jpeg".
std::string OptionsText(int method, const std::string& toolPath);
// The resolution (dots per inch) at which the method's tool renders whole pages by default:
// pdftocairo's, and the complex pdftohtml's at its zoom of 1; 0 for the tools that take out the
// pictures inside as they are.
double RenderDpi(int method, const std::string& toolPath);
// Whether the method's tool renders pages one by one, so that consecutive page ranges can run as
// processes of their own and still write the names a single run writes.
bool RunsByPageRanges(int method, const std::string& toolPath);
// First and last page of `parts` consecutive ranges over `pages` pages (fewer when there are
// fewer pages); none when the count is unknown (below 1).
std::vector<std::pair<int32_t, int32_t>> PageRanges(int32_t pages, int32_t parts);

// --- Page sizes ---

// A page's media box in points: what the tools render.
struct PageBox {
  double width = 0, height = 0;
};
// The largest picture the viewer's decoders take whole.
struct PictureCaps {
  int maxSide = 0;
  int64_t maxPixels = 0;
};
// One process of a conversion: its pages ({0, 0}: the whole document), its rendering as a share
// of the tool's own resolution (1: the tool's own, no option passed), and the pixels of the
// largest picture it renders (0: not known).
struct PageRun {
  std::pair<int32_t, int32_t> range{0, 0};
  double scale = 1;
  int64_t largestPixels = 0;
};

// The media boxes `pdfinfo -box` lists, in page order; none unless it lists one for each of the
// pages it counts.
std::vector<PageBox> ParsePdfInfoBoxes(const std::string& output);
// The pixels of the page's picture at `dpi`, each side rounded up as the tools round it.
int64_t PagePixels(const PageBox& page, double dpi);
// The resolution the method's tool renders at for `scale`, as the option passes it (rounded down).
double ScaledDpi(int method, const std::string& toolPath, double scale);
// The largest share of `dpi`, at most 1, at which the page's picture keeps within the caps.
double FittingScale(const PageBox& page, double dpi, const PictureCaps& caps);
// The processes that convert the document, every page within the caps and no page smaller than
// the caps make it. A tool that renders by page ranges gets `parts` of them, each cut where the
// scale changes (a range of many changes takes its smallest scale whole); the complex pdftohtml
// renders every page at the smallest scale in one process (and zooms no lower than a half, so a
// page of more than twice the caps in points stays larger). Unknown pages, and the tools that do
// not render pages, make one process over the whole document at the tool's own resolution.
std::vector<PageRun> PlanPageRuns(int method, const std::string& toolPath, const std::vector<PageBox>& pages,
                                  int32_t parts, const PictureCaps& caps);

// The tool's arguments: the options text split at its blanks (the resolution or zoom of a run's
// scale in place of the tool's own), the run's page range when given, the PDF and the output
// root, both made absolute so that neither can be read as an option.
std::vector<std::string> ToolArguments(int method, const std::string& toolPath, const std::string& pdfPath,
                                       const std::string& outputRoot, const PageRun& run = {});
// The path made absolute against the current folder (unchanged when that fails).
std::string AbsolutePath(const std::string& path);
// The page count pdfinfo reports ("Pages:"), 0 when it reports none.
int32_t ParsePdfInfoPages(const std::string& output);

// --- Texts ---

// "(" label count-as-"0000" ")" followed by `dots` times " . .".
std::string ProgressCaption(const std::string& label, int32_t count, int dots);
// The lines of a tool's output as the output box shows them: split at line ends, each line read
// as UTF-8 or else Windows-1252; nothing at all is one empty line.
std::vector<std::string> OutputLines(const std::string& output);

}  // namespace PdfConversionRules
