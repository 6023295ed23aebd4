/*
 * Turns stored or typed dialog texts into usable values and works out what each video frame shows,
 * where and for how long. Decimal texts pass through one separator helper on their way to and from
 * the configuration, and validation clamps and rounds them. For frames, one function picks the
 * pages and the last list position used up, which the timing function can take as its end. The
 * functions keep no state between calls.
 */
#include "exports/VideoDialogRules.h"

#include <algorithm>
#include <optional>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/programs/Programs.h"
#include "platform/win32/LocaleInfo.h"

namespace exports {

namespace {

constexpr const char* kProgramName = "ffmpeg";

// Only a number changes its separator: anything else is left for the box's validation.
std::string WithSeparator(const std::string& text, char separator) {
  if (!modMainStart::NumberOf(text)) return text;
  std::string result = text;
  std::replace_if(
      result.begin(), result.end(), [](char c) { return c == '.' || c == ','; }, separator);
  return result;
}

}  // namespace

std::string VideoFrameSizeText(const VideoFrameSize& size, const std::string& word) {
  if (size.width == 0) return word;
  return word + " " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string FindFfmpeg(const std::string& stored, const std::string& programFolder) {
  // The order gives the user's stored choice precedence over a copy beside the program, and that
  // over PATH.
  if (modManageFiles::PathExists(stored)) return stored;
  const std::string beside = modManageFiles::AddBackslash(programFolder) + kProgramName + "/" + kProgramName;
  if (modManageFiles::PathExists(beside)) return beside;
  const std::string onPath = platform::FindProgramInPath(kProgramName);
  return onPath.empty() ? stored : onPath;
}

int StoredListEntry(const std::string& stored, int count) {
  const std::optional<int32_t> entry = modMainStart::NumberValue(stored, false);
  return entry && *entry >= 0 && *entry < count ? *entry : -1;
}

std::string ShownDecimalText(const std::string& stored, const std::string& separator) {
  return separator == "," ? WithSeparator(stored, ',') : WithSeparator(stored, '.');
}

std::string StoredDecimalText(const std::string& shown) {
  return WithSeparator(shown, '.');
}

}  // namespace exports

namespace exports {

double ValidatedDecimal(const std::string& text, double defaultValue, double maximum, double minimum) {
  double value = modMainStart::NumberOf(text).value_or(defaultValue);
  // The default is clamped too. The minimum must not exceed the maximum, or std::clamp is
  // undefined.
  value = std::clamp(value, minimum, maximum);
  // Halves go to the even hundredth: 0.125 becomes 12.5, then 12, then 0.12.
  return modMainStart::RoundHalfToEven(value * 100) / 100;
}

std::string ValidateDecimalText(const std::string& text, double defaultValue, double maximum, double minimum) {
  return platform::FormatFixedNumber(ValidatedDecimal(text, defaultValue, maximum, minimum), 2);
}

std::string VideoOutputPath(const std::string& typed) {
  const size_t slash = typed.rfind('/');
  // Only the part after the last slash is searched, so "/a.b/clip" still gets ".mp4" while
  // "/a/clip.avi" stays as typed.
  const std::string name = slash == std::string::npos ? typed : typed.substr(slash + 1);
  return name.find('.') == std::string::npos ? typed + ".mp4" : typed;
}

FrameRect DrawnFrameRect(double composedWidth, double composedHeight, int width, int height, bool keepRatio) {
  double dw = width, dh = height;
  if (keepRatio && composedWidth > 0 && composedHeight > 0) {
    // The side with the larger ratio fills the frame and the other shrinks. A 1000 x 2000 page in
    // 1920 x 1080 compares 0.52 with 1.85, so it becomes 540 x 1080 at x = 690.
    if (composedWidth / width >= composedHeight / height)
      dh = composedHeight * width / composedWidth;
    else
      dw = composedWidth * height / composedHeight;
  }
  const int w = static_cast<int>(modMainStart::RoundHalfToEven(dw));
  const int h = static_cast<int>(modMainStart::RoundHalfToEven(dh));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

FramePages VideoFramePages(int i, int pageCount, bool pairing, bool coverAlone, bool perPageTimes,
                           const std::vector<double>& times) {
  auto leftOut = [&](int page) {
    return perPageTimes && page >= 1 && page < static_cast<int>(times.size()) && times[page] == 0;
  };
  FramePages pages;
  pages.first = i;
  // A position on a pair's second page (its first was left out) starts the pair again.
  const bool secondOfPair = coverAlone ? i % 2 == 1 : i % 2 == 0;
  // With the cover alone, position 3 goes back to 2; without it, 2 goes back to 1. The test i > 1
  // keeps page 1 from becoming 0.
  if (pairing && i > 1 && secondOfPair) pages.first = i - 1;
  pages.last = pages.first;
  // No second page is set for a lone cover or for a final page without a partner.
  if (pairing && (!coverAlone || pages.first != 1) && pages.first < pageCount) {
    pages.second = pages.first + 1;
    pages.last = pages.second;
  }
  // Only the shown pages change here, while last keeps the pair's end. For pair (2, 3) with
  // times[3] == 0, the result is first 2, second 0, last 3.
  if (pages.second != 0) {
    if (leftOut(pages.second)) {
      pages.second = 0;
    } else if (leftOut(pages.first)) {
      pages.first = pages.second;
      pages.second = 0;
    }
  }
  return pages;
}

double VideoFrameSeconds(int start, int last, bool perPageTimes, const std::vector<double>& times,
                         double defaultSeconds) {
  if (!perPageTimes) return defaultSeconds;
  auto time = [&](int page) {
    // A page outside the list counts as -1 and so gets the default time.
    const double t = page >= 1 && page < static_cast<int>(times.size()) ? times[page] : -1;
    return t == -1 ? defaultSeconds : t;
  };
  // Taking the larger time lets a left-out page's 0 give way to its partner's time: 0 and 3 give 3
  // seconds.
  return std::max(time(start), time(last));
}

}  // namespace exports
