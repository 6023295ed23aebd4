/*
 * Holds the rules for turning a PDF into pictures with outside tools: which tool to use, its
 * arguments, how the pages are split among processes, and how its output and file names are read.
 * A conversion is planned from the text of pdfinfo: ParsePdfInfoBoxes gives the page sizes,
 * PlanPageRuns turns them into runs that keep to the picture caps, and ToolArguments writes the
 * command line of one run. Scales, resolutions and the options' text all go through OptionValue,
 * so the pixels planned match the option passed. Nothing here starts a process or keeps state.
 */
#include "containers/jobs/PdfConversionRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <system_error>

#include "core/ConfigAccess.h"
#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"
#include "platform/programs/Programs.h"

namespace PdfConversionRules {
namespace {

constexpr int32_t kLargestNumber = 32767;

constexpr double kPointsPerInch = 72;
// pdftocairo's (and pdftoppm's) own resolution; the complex pdftohtml's zoom 1 is a point a pixel.
constexpr double kCairoDpi = 150;
// The finest step of a resolution or zoom passed: four decimals, and never 0.
constexpr double kOptionStep = 1e-4;
// pdftohtml takes no zoom below this.
constexpr double kLowestZoom = 0.5;
// Past this many changes of scale, a range is one process at its smallest: pages of alternating
// sizes would otherwise start a process (that reads the whole document again) for each page.
constexpr size_t kMostRunsPerRange = 4;

bool IsDigits(const std::string& text) {
  // Compares with '0' and '9' directly, so neither the locale nor bytes above 127 matter. An empty
  // text is no number.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a text of digits within 16 bits; nothing otherwise.
bool SmallNumber(const std::string& text, int32_t& value) {
  if (!IsDigits(text)) return false;
  // A text of zeros alone has no such position; the minimum then gives its length, which stands
  // for the value 0 below.
  const size_t first = std::min(text.find_first_not_of('0'), text.size());
  // Leading zeros do not count, so "0000000012" is 12. Five digits at most also keep std::stoi
  // within its range, and "99999" is then turned away by the last comparison.
  if (text.size() - first > 5) return false;
  value = first == text.size() ? 0 : std::stoi(text.substr(first));
  return value <= kLargestNumber;
}

// A numbered name split at its last "-", last "_" and last ".".
struct NumberedName {
  std::string prefix, page, image, rest;  // rest: from the last "." on
};

bool SplitNumberedName(const std::string& name, NumberedName& parts) {
  const size_t dot = name.rfind('.'), under = name.rfind('_'), dash = name.rfind('-');
  if (dot == std::string::npos || under == std::string::npos || dash == std::string::npos) return false;
  // Each number needs at least one character and the marks must come in the order "-", "_", ".".
  // In "my-book-003_1.jpg" the prefix is "my-book", the page "003" and the image "1".
  if (!(dot > under + 1 && dot > dash + 1 && under > dash + 1)) return false;
  parts = {name.substr(0, dash), name.substr(dash + 1, under - dash - 1), name.substr(under + 1, dot - under - 1),
           name.substr(dot)};
  return true;
}

// Only the length of the format matters: "7" with "000" becomes "007". Longer numbers are never
// cut, and text that is no number comes back as it is.
std::string PadDigits(const std::string& text, const std::string& format) {
  if (!IsDigits(text) || text.size() >= format.size()) return text;
  return std::string(format.size() - text.size(), '0') + text;
}

// An executable file; a folder of the tool's name never runs.
std::string FirstExecutable(const std::string& programFolder, std::initializer_list<const char*> candidates) {
  if (programFolder.empty()) return "";
  // The first hit wins, so the order of the list is the order of preference.
  for (const char* candidate : candidates) {
    const std::string path = modManageFiles::AddBackslash(programFolder) + candidate;
    if (platform::IsExecutableFile(path)) return path;
  }
  return "";
}

bool IsPdfImages(const std::string& toolPath) {
  // pdfimages may be set in pdftocairo's place. It takes the embedded pictures out as they are, so
  // it has no resolution and other options.
  return modManageFiles::GetFileName(toolPath).starts_with("pdfimages");
}

// The value of the option that sets the tool's resolution (pdftocairo's dots per inch, pdftohtml's
// zoom) for `scale`, rounded down to the step the option is written with.
double OptionValue(int method, const std::string& toolPath, double scale) {
  const bool zoom = method == kComplexPdfToHtml;
  const double own = zoom ? 1.0 : RenderDpi(method, toolPath);
  if (scale >= 1) return own;
  // Rounding down keeps a page within its caps: at scale 0.3333333 pdftocairo gets 49.9999 and not
  // 50. The lower bound can go the other way, as a zoom of 0.3 is raised to 0.5, so a run's pixels
  // are reckoned from this result and not from the scale.
  return std::max(zoom ? kLowestZoom : kOptionStep, std::floor(own * scale / kOptionStep) * kOptionStep);
}

std::string OptionText(double value) {
  char text[32];
  // std::to_chars writes a "." in any locale, which the tools expect. The four decimals match
  // kOptionStep, so nothing is rounded up here.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4).ptr;
  return std::string(text, end);
}

// "Page    7 MediaBox:      0.00     0.00   612.00   792.00": the page and the box's size.
bool ParseMediaBoxLine(const std::string& line, int64_t& page, PageBox& box) {
  std::istringstream words(line);
  std::string first, label;
  if (!(words >> first >> page >> label) || first != "Page" || label != "MediaBox:") return false;
  double corners[4];
  for (double& corner : corners) {
    std::string word;
    if (!(words >> word)) return false;
    // The whole word has to be a number: "612.00x" spoils the line rather than passing as 612.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), corner);
    if (error != std::errc() || end != word.data() + word.size()) return false;
  }
  // A box may name its corners in either order, hence the absolute differences.
  box = {std::fabs(corners[2] - corners[0]), std::fabs(corners[3] - corners[1])};
  return true;
}

// One run over pages `first` to `last` at `scale`.
PageRun RunOver(int method, const std::string& toolPath, const std::vector<PageBox>& pages, int32_t first, int32_t last,
                double scale) {
  PageRun run{{first, last}, scale, 0};
  const double dpi = ScaledDpi(method, toolPath, scale);
  // Pages count from 1, the list from 0.
  for (int32_t page = first; page <= last; ++page)
    run.largestPixels = std::max(run.largestPixels, PagePixels(pages[static_cast<size_t>(page - 1)], dpi));
  return run;
}

// The runs of one page range: cut where the resolution passed changes, unless it changes often.
void AddRangeRuns(int method, const std::string& toolPath, const std::vector<PageBox>& pages,
                  const std::vector<double>& scales, std::pair<int32_t, int32_t> range, std::vector<PageRun>& runs) {
  const auto scaleOf = [&scales](int32_t page) { return scales[static_cast<size_t>(page - 1)]; };
  const auto dpiOf = [&](int32_t page) { return ScaledDpi(method, toolPath, scaleOf(page)); };
  std::vector<std::pair<int32_t, int32_t>> pieces;
  for (int32_t page = range.first; page <= range.second; ++page) {
    // Compares the values the tool would get, not the raw scales, so that scales which round to
    // the same option share a run. The test for an empty list must come first: it keeps page 1
    // from looking up a page 0.
    if (pieces.empty() || dpiOf(page) != dpiOf(page - 1))
      pieces.emplace_back(page, page);
    else
      pieces.back().second = page;
  }
  // Five pages of alternating sizes make five pieces and so become one run. Its scale has to be
  // the smallest, for the largest page must fit as well.
  if (pieces.size() > kMostRunsPerRange) {
    double smallest = 1;
    for (int32_t page = range.first; page <= range.second; ++page) smallest = std::min(smallest, scaleOf(page));
    runs.push_back(RunOver(method, toolPath, pages, range.first, range.second, smallest));
    return;
  }
  // Within a piece the first page's scale yields the same option value as the others'.
  for (const auto& [first, last] : pieces)
    runs.push_back(RunOver(method, toolPath, pages, first, last, scaleOf(first)));
}

}  // namespace

void ParsePageNumbers(const std::string& fileName, int32_t& page, int32_t& image) {
  page = image = 0;
  NumberedName parts;
  int32_t p = 0, i = 0;
  // The numbers go into locals first, since SmallNumber may set its result and still refuse it.
  // The caller gets both numbers or two zeros: "page-012_003.jpg" gives 12 and 3, "page-012.jpg"
  // gives 0 and 0.
  if (!SplitNumberedName(fileName, parts) || !SmallNumber(parts.page, p) || !SmallNumber(parts.image, i)) return;
  page = p;
  image = i;
}

// With "000" and "00", "page-7_1.jpg" becomes "page-007_01.jpg", so that sorting by name gives the
// order of the pages. A name of another form is returned unchanged.
std::string PadPageNumbers(const std::string& fileName, const std::string& pageFormat, const std::string& imageFormat) {
  NumberedName parts;
  if (!SplitNumberedName(fileName, parts)) return fileName;
  return parts.prefix + "-" + PadDigits(parts.page, pageFormat) + "_" + PadDigits(parts.image, imageFormat) +
         parts.rest;
}

// As many zeros as the largest number has digits, four at most: 250 gives "000". Numbers of five
// digits simply come out longer, as padding never cuts.
std::string NumberFormatFor(int32_t largest) {
  if (largest < 10) return "0";
  if (largest < 100) return "00";
  if (largest < 1000) return "000";
  return "0000";
}

std::string FormatNumber(int32_t value, const std::string& format) {
  if (value < 0) return std::to_string(value);
  return PadDigits(std::to_string(value), format);
}

int SettleMethod(int selected, const std::array<std::string, kMethodCount>& pathBoxes) {
  // A choice outside the table is handed back before it can index anything; a method that has a
  // path stays.
  if (selected < 0 || selected >= kMethodCount || !pathBoxes[static_cast<size_t>(selected)].empty()) return selected;
  // The alternatives of each method, in the order they are tried.
  static constexpr std::array<std::array<int, 2>, kMethodCount> kAlternatives = {{{2, 1}, {2, 0}, {1, 0}}};
  // With method 0 chosen and its box empty, 2 is tried and then 1. If no box is filled, the choice
  // stands.
  for (int other : kAlternatives[static_cast<size_t>(selected)]) {
    if (!pathBoxes[static_cast<size_t>(other)].empty()) return other;
  }
  return selected;
}

std::string MethodSetting(int selected) {
  if (selected == kPdfToHtml) return "0";
  if (selected == kComplexPdfToHtml) return "1";
  return "2";
}

int MethodOfSetting(const std::string& setting) {
  // Any setting that names neither of these two, an empty or unknown one included, means
  // pdftocairo.
  for (const int method : {kPdfToHtml, kComplexPdfToHtml})
    if (cfg::IsChoice(setting, method)) return method;
  return kPdfToCairo;
}

std::string MethodName(int method) {
  if (method == kPdfToHtml) return "PDFtoHTML";
  if (method == kComplexPdfToHtml) return "Complex PDFtoHTML";
  return "PDFToCairo";
}

// Looks for each tool in turn: the configured path if it exists, then the program's folder, then
// the search path. Paths found this way are marked in save, while a configured path that leads
// nowhere is returned unchanged if nothing better turns up.
ToolSearch FindPdfTools(const std::array<std::string, kMethodCount>& configured, const std::string& programFolder,
                        const std::function<std::string(const std::string&)>& findInPath) {
  struct Candidates {
    std::initializer_list<const char*> inProgramFolder;
    const char* onPath;
  };
  // Debian's one pdftohtml takes the complex options too.
  const std::array<Candidates, kMethodCount> candidates = {{
      {{"pdftohtml", "PDFtoHTML_Std/pdftohtml"}, "pdftohtml"},
      {{"PDFtoHTML_Complex/pdftohtml"}, "pdftohtml"},
      {{"pdftocairo", "PDFtoCairo/pdftocairo"}, "pdftocairo"},
  }};
  ToolSearch search;
  search.paths = configured;
  std::array<bool, kMethodCount> exists{};
  for (size_t m = 0; m < kMethodCount; ++m) {
    exists[m] = modManageFiles::PathExists(configured[m]);
    if (exists[m]) continue;
    std::string found = FirstExecutable(programFolder, candidates[m].inProgramFolder);
    if (found.empty() && findInPath) {
      found = findInPath(candidates[m].onPath);
      // An answer from the search path is taken only if it can be run; an empty findInPath skips
      // this step altogether.
      if (!platform::IsExecutableFile(found)) found.clear();
    }
    if (found.empty()) continue;
    search.paths[m] = found;
    search.save[m] = exists[m] = true;
  }
  // Without pdftocairo, a pdftohtml found for one of its two methods serves the other as well.
  // Such a borrowed path is not marked in save, so it holds for this search only.
  if (!exists[kPdfToCairo]) {
    if (exists[kComplexPdfToHtml] && !exists[kPdfToHtml]) {
      search.paths[kPdfToHtml] = search.paths[kComplexPdfToHtml];
      exists[kPdfToHtml] = true;
    } else if (exists[kPdfToHtml] && !exists[kComplexPdfToHtml]) {
      search.paths[kComplexPdfToHtml] = search.paths[kPdfToHtml];
      exists[kComplexPdfToHtml] = true;
    }
  }
  search.anyFound = std::find(exists.begin(), exists.end(), true) != exists.end();
  return search;
}

std::string ProgramFolderCairo(const std::string& programFolder) {
  return FirstExecutable(programFolder, {"PDFtoCairo/pdftocairo"});
}

// ToolArguments splits this text at its blanks, so no single option may contain one. The zoom of 1
// is the value it replaces for a smaller scale.
std::string OptionsText(int method, const std::string& toolPath) {
  if (method == kComplexPdfToHtml) return " -c -fmt jpg -zoom 1 ";
  if (method == kPdfToHtml) return " -noframes ";
  return IsPdfImages(toolPath) ? " -j " : " -jpeg ";
}

bool RunsByPageRanges(int method, const std::string& toolPath) {
  // The other tools are run once over the whole document.
  return method == kPdfToCairo && !IsPdfImages(toolPath);
}

std::vector<std::pair<int32_t, int32_t>> PageRanges(int32_t pages, int32_t parts) {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  if (pages < 1) return ranges;
  // No range may be empty, so there are never more parts than pages, and 0 or fewer parts count as
  // one.
  parts = std::clamp(parts, 1, pages);
  int32_t first = 1;
  for (int32_t k = 0; k < parts; ++k) {
    // The first `pages % parts` ranges take one page more.
    const int32_t size = pages / parts + (k < pages % parts ? 1 : 0);
    ranges.emplace_back(first, first + size - 1);
    first += size;
  }
  return ranges;
}

double RenderDpi(int method, const std::string& toolPath) {
  if (method == kComplexPdfToHtml) return kPointsPerInch;
  // 0 means that the tool has no resolution to set; PlanPageRuns and ToolArguments test for it
  // before they scale.
  return method == kPdfToCairo && !IsPdfImages(toolPath) ? kCairoDpi : 0;
}

std::vector<PageBox> ParsePdfInfoBoxes(const std::string& output) {
  std::vector<PageBox> boxes;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    int64_t page = 0;
    PageBox box;
    if (!ParseMediaBoxLine(line, page, box)) continue;
    // The list is indexed by page number, so a gap or a repeated page makes all of it useless.
    // With an empty list PlanPageRuns plans without sizes.
    if (page != static_cast<int64_t>(boxes.size()) + 1) return {};
    boxes.push_back(box);
  }
  const int32_t count = ParsePdfInfoPages(output);
  // Output that breaks off early would otherwise pass for a shorter document.
  if (count < 1 || boxes.size() != static_cast<size_t>(count)) return {};
  return boxes;
}

int64_t PagePixels(const PageBox& page, double dpi) {
  // As the tools compute it (so does FittingScale).
  const double pixels =
      std::ceil(page.width * (dpi / kPointsPerInch)) * std::ceil(page.height * (dpi / kPointsPerInch));
  constexpr auto kMost = static_cast<double>(std::numeric_limits<int64_t>::max());
  // Tested before the conversion, because a double beyond the range of int64_t must not be cast. A
  // value that is not a number fails the comparison too and counts as the largest.
  return pixels < kMost ? static_cast<int64_t>(pixels) : std::numeric_limits<int64_t>::max();
}

double ScaledDpi(int method, const std::string& toolPath, double scale) {
  const double value = OptionValue(method, toolPath, scale);
  // Zoom 1 is 72 dpi, so a zoom of 0.5 is 36.
  return method == kComplexPdfToHtml ? value * kPointsPerInch : value;
}

double FittingScale(const PageBox& page, double dpi, const PictureCaps& caps) {
  const double width = page.width * (dpi / kPointsPerInch), height = page.height * (dpi / kPointsPerInch);
  const auto side = static_cast<double>(caps.maxSide), pixels = static_cast<double>(caps.maxPixels);
  // Written as a negation so that sides that are not numbers are caught along with zero; such a
  // page is left unscaled.
  if (!(width > 0 && height > 0)) return 1;
  // A page that fits exactly must stay at 1; the formulas below allow for rounding and would
  // shrink it a little.
  if (std::ceil(width) <= side && std::ceil(height) <= side && std::ceil(width) * std::ceil(height) <= pixels) return 1;
  // At scale k the sides round up to at most k*width + 1 and k*height + 1; the product stays
  // within the pixels below the root of area*k^2 + sum*k + 1 - pixels (written to lose no digits).
  const double area = width * height, sum = width + height;
  // There is no scale to work out here. OptionValue turns the 0 into the smallest value the tool
  // takes.
  if (!std::isfinite(area) || side < 1 || pixels < 1) return 0;
  // From k * longer side + 1 <= side: a side of 2000 with a cap of 1001 gives 0.5.
  const double bySide = (side - 1) / std::max(width, height);
  // A page of 100 by 100 with a cap of 2601 pixels gives 5200 / (200 + 10200) = 0.5, and 10000 *
  // 0.25 + 200 * 0.5 + 1 is just 2601.
  const double byPixels = 2 * (pixels - 1) / (sum + std::sqrt(sum * sum + 4 * area * (pixels - 1)));
  return std::clamp(std::min(bySide, byPixels), 0.0, 1.0);
}

std::vector<PageRun> PlanPageRuns(int method, const std::string& toolPath, const std::vector<PageBox>& pages,
                                  int32_t parts, const PictureCaps& caps) {
  const double dpi = RenderDpi(method, toolPath);
  // With no resolution to lower, or no page sizes to judge by, the plan is a single default run.
  if (dpi <= 0 || pages.empty()) return {PageRun{}};
  std::vector<double> scales;
  for (const PageBox& page : pages) scales.push_back(FittingScale(page, dpi, caps));
  const auto count = static_cast<int32_t>(pages.size());
  if (!RunsByPageRanges(method, toolPath)) {
    // One process has one zoom for all pages, so the page that needs the smallest scale decides.
    PageRun whole = RunOver(method, toolPath, pages, 1, count, *std::min_element(scales.begin(), scales.end()));
    // Set only after RunOver has used the real range for its pixels. A first page of 0 makes
    // ToolArguments leave out "-f" and "-l".
    whole.range = {0, 0};
    return {whole};
  }
  std::vector<PageRun> runs;
  // A range yields between one and kMostRunsPerRange runs, so the plan can be longer than `parts`.
  for (const auto& range : PageRanges(count, parts)) AddRangeRuns(method, toolPath, pages, scales, range, runs);
  return runs;
}

// For pdftocairo over pages 3 to 5 at a third of its resolution the list reads -jpeg, -r, the
// value, -f, 3, -l, 5, the document and the output root. Each item is an argument of its own, so
// blanks in a path need no quotes.
std::vector<std::string> ToolArguments(int method, const std::string& toolPath, const std::string& pdfPath,
                                       const std::string& outputRoot, const PageRun& run) {
  std::vector<std::string> arguments;
  std::istringstream options(OptionsText(method, toolPath));
  for (std::string option; options >> option;) arguments.push_back(option);
  if (run.scale < 1 && RenderDpi(method, toolPath) > 0) {
    const std::string value = OptionText(OptionValue(method, toolPath, run.scale));
    const auto zoom = std::find(arguments.begin(), arguments.end(), "-zoom");
    // pdftohtml's zoom is overwritten in place, so the option is not given twice; a tool without
    // one gets "-r".
    if (zoom != arguments.end() && zoom + 1 != arguments.end())
      zoom[1] = value;
    else
      arguments.insert(arguments.end(), {"-r", value});
  }
  if (run.range.first > 0) {
    arguments.insert(arguments.end(), {"-f", std::to_string(run.range.first), "-l", std::to_string(run.range.second)});
  }
  // An absolute path starts with "/", so a file name that begins with "-" is not taken for an
  // option. The two paths come last, the document before the output root.
  arguments.push_back(AbsolutePath(pdfPath));
  arguments.push_back(AbsolutePath(outputRoot));
  return arguments;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // The overload with an error code does not throw for a failed lookup; the path is then used as
  // given.
  return error ? path : absolute.string();
}

int32_t ParsePdfInfoPages(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Pages:")) continue;
    std::istringstream value(line.substr(6));
    int64_t pages = 0;
    // "Pages:          12" gives 12. A line whose number is missing, not positive or too large is
    // passed over, and 0 is the answer when no line will do.
    if (value >> pages && pages > 0 && pages <= INT32_MAX) return static_cast<int32_t>(pages);
  }
  return 0;
}

std::string ProgressCaption(const std::string& label, int32_t count, int dots) {
  // Label "Page ", count 7 and two dots give "(Page 0007) . . . .": each dot counted adds a pair.
  std::string caption = "(" + label + FormatNumber(count, "0000") + ")";
  for (int i = 0; i < dots; ++i) caption += " . .";
  return caption;
}

std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "<=" lets an empty output through once, so it gives one empty line and not an empty list.
  while (start <= output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    // Takes off the first half of a CR LF line end: "a\r\nb\n" gives "a" and "b".
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(platform::DecodeText(line));
    start = end + 1;
  }
  // The line end that closes the output opens no line of its own.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace PdfConversionRules
