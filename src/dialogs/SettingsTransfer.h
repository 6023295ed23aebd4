#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings export file (the configuration, the reading positions and the ratings between
// three marker lines) and the contents an import or a reset writes. Plain functions of text.
namespace dialogs {

inline constexpr size_t kLargestExportFile = size_t{64} << 20;
inline constexpr size_t kLongestExportLine = size_t{64} << 10;

// The export file's bytes from the three files' contents ("" for a missing one).
std::string BuildExportText(std::string_view config, std::string_view positions, std::string_view ratings);

// The name an export is written to: ".pmall" added unless the name already ends so, in any case.
std::string ExportFileName(const std::string& chosen);

struct ImportMerge {
  std::string configSection;  // the configuration content with the line end after it
  std::vector<std::string> positionLines;
  std::vector<std::string> ratingLines;
  int positionsChanged = 0;
  int positionsAdded = 0;
  int ratingsChanged = 0;
  int ratingsAdded = 0;
};

// Reads an export file and merges its positions and ratings into the current lines (as the
// stores read them: the first line even when empty, later empty lines left out). Nothing when
// the file is refused: markers missing, out of order or not alone before the line end, a NUL
// byte, a file over 64 MiB or a line over 64 KiB. Lines that are not valid UTF-8 are taken as
// Windows-1252.
std::optional<ImportMerge> ReadExportFile(std::string_view bytes, std::vector<std::string> positionLines,
                                          std::vector<std::string> ratingLines);

// Every entry followed by CR LF, empty entries included.
std::string JoinLines(const std::vector<std::string>& lines);

// The lines of an imported configuration section, with the slots that name a program the
// viewer starts kept from `current` (an imported file must not choose what this machine runs).
std::string KeepProgramPaths(const std::string& configSection, const std::vector<std::string>& current);

// What a reset writes.
inline constexpr std::string_view kResetPositions = "\r\n";
inline constexpr std::string_view kResetRatings = "\r\n";
std::string ResetConfigContent();

// Lines of a store that hold `separator` (the reset dialog's counts).
int CountRecords(const std::vector<std::string>& lines, char separator);

}  // namespace dialogs
