/*
 * Builds the texts of the optional side files in memory from the creation job's settings, and
 * returns nothing for a file that is not wanted. AppendLine ends each line the same way; only the
 * user's comment passes through WithCrLf first, as it may span several lines. The settings are
 * read, not changed.
 */
#include "containers/jobs/modCreatedSideFiles.h"

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"

namespace modCreatedSideFiles {
namespace {

constexpr const char* kCrLf = "\r\n";
// This order is the order of the values in the marker's line.
constexpr int kMarkerSlots[] = {cfg::kNormColorSlot, cfg::kNormaliseSlot, cfg::kContrastSlot, cfg::kSharpeningSlot,
                                cfg::kReduceMarginSlot};

// Each text is written followed by CR LF.
void AppendLine(std::string& text, const std::string& line) {
  text += line;
  text += kCrLf;
}

// A comment typed on another system may break its lines with LF or CR alone.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skipping the CR of a CR LF pair leaves one break for it: "a\r\nb\rc" gets two breaks, not
    // three.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n')
      out += kCrLf;
    else
      out += text[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> ImprovedMarkerFile() {
  const ConfigStore& config = modMainStart::AppConfig;
  if (config.Slot(cfg::kNormColorSlot) == "0" || config.Slot(cfg::kWriteImprovedSlot) == "0" ||
      !cfg::Flag(config, cfg::kCreatedMarkerSlot))
    return std::nullopt;
  std::string line;
  // Slot values 1, 0, 2, 0 and 1 give "1;0;2;0;1".
  for (int slot : kMarkerSlots) line += (line.empty() ? "" : ";") + config.Slot(slot);
  std::string text;
  AppendLine(text, line);
  return text;
}

std::optional<std::string> PresentationFile() {
  using namespace modMainStart;
  if (!CreatePresentation) return std::nullopt;
  std::string text;
  AppendLine(text, modArchiveInfo::PresentationBanner());
  AppendLine(text, PresentationLoop ? "1" : "0");
  const int32_t pages = FileList().ListCount();
  for (int32_t page = 1; page <= pages; ++page) {
    // The intervals are indexed by page number from 1, so entry 0 is not used. With 4 entries,
    // pages 1 to 3 have their own times and page 4 takes PageShowTime.
    const auto entry = static_cast<size_t>(page);
    const double seconds =
        entry < PresentationIntervals.size() ? PresentationIntervals[entry] : modMainStart::PageShowTime(page);
    AppendLine(text, modMainStart::FileNumberText(seconds));
  }
  return text;
}

std::optional<std::string> FileInfoFile() {
  using namespace modMainStart;
  const std::string& comment = CreateInfoFields[0];
  if (comment.empty() && !CreateAddBanner) return std::nullopt;
  std::string text;
  for (size_t field = 0; field < modArchiveInfo::kInfoHeaders.size(); ++field) {
    // Field 0 is the comment, so header n belongs to field n + 1.
    const std::string& value = CreateInfoFields[field + 1];
    if (!value.empty()) AppendLine(text, modArchiveInfo::kInfoHeaders[field] + value);
  }
  if (!comment.empty()) AppendLine(text, WithCrLf(comment));
  if (CreateAddBanner) AppendLine(text, modArchiveInfo::InfoFileFooter());
  return text;
}

}  // namespace modCreatedSideFiles
