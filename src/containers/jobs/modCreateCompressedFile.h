#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "containers/ZipWriter.h"
#include "containers/jobs/modProcessProgress.h"

namespace tk {
class ListBox;
}  // namespace tk

// Creating a comic archive from the pages of a list: the body of the creation job that
// frmProgressCreateCb runs. The side files go in first (never encrypted), then every page under
// its name, re-encoded when it is improved or changes format and otherwise as its own file,
// through the program's ZIP or RAR writer or the user's rar program. Pages that cannot be had are
// left out and counted; an archive without pages, a writer's failure or Cancel leaves no archive.
namespace modCreateCompressedFile {

using modProcessProgress::CreateOutcome;

// The limits the ZIP writer keeps to (tests lower them).
extern containers::ZipLimits ZipArchiveLimits;

CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& archivePath);
// With a program path, that rar program makes the archive; with "" the program's own writer,
// which does not encrypt.
CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& archivePath, const std::string& rarProgram);
CreateOutcome CreateCompressedFile(bool isZip, tk::ListBox& list, const std::string& archivePath,
                                   const std::string& rarProgram);

// --- The rules of a run ---

// Pages are improved when written: improved pages are wanted (Config 294) and an improvement is
// on (colour filters 86, margin cropping 290 for every document or for this comic archive, the
// ASCII-art view).
bool ImprovePages(const std::string& container);
// A page's name inside the archive: its file name, "[" and "]" turned into "(" and ")" in a ZIP
// archive, and, when numbered, the page number zero-padded to 2 digits below 100 pages, 3 below
// 1000, else 4, and "_" in front. nullopt for a page without a usable file name.
std::optional<std::string> EntryName(const std::string& page, bool isZip, int32_t index, int32_t count, bool numbered);

}  // namespace modCreateCompressedFile
