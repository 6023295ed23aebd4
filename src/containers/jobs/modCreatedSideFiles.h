#pragma once

#include <optional>
#include <string>
#include <string_view>

// The small files a created comic archive carries beside its pages, as bytes that the archive
// creator puts into the archive from memory, at its root and never encrypted. Each is UTF-8 text
// with CR LF line ends; the path opener and modArchiveInfo read them back. Every function reads
// the creation job's settings and answers nothing when its file is not to be written.
namespace modCreatedSideFiles {

inline constexpr std::string_view kImprovedMarkerName = "ImprovedByPelmorad";
inline constexpr std::string_view kPresentationFileName = "ConfigPresentation.txt";
inline constexpr std::string_view kFileInfoName = "FileInfo.txt";

// Tells the viewer to switch its own colour improvement off for the archive's pages, which were
// improved when written: Config 86, 87, 88, 89 and 290 joined by ";". Written when improvement
// is on (86), improved pages are written (294) and the user asked for the marker (295 is "1").
std::optional<std::string> ImprovedMarkerFile();

// The slideshow: the banner, its empty line, "1" or "0" for PresentationLoop, then the seconds of
// every page of FileList ("." as the separator, shortest form). A page without its entry of
// PresentationIntervals takes the time it shows for now. Written when CreatePresentation.
std::optional<std::string> PresentationFile();

// The description from CreateInfoFields (comment, author, date, type): a header line for each
// field that is not empty, the comment, then the program's footer with CreateAddBanner. Written
// when the comment is not empty or the footer is asked for; a field alone writes nothing.
std::optional<std::string> FileInfoFile();

}  // namespace modCreatedSideFiles
