#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// Names of archive entries as the whole program uses them: the UTF-8 text of a stored ZIP name,
// the file name an extracted page gets, and the extensions that make an entry a page or a
// nested archive. Every lister, extractor, the worker and the viewer go through these, so a
// page is found under the same name whoever extracted it.
namespace modArchiveNames {

// The MadeBy value of an entry written by a Windows NTFS host with zip format version 2.3: the
// names of such an archive are Windows (ANSI) names, not DOS names.
constexpr unsigned kMadeByZip23Ntfs = 2839;

// The stored bytes of a ZIP entry name as UTF-8. A name flagged as UTF-8 (bit 11) is UTF-8, and
// so is any other name that is valid UTF-8; anything else is a single-byte name: Windows-1252
// when the archive's names are Windows names, else DOS code page 850 (OemToAnsi). A flagged name
// that is not valid UTF-8 is damaged and is read the single-byte way, so it stays printable.
std::string DecodeZipEntryName(const std::string& stored, bool windowsNames);

// The path, relative to the folder it is extracted into, of the file that holds the page of an
// archive: the page name with "\" read as "/", and with empty, "." and ".." levels and NUL
// characters left out, so it never leads outside that folder. "" when nothing is left.
std::string ExtractedFileName(const std::string& pageName);

// Entries stored under one name, on every road: entries whose names lead to one place (their
// ExtractedFileName) are one page, the first of them in the archive's order. A later one is never
// listed, written nor placed, so what a page shows, on screen or extracted, never changes under the
// reader. Each lister keeps the first through this; each extractor, finding an entry by its name,
// takes the first of that name.
class FirstOfEachPlace {
 public:
  // Whether `name` leads to a place no name taken before led to, and takes it; a name that leads
  // nowhere never is.
  bool Take(const std::string& name);

 private:
  std::unordered_set<std::string> places_;
};

// Where the files of a listing lie in a folder that takes them with their folders, from their
// names there (ExtractedFileName; "" for a file left out, which lies nowhere). Each lies at its
// name, but a file and a folder cannot share a path: a file whose name is a folder of another
// ("x.png" beside "x.png/y.png") lies beside it, "~" and a number put before its extension
// ("x~1.png"), at the first such name that no file or folder of the listing has.
std::vector<std::string> PlacesInFolder(const std::vector<std::string>& names);

// The name a page's file has while it is being written beside its final name: ".pmtmp." put
// before the extension of the one level `fileName` ("p.jpg" gives "p.pmtmp.jpg").
std::string TemporaryFileName(const std::string& fileName);
// The file name a page of an archive is extracted under by the page loader: the page name with
// ".pmtmp." before its extension, of which only the last path level is kept ("Scans/p 01.jpg" gives
// "p 01.pmtmp.jpg"), with plain look-alikes for code page 850's letters when asked (RAR and ZIP).
// None when that level, or the page name's own last level, is empty, "." or "..".
std::optional<std::string> ExtractedPageName(const std::string& pageName, bool asciiLookalike);
// Whether an extracted file's name holds ".pmtmp.": such a file may be a page half written.
bool IsTemporaryFileName(const std::string& name);

// "jpeg", "gif", "jpe", "jpg", "png", "tif", "webp", "jfif", "heic", "heif", "bmp".
bool IsPageExtension(const std::string& lowerExtension);
// Those extensions, in that order.
std::vector<std::string> PageExtensions();
// "zip", "rar", "ace", "7z", "tar", "cbr", "cbz", "cba", "cb7", "cbt".
bool IsArchiveExtension(const std::string& lowerExtension);

}  // namespace modArchiveNames
