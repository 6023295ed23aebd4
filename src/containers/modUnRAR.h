#pragma once

#include <cstdint>
#include <string>

namespace tk {
class ListBox;
}

// The RAR back end of the viewer: lists the pages of an archive, extracts one entry to a file,
// asks for the password when the archive needs one, and turns the reader's codes into messages.
// Each call opens the archive afresh and walks its headers from the start.
namespace modUnRAR {

// True once an extraction had to go through the name "tmp.exttmp.<ext>"; every extraction then
// goes that way until the next listing.
extern bool RarUseTempName;

// Before a run of the readers (RAR, ACE): the window stays responsive while they run, and unar
// unpacks inside the run's folder (modMainStart::TempFolder; a worker's is the folder it fills), so
// nothing it stages lies loose in the temporary folder.
void PrepareToolRun();

// The most pages a listing collects.
constexpr size_t kMaxPages = 10000;

// Fills `pageList` with the page entries in archive order (True), leaving it as it was on False.
// With `askPassword` an archive with encrypted headers, and the first encrypted page, ask for
// the password (giving up: False, no message). With `showErrors` failures and an archive
// without pages are told (False); without it such an archive gives True and an empty list.
// `managerListIndex` other than -1: the comic manager's row; events run before every entry and
// the listing stops (False) once the manager gave it up.
bool ListRarImages(const std::string& archivePath, tk::ListBox& pageList, bool askPassword, bool showErrors,
                   bool wantInfo, std::string& infoEntry, std::string& presentationEntry,
                   int32_t managerListIndex = -1);

// One attempt to write the entry named exactly `entryName` as destFolder + destFileName with
// ArchivePassword, within the room the archive's disk budget (ArchiveBudget.h) gives it once the
// entry's size is known, claimed for the write alone: 2 written, 1 a failure that was (or would
// have been) told, 0 the entry is not there, there is no room for it (no word), or an unexpected
// failure.
int16_t ExtractRarEntry(const std::string& archivePath, const std::string& entryName, const std::string& destFolder,
                        const std::string& destFileName, bool showErrors);

// ExtractRarEntry, through the temporary name when needed: False only when the entry is not
// there, has no room (or an unexpected failure was told); a told failure is True and leaves no
// file.
bool ExtractRarFile(const std::string& archivePath, const std::string& entryName, const std::string& destFolder,
                    const std::string& destFileName, bool showErrors);

// The error box for a reader's code: the file name, then the code's text.
void ShowRarError(const std::string& fileName, int code);
// The text ShowRarError puts after the file name.
std::string RarErrorText(int code);

}  // namespace modUnRAR
