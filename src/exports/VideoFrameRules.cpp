#include "exports/VideoFrameRules.h"

#include <array>
#include <cctype>
#include <cmath>

#include "core/modMainStart.h"
#include "platform/TextEncoding.h"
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

}  // namespace

ProbedDuration ParseProbedDuration(const std::string& output) {
  const size_t p = output.find(kDurationMark);
  if (p == std::string::npos) return {};
  const size_t q = output.find(':', p + 10);
  if (q == std::string::npos || q < p + 10 + 2) return {};
  const size_t r = output.find(':', q + 1);
  if (r == std::string::npos || r != q + 3) return {};
  const int hh = TwoDigits(output, q - 2), mm = TwoDigits(output, q + 1), ss = TwoDigits(output, r + 1);
  if (hh < 0 || mm < 0 || ss < 0) return {};
  return {hh * 3600.0 + mm * 60.0 + ss, output.substr(q - 2, 8)};
}

double EstimatedFrames(double fps, double seconds) {
  return fps > 0 && seconds > 0 ? fps * seconds + 2 : 0;
}

int EstimatedFrameCount(double estimate) {
  return static_cast<int>(modMainStart::RoundHalfToEven(estimate));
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
  const bool ends = lower.size() >= extension.size() && lower.compare(lower.size() - extension.size(),
                                                                       extension.size(), extension) == 0;
  return ends ? path : path + extension;
}

}  // namespace exports
