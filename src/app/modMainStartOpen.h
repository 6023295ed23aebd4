#pragma once

#include <cstdint>
#include <string>

#include "containers/DocumentReaders.h"
#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "platform/instance/StartIdentity.h"

// The one entry point through which every path is opened: the command line's, one handed over
// by a later copy, dropped files and the main window's open commands.
namespace app {

// Opens a folder (listed with its subfolders when `recursive`, added to the open image list
// when also `append`), a picture (through the image queue), an archive, a PDF file or a video
// by the path's kind: its lower-case extension, corrected by the file's first bytes. A path
// that does not exist is repaired first (RepairCommandPath); one that cannot be found, or a
// file of no known kind, is told in a message box. `fromOutside` is a path from outside, as
// OpenStartPath below opens one of this copy's own start: its pictures wait in the queue. Archives
// and PDF files start at `startPage`. A path that is empty once its blanks and quotes are gone is
// ignored.
void OpenPath(std::string path, bool recursive, bool fromOutside, int32_t source, int16_t startPage, bool append);

// A path a start names, opened as a path from outside after which more may follow: `start` is this
// copy's own (the command line, platform::OwnStart()) or that of a copy that handed it over. Of the
// comics one start names, the first opens, as a list of pictures handed over shows its first
// picture; a comic of a start that began later replaces it. No path of a start that began before the
// one whose document came last opens (copies started one right after the other may hand over in
// either order), unless that document was a comic that opened nothing.
void OpenStartPath(const std::string& path, int16_t startPage, const platform::StartIdentity& start);
// Whether `start` began before the start whose document from outside came last, of any kind: its
// paths are left out, whatever they name.
bool BeganBeforeTheLastStart(const platform::StartIdentity& start);

// The open archive, changed on disk since it was listed, listed again as the same document: none of
// the steps of leaving or opening a document run (the reading position, the rating, the recent
// files, the info window), and what the reader asked of it stays. Its new pages show from the page
// asked for: the page the show under way was bringing when it missed it, else the page on screen,
// the last page when the new list is shorter. Done once the show or the command under way is over,
// before the asks waiting (they count on that page), and only while it is still the document open;
// asked again before then, only the page asked for moves.
void ListArchiveAgain(const std::string& path);

// A path OpenPath would open: it exists (as given or repaired), and is a folder, or a file that can
// be read and is of a kind the program opens. Looks at the file's first bytes, never further.
bool CanOpenPath(const std::string& path);

// The first existing form of a mangled command-line path: the path without surrounding blanks,
// then also without one leading and one trailing double quote; else that text with an
// extension of more than three characters cut to three ("photo.jpgxx" → "photo.jpg"), or to
// four for the four-letter picture extensions ("photo.jpegxx" → "photo.jpeg"), returned
// whether it exists or not.
std::string RepairCommandPath(const std::string& path);

// The opener behind core::PathOpenerHooks that the start installs: OpenPath above and the
// folder listing (OpenFolder).
class ProgramPathOpener : public core::PathOpenerHooks {
 public:
  void OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
                bool append) override;
  bool CanOpen(const std::string& path) override;
  void ListArchiveAgain(const std::string& archive) override;
  bool OpenFolder(const std::string& folder, const std::string& selectName, bool recursive, bool append,
                  int32_t source) override;
};

// frmPDF, which converts SourceDocumentPath from page PdfToOpen on.
containers::DocumentDialog& PdfDialog();
// frmToVideo, which extracts the frames of the video in configuration entry 335.
containers::DocumentDialog& VideoDialog();

}  // namespace app
