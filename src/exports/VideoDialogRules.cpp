#include "exports/VideoDialogRules.h"

#include <algorithm>
#include <optional>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/programs/Programs.h"

namespace exports {

namespace {

constexpr const char* kProgramName = "ffmpeg";

// Only a number changes its separator: anything else is left for the box's validation.
std::string WithSeparator(const std::string& text, char separator) {
  if (!modMainStart::NumberOf(text)) return text;
  std::string result = text;
  std::replace_if(result.begin(), result.end(), [](char c) { return c == '.' || c == ','; }, separator);
  return result;
}

}  // namespace

std::string VideoFrameSizeText(const VideoFrameSize& size, const std::string& word) {
  if (size.width == 0) return word;
  return word + " " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string FindFfmpeg(const std::string& stored, const std::string& programFolder) {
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
