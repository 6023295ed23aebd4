#pragma once

#include <cstdint>
#include <string>

#include "containers/CZip.h"
#include "platform/programs/ProgramLimits.h"

namespace tk {
class ListBox;
}

// The ZIP back end of the viewer: lists the pages of an archive and extracts them. Three reader
// objects keep their users apart: every listing reads into ZipForListing and loads the
// document's object (or the comic manager's preview object) only once its list was filled, so a
// failed, refused or abandoned listing leaves the open document extractable, and previews never
// replace the open document's directory.
namespace modUnZIP {

// Every listing reads the archive's directory into this one first.
CZip& ZipForListing();
// The archive open in the viewer (in a worker: the archive it extracts).
CZip& ZipForDocument();
// The archive the comic manager previews.
CZip& ZipForPreview();

// The largest page the document, preview and worker readers unpack, as every archive kind; a
// larger entry is refused with the size message.
constexpr uint32_t kMaxPageBytes = static_cast<uint32_t>(platform::kMaxPageBytes);

// True once an extraction had to go through the temporary name "tmp.exttmp.<ext>"; every
// extraction then goes that way until the next listing.
extern bool ZipTempNameMode;

// The entries a listing looks at, and so the most pages a ZIP archive can have.
constexpr int32_t kMaxListedEntries = 9999;

// Fills `list` with the names (UTF-8) of the page entries among the archive's first 9999, in
// directory order, and loads the archive into ZipForPreview (`useThirdReader`) or
// ZipForDocument. With `askPassword`, the first encrypted page asks for the password
// (AskArchivePassword); giving up there ends the listing with False. With `showErrors`, a file
// that is no ZIP archive (or one cut short, CZip::CutShort) or an archive without pages (an
// archive without entries among them) is told in a message box (False); without it an archive
// without pages gives an empty list and True. `wantInfo`, `infoEntry` and
// `presentationEntry` are those of ClassifyArchiveEntry; entries over 1 MiB are never chosen.
// A `searchIndex` other than -1 is the comic manager's row: events run before every entry and
// the listing stops (False) once the manager gave it up. On False the list and the objects are
// left as they were.
bool ListZipImages(const std::string& archivePath, tk::ListBox& list, bool askPassword, bool showErrors, bool wantInfo,
                   std::string& infoEntry, std::string& presentationEntry, bool useThirdReader, int32_t searchIndex);

// Extracts one entry (its listed or stored name) of the archive the chosen object holds into
// folder/fileName, with ArchivePassword. True on success, and also for a wrong password (the
// caller then finds no file); with `showErrors` the slideshow stops and a failure is told. The
// object reads the directory again once the archive's name reaches another file. An entry that
// is missing after such a change is counted (containers::CountPageMissedByChange), not told as a
// failure: with `showErrors`, an archive that cannot be read now says why (as its listing would),
// and one that was read says once for each change, in a box naming its file, that it changed on
// disk, and is listed again (PathOpenerHooks::ListArchiveAgain, told at every page it misses).
bool ExtractZipFile(const std::string& archivePath, const std::string& entryName, const std::string& folder,
                    const std::string& fileName, bool showErrors, bool useThirdReader);

// The open document's archive was made by a Windows NTFS host with zip format version 2.3: its
// entry names are Windows names rather than DOS names.
bool FirstEntryMadeByZip23Ntfs();

}  // namespace modUnZIP
