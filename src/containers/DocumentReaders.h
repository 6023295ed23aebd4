#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tk {
class ListBox;
}

// What reads each kind of document that is neither a folder nor a picture: one row per archive
// kind with its lister and extractor, and the two dialogs that take over PDF files and videos.
// Tests may swap a row's functions for the length of a test. A row left with an empty function
// is refused: the path opener tells the user that the kind cannot be opened, and the page loader
// finds nothing extracted.
namespace containers {

// The ArchiveKind of each row.
enum ArchiveKinds : int16_t { kRarKind = 0, kZipKind = 1, kAceKind = 2, k7ZipKind = 3 };

// Fills `list` with the archive's page entries in archive order; asks for a password when
// `askPassword`; with `reportNoPages` an archive without pages is told and gives false. The
// info entry (only when `wantInfo`) and the presentation entry come back by name, "" for none.
using ListImagesFn =
    std::function<bool(const std::string& archive, tk::ListBox& list, bool askPassword, bool reportNoPages,
                       bool wantInfo, std::string& infoEntry, std::string& presentationEntry)>;
// Writes one entry as folder + fileName with ArchivePassword; true when the file was written.
using ExtractFileFn = std::function<bool(const std::string& archive, const std::string& entry,
                                         const std::string& folder, const std::string& fileName, bool showErrors)>;

struct ArchiveReader {
  int16_t kind;                // ArchiveKind
  std::string comicExtension;  // the one extension for which the lister looks for an info file
  std::string name;            // what "cannot be opened yet" names
  ListImagesFn list;
  ExtractFileFn extract;
};

// Shows the dialog modally over the main window; it opens the document itself.
struct DocumentDialog {
  std::string name;
  std::function<void()> show;
};

// The row of an effective extension (zip, cbz, rar, cbr, 7z, cb7, tar, cbt, ace, cba, in lower
// case); nullptr for any other.
ArchiveReader* ArchiveReaderFor(std::string_view extension);
// The row of an ArchiveKind (0 to 3).
ArchiveReader& ArchiveReaderOfKind(int16_t kind);
// Writes one entry through the extractor of `kind`'s row; false for any other kind and for a row
// without an extractor.
bool ExtractPageOfKind(int16_t kind, const std::string& archive, const std::string& entry, const std::string& folder,
                       const std::string& fileName, bool showErrors);

// How many pages an extractor did not find because their archive changed on disk since it was
// listed (read again, it no longer holds them, or cannot be read now). Such a page is no missing
// page: it keeps its place in the list, and the extractor told of the change when it showed
// errors. A caller compares the count before and after its extraction.
uint64_t PagesMissedByChange();
// An extractor counts such a page.
void CountPageMissedByChange();

// The message for a kind without a reader: `name` " cannot be opened yet: " and the path, with
// the exclamation icon and the program's title, inside the message-box guard.
void ShowCannotOpenYet(const std::string& name, const std::string& path);

}  // namespace containers
