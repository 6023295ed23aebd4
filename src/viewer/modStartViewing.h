#pragma once

#include <cstdint>
#include <string>

// Starting a new document: every opener calls StartViewingList once it has filled the page list
// and set OpenMode (and ArchiveKind for an archive).
namespace viewer {

// Resets what the page engine keeps of the document being left (presentation, scroll position,
// cache slots, spread marks, the work folders of a PDF or a video), has the window do its part at
// each step of ListStart (its commands, view and options for the new document), starts the
// pre-extraction of an archive, learns the single-page ratio in double-page mode and shows
// `a_iStartPage` (page 1 when it lies outside the list), reading forward only. A list without
// pages shows nothing.
void StartViewingList(int16_t a_iStartPage, bool a_bNoReadAhead);
// How many lists have been started: a document asked for that started none, and left the page list
// as it was, opened nothing (ReaderAsks.h).
uint64_t ListsStarted();

// Whether a work folder that a PDF or a video left may be deleted: it must lie directly in the
// system temporary folder `systemTemp` (with its "/") under a name this process gives its work
// folders (modManageFiles::IsOwnWorkFolderName), and not be the run's own folder `runFolder`.
bool IsDisposableWorkFolder(const std::string& folder, const std::string& systemTemp, const std::string& runFolder);

}  // namespace viewer
