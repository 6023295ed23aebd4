#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/CReadWriteFile.h"

// The files a comic archive may carry beside its pages, on the reading side: which entries are
// no pages, which one describes the comic ("FileInfo.txt", "ComicInfo.xml", an nfo, txt or xml
// file), and reading that description into the open comic's information.
namespace modArchiveInfo {

// The three headers of a description file, each with its trailing blank; modMainStart::InfoHeaders
// holds them from the beginning, before the start runs.
inline const std::array<std::string, 3> kInfoHeaders = {"AUTHOR-> ", "DATE-> ", "TYPE-> "};

// Info and presentation entries larger than this are not extracted (nor read): a description
// has no business being bigger, and a packed bomb must not fill the disk.
constexpr size_t kMaxInfoFileBytes = 1u << 20;

// The program's footer under a description it wrote: an empty line, 59 "-", two sentences and
// the web address, each line ended by CR LF. The writer of created archives uses the present one;
// the reader also knows the one with the former address.
std::string InfoFileFooter();
std::string FormerInfoFileFooter();

// The banner at the top of a presentation file ("ConfigPresentation.txt"): an empty line, 59
// "-", three sentences and the web address, each line ended by CR LF. The archive creator
// writes it; the path opener skips everything up to the end of its first occurrence.
std::string PresentationBanner();

// Sorts one entry of an archive being listed. True when the entry is no page: a macOS resource
// entry, the marker "ImprovedByPelmorad" (sets `markerFlag`), the presentation file
// "ConfigPresentation.txt" (becomes `presentationEntry`), or any nfo, txt or xml entry, which
// may become `infoEntry` when `wantInfo`: a root "fileinfo.txt" wins and ends the choice, else
// a root "comicinfo.xml", else the last nfo or txt entry or xml entry ending "info.xml" or
// "omic.xml". Names are compared in lower case and whole, so only root entries match the fixed
// names. `extension` is always set: the lower-case text after the name's last ".". The two seen
// flags belong to the listing and start False.
bool ClassifyArchiveEntry(const std::string& entryName, bool wantInfo, std::string& extension, bool& markerFlag,
                          std::string& presentationEntry, std::string& infoEntry, bool& fileInfoSeen,
                          bool& comicInfoSeen);

// Reads an extracted description (folder, file name) into CbInfoComment and CbInfoFields, with
// `title` as CbInfoTitle: xml files as ComicInfo, others by their headers with every other line
// in the comment, the program's footer cut off. A missing, unreadable or oversized file leaves
// the information as it was. With `show`, the main window's "show file info" item checked and
// something to show (a field, or a comment of more than blanks and line ends), the information
// window is shown (CoreHooks::ShowFileInfoWindow).
void LoadFileInfo(const std::string& folder, const std::string& fileName, const std::string& title, bool show);

// Reads a ComicInfo file: the comment (with `wantComment`: Summary, Notes, then every other
// simple element as CR LF, name, ": ", value) and the fields author (Writer, "/" Penciller when
// it differs), date (Year, "-" Month) and type (Genre). Tags are matched exactly, texts are
// taken as written (no entity decoding). Linear in the file's length whatever it holds.
// False when the file cannot be read.
bool ReadComicInfoXml(const CReadWriteFile& file, std::string& comment, std::vector<std::string>& fields,
                      bool wantComment);

}  // namespace modArchiveInfo
