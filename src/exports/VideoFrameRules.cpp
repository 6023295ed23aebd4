#include "exports/VideoFrameRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/TextEncoding.h"
#include "platform/programs/ProgramLimits.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/KeyCodes.h"

namespace exports {

namespace {

constexpr const char* kDurationMark = "Duration: ";

// Two digits at `at`, or -1.
int TwoDigits(const std::string& text, size_t at) {
  if (at + 2 > text.size()) return -1;
  if (!std::isdigit(static_cast<unsigned char>(text[at])) || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
    return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// v cut down to the grid g; the small lift keeps a value on the grid despite binary fractions.
double OnGrid(double v, double g) {
  const double k = 1 / g;
  return std::floor(v * k + 0.0001) / k;
}

// A "WIDTHxHEIGHT" word at `at` of a stream line: decimal sides without a leading zero (a codec's
// tag, "0x47504A4D", is none), the word ending at a blank, a comma or the line's end.
bool SizeWord(const std::string& line, size_t at, ProbedFrameSize& size) {
  const auto digits = [&](size_t from) {
    size_t end = from;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    return end;
  };
  const size_t x = digits(at);
  if (x == at || x - at > 9 || line[at] == '0' || x >= line.size() || line[x] != 'x') return false;
  const size_t end = digits(x + 1);
  if (end == x + 1 || end - x - 1 > 9 || line[x + 1] == '0') return false;
  if (end < line.size() && line[end] != ' ' && line[end] != ',') return false;
  size = {std::stoi(line.substr(at, x - at)), std::stoi(line.substr(x + 1, end - x - 1))};
  return true;
}

// ffmpeg reads the output name as a format: a "%" of the folder must stay a "%".
std::string FramePattern(const std::string& folder) {
  std::string pattern;
  for (const char c : modManageFiles::AddBackslash(folder)) pattern += c == '%' ? std::string("%%") : std::string(1, c);
  return pattern + "%05d.png";
}

}  // namespace

ProbedFrameSize ParseProbedFrameSize(const std::string& output) {
  ProbedFrameSize largest;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t video = line.find(": Video: ");
    if (line.find("Stream #") == std::string::npos || video == std::string::npos) continue;
    for (size_t at = video + 9; at < line.size(); ++at) {
      ProbedFrameSize size;
      if ((line[at - 1] != ' ' && line[at - 1] != ',') || !SizeWord(line, at, size)) continue;
      largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
      break;
    }
  }
  return largest;
}

std::string FrameScaleFilter(int maxSide, int64_t maxPixels) {
  const std::string side = std::to_string(maxSide), pixels = std::to_string(maxPixels);
  // "\," keeps a comma inside the filter. Cut to millionths, the factor stays below the exact one
  // by far more than the rounding of doubles, so the limits hold; 1 stays 1. eval=frame: the
  // factor is worked out again when a frame of another size comes, whether or not ffmpeg builds
  // its filters anew for it.
  const std::string factor =
      "floor(1e6*min(1\\,min(" + side + "/iw\\,min(" + side + "/ih\\,sqrt(" + pixels + "/iw/ih)))))/1e6";
  return "scale=w=max(1\\,trunc(iw*" + factor + ")):h=max(1\\,trunc(ih*" + factor + ")):eval=frame";
}

int DecodeThreads(ProbedFrameSize size) {
  if (size.width <= 0 || size.height <= 0) return 1;
  const bool large =
      static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) * 4 > platform::kFfmpegThreadBytes;
  return large ? 1 : kMostDecodeThreads;
}

FfmpegCommand FrameExtractionCommand(const std::string& ffmpeg, const std::string& video, const std::string& rate,
                                     const std::string& folder, ProbedFrameSize size) {
  std::string filter = "fps=" + rate;
  std::replace(filter.begin(), filter.end(), ',', '.');
  filter += "," + FrameScaleFilter(tk::kMaxSurfaceSide, tk::kMaxSurfacePixels);
  FfmpegCommand command;
  command.AddPath(ffmpeg);
  // Before the input: the decoder's threads, not the PNG encoder's.
  command.Add(" -threads " + std::to_string(DecodeThreads(size)));
  // The fps filter takes frame k at k / rate seconds; "-r" as an output option would repeat the
  // first frames to fill its clock. The filter between quotes in the text form: a shell keeps its
  // "\," there.
  command.Add(" -i ").AddPath(video).Add(" -vf ").AddPath(filter).Add(" ");
  command.AddPath(FramePattern(folder));
  return command;
}

ProbedDuration ParseProbedDuration(const std::string& output) {
  const size_t p = output.find(kDurationMark);
  if (p == std::string::npos) return {};
  const size_t q = output.find(':', p + 10);
  if (q == std::string::npos || q < p + 10 + 2) return {};
  const size_t r = output.find(':', q + 1);
  if (r == std::string::npos || r != q + 3) return {};
  const int hh = TwoDigits(output, q - 2), mm = TwoDigits(output, q + 1), ss = TwoDigits(output, r + 1);
  if (hh < 0 || mm < 0 || ss < 0) return {};
  const int hundredths = r + 3 < output.size() && output[r + 3] == '.' ? std::max(TwoDigits(output, r + 4), 0) : 0;
  return {hh * 3600.0 + mm * 60.0 + ss + hundredths / 100.0, output.substr(q - 2, 8)};
}

double EstimatedFrames(double fps, double seconds) {
  return fps > 0 && seconds > 0 ? fps * seconds : 0;
}

int EstimatedFrameCount(double estimate) {
  return static_cast<int>(std::round(estimate));
}

std::string EstimateCaption(int n, const std::string& imagesWord, const std::string& durationWord,
                            const std::string& durationText) {
  if (n <= 0) return "";
  return std::to_string(n) + " " + imagesWord + " (" + durationWord + ": " + durationText + ")";
}

double SteppedValue(DecimalStepper button, double v) {
  switch (button) {
    case DecimalStepper::MoreTime:
      if (v < 0.1) return OnGrid(v, 0.01) + 0.01;
      if (v <= 0.4) return OnGrid(v, 0.1) + 0.1;
      if (v < 0.5) return 0.5;
      return OnGrid(v, 0.5) + 0.5;
    case DecimalStepper::LessTime:
      if (v <= 0.1) return OnGrid(v, 0.01) - 0.01;
      if (v <= 0.5) return OnGrid(v, 0.1) - 0.1;
      if (v < 1) return 0.5;
      return OnGrid(v, 0.5) - 0.5;
    case DecimalStepper::MoreTransition:
      if (v < 0.1) return OnGrid(v, 0.01) + 0.01;
      if (v < 0.2) return OnGrid(v, 0.1) + 0.1;
      if (v < 0.25) return 0.25;
      return OnGrid(v, 0.25) + 0.25;
    case DecimalStepper::LessTransition:
      if (v <= 0.1) return OnGrid(v, 0.01) - 0.01;
      if (v <= 0.2) return OnGrid(v, 0.1) - 0.1;
      if (v <= 0.25) return 0.2;
      if (v < 0.5) return 0.25;
      return OnGrid(v, 0.25) - 0.25;
    case DecimalStepper::MoreFrames:
      if (v < 0.1) return OnGrid(v, 0.01) + 0.01;
      if (v < 0.9) return OnGrid(v, 0.1) + 0.1;
      if (v < 1) return 1;
      return OnGrid(v, 1) + 1;
    case DecimalStepper::LessFrames:
      if (v < 0.2) return OnGrid(v, 0.01) - 0.01;
      if (v <= 1) return OnGrid(v, 0.1) - 0.1;
      if (v < 2) return 1;
      return OnGrid(v, 1) - 1;
  }
  return v;
}

std::string ValidatedWholeText(const std::string& text, int least) {
  const std::optional<int32_t> whole = modMainStart::WholeNumberOf(text);
  if (!modMainStart::IsNumericValue(text) || !whole || *whole < least) return std::to_string(least);
  return text;
}

std::string SteppedLoopText(const std::string& text, bool up) {
  int32_t value = modMainStart::WholeNumberOf(text).value_or(0);
  if (up && value < 100) ++value;
  if (!up && value > 2) --value;
  return std::to_string(value);
}

bool NumberBoxKeyPasses(int key, bool decimalBox) {
  if ((key >= '0' && key <= '9') || key == tk::vk::kBackspace) return true;
  return decimalBox && (key == ',' || key == '.');
}

std::string PickedVideoOutput(const std::string& path, int fileType) {
  static constexpr std::array<const char*, 5> kExtensions{".mp4", ".avi", ".mov", ".mkv", ".wmv"};
  const std::string extension = kExtensions[static_cast<size_t>(fileType >= 1 && fileType <= 5 ? fileType - 1 : 0)];
  const std::string lower = platform::LowerCase1252(path);
  const bool ends = lower.size() >= extension.size() &&
                    lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
  return ends ? path : path + extension;
}

}  // namespace exports
