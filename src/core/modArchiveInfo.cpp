/*
 * Sorts out the archive entries that are no pages and reads a comic's description into the open
 * comic's information. ClassifyArchiveEntry judges one entry at a time and keeps its choice in the
 * caller's variables, so one listing must pass the same ones throughout. LoadFileInfo takes the
 * extracted file: xml goes through ReadComicInfoXml, anything else through the header reader and
 * CutFooter. Both ways fill CbInfoComment and CbInfoFields in modMainStart, which HasInformation
 * looks at before the information window is shown.
 */
#include "core/modArchiveInfo.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "platform/TextEncoding.h"

namespace modArchiveInfo {
namespace {

constexpr const char* kCrLf = "\r\n";

// CutFooter searches for this text as a whole, byte for byte. Changing a sentence, the number of
// dashes or a line end here would leave the footer standing in files written with the earlier
// wording.
std::string FooterWithAddress(const std::string& address) {
  return std::string(kCrLf) + std::string(59, '-') + kCrLf +
         "File created using Pelmorad: Free viewer of pictures, comics, magazines, books, images... in electronic "
         "format." +
         kCrLf + "Open, create, extract or print your cbr and cbz files with Pelmorad." + kCrLf + address + kCrLf;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsInfoCandidate(const std::string& extension) {
  return extension == "nfo" || extension == "txt" || extension == "xml";
}

// A later candidate replaces an earlier one until a fixed name settles it. With "readme.txt",
// "ComicInfo.xml" and "notes.nfo" in that order, the choice goes to readme.txt, then to
// ComicInfo.xml, and comicInfoSeen keeps notes.nfo out; a "FileInfo.txt" after them would still
// win, as it is tested first. An entry such as "data.xml" has neither of the two endings and is
// passed over.
void ChooseInfoEntry(const std::string& entryName, const std::string& lower, const std::string& extension,
                     std::string& infoEntry, bool& fileInfoSeen, bool& comicInfoSeen) {
  if (lower == "fileinfo.txt") {
    infoEntry = entryName;
    fileInfoSeen = true;
  } else if (!comicInfoSeen) {
    if (lower == "comicinfo.xml") {
      infoEntry = entryName;
      comicInfoSeen = true;
    } else if (extension != "xml" || EndsWith(lower, "info.xml") || EndsWith(lower, "omic.xml")) {
      infoEntry = entryName;
    }
  }
}

// Finds the next occurrence of one character at or after positions that never go back, so a
// whole scan costs one pass over the text.
class ForwardFinder {
 public:
  ForwardFinder(const std::string& text, char c) : text_(text), c_(c) {}
  size_t From(size_t from) {
    // Searches again only when the remembered hit lies before `from`. A remembered npos stays the
    // answer, since a later position cannot find what an earlier one did not; a smaller `from`
    // than before could therefore get a wrong hit.
    if (!valid_ || (found_ != std::string::npos && found_ < from)) {
      found_ = from < text_.size() ? text_.find(c_, from) : std::string::npos;
      valid_ = true;
    }
    return found_;
  }

 private:
  // Held by reference: the text must outlive the finder and stay unchanged while it is in use.
  const std::string& text_;
  char c_;
  size_t found_ = std::string::npos;
  bool valid_ = false;
};

// Every "<name>value</name>" with nothing between the two tags but text, in order, as
// CR LF, name, ": ", value; Summary and Notes are left to the comment.
std::string SimpleElements(const std::string& text) {
  std::string list;
  // One finder for each role, because only within a role do the positions never go back. The two
  // that look for ">" cannot be one: after the end of a closing tag, the next opening tag may
  // start further left.
  ForwardFinder openEnd(text, '>'), closeStart(text, '<'), closeEnd(text, '>');
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    if (open + 1 < text.size() && text[open + 1] == '/') continue;
    size_t nameEnd = openEnd.From(open + 1);
    if (nameEnd == std::string::npos) break;
    size_t close = closeStart.From(nameEnd + 1);
    if (close == std::string::npos) break;
    // The next tag opens another element, so this one is a container. In "<A><B>x</B></A>" the
    // "<A>" is dropped here and the "<B>" gives "B: x".
    if (close + 1 >= text.size() || text[close + 1] != '/') continue;
    size_t closeNameEnd = closeEnd.From(close + 1);
    if (closeNameEnd == std::string::npos) break;
    std::string_view name(text.data() + open + 1, nameEnd - open - 1);
    std::string_view closeName(text.data() + close + 2, closeNameEnd - close - 2);
    // The name is everything between the brackets, so a tag with attributes differs from its
    // closing tag and is left out.
    if (name != closeName || name == "Summary" || name == "Notes") continue;
    list += kCrLf;
    list.append(name);
    list += ": ";
    list.append(text, nameEnd + 1, close - nameEnd - 1);
  }
  return list;
}

// The text between the first "<tag>" and the first "</tag>" after it; false when either is missing.
bool ElementText(const std::string& text, const std::string& tag, std::string& value) {
  const std::string open = "<" + tag + ">";
  size_t start = text.find(open);
  if (start == std::string::npos) return false;
  start += open.size();
  size_t end = text.find("</" + tag + ">", start);
  if (end == std::string::npos) return false;
  value = text.substr(start, end - start);
  return true;
}

// Summary "S", Notes "N" and a Title "T" give "S", an empty line, "N", an empty line and "Title:
// T": the line end added after the notes and the one that starts each listed element make the
// second gap.
std::string ComicInfoComment(const std::string& text) {
  std::string comment, notes;
  ElementText(text, "Summary", comment);
  if (ElementText(text, "Notes", notes)) comment += (comment.empty() ? "" : "\r\n\r\n") + notes;
  if (!comment.empty()) comment += kCrLf;
  return comment + SimpleElements(text);
}

void ComicInfoFields(const std::string& text, std::vector<std::string>& fields) {
  std::string value;
  ElementText(text, "Writer", fields[0]);
  // Writer "A" and Penciller "B" give "A/B"; names that differ only in outer blanks count as the
  // same and are not repeated.
  if (ElementText(text, "Penciller", value) && platform::Trimmed(value, " ") != platform::Trimmed(fields[0], " ")) {
    fields[0] += (fields[0].empty() ? "" : "/") + value;
  }
  ElementText(text, "Year", fields[1]);
  // A month counts only together with a year: 2020 and 3 give "2020-3", while a month alone leaves
  // the date empty.
  if (!fields[1].empty() && ElementText(text, "Month", value)) fields[1] += "-" + value;
  ElementText(text, "Genre", fields[2]);
}

// The comment ends where the program's footer begins.
void CutFooter(std::string& comment) {
  size_t at = comment.find(InfoFileFooter());
  if (at == std::string::npos) at = comment.find(FormerInfoFileFooter());
  if (at != std::string::npos) comment.erase(at);
}

bool IsSmallFile(const std::string& path) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  // A file whose size cannot be told counts as too large and is not read.
  return !ec && size <= kMaxInfoFileBytes;
}

// A comment of blanks and line ends alone (an empty or blank info file) is nothing to show.
bool HasInformation() {
  if (modMainStart::CbInfoComment.find_first_not_of(" \t\r\n") != std::string::npos) return true;
  for (const std::string& field : modMainStart::CbInfoFields) {
    if (!field.empty()) return true;
  }
  return false;
}

}  // namespace

std::string InfoFileFooter() {
  return FooterWithAddress("https://" + std::string(modPUC::kMakerHost));
}

std::string PresentationBanner() {
  return std::string(kCrLf) + std::string(59, '-') + kCrLf +
         "PRESENTATION created using Pelmorad, it must be opened by Pelmorad to watch it properly." + kCrLf +
         "Pelmorad is a Free viewer of pictures, comics, magazines, books, images... in electronic format." + kCrLf +
         "Open, create, extract or print your cbr and cbz files with Pelmorad." + kCrLf + "https://" +
         std::string(modPUC::kMakerHost) + kCrLf;
}

std::string FormerInfoFileFooter() {
  return FooterWithAddress("http://" + std::string(modPUC::kMakerHost));
}

bool ClassifyArchiveEntry(const std::string& entryName, bool wantInfo, std::string& extension, bool& markerFlag,
                          std::string& presentationEntry, std::string& infoEntry, bool& fileInfoSeen,
                          bool& comicInfoSeen) {
  const std::string lower = platform::LowerCase1252(entryName);
  extension = modManageFiles::GetExtension(lower);
  // Tested before the names and extensions below, so that a resource entry such as
  // "__MACOSX/._info.txt" is never chosen as the description.
  if (lower.find("__macosx/") != std::string::npos || lower.find("__macosx\\") != std::string::npos) return true;
  if (lower == "improvedbypelmorad") {
    markerFlag = true;
    return true;
  }
  if (lower == "configpresentation.txt") {
    presentationEntry = entryName;
    return true;
  }
  if (!IsInfoCandidate(extension)) return false;
  // Once a "fileinfo.txt" has been seen the choice is closed, but further nfo, txt and xml entries
  // are still reported as no pages.
  if (wantInfo && !fileInfoSeen) ChooseInfoEntry(entryName, lower, extension, infoEntry, fileInfoSeen, comicInfoSeen);
  return true;
}

void LoadFileInfo(const std::string& folder, const std::string& fileName, const std::string& title, bool show) {
  using namespace modMainStart;
  CbInfoTitle = title;
  CReadWriteFile file;
  // The size is checked on the path that b_SetFile has just set, so the two tests must keep this
  // order.
  if (file.b_SetFile(folder, fileName, true, false) && IsSmallFile(file.GetPath())) {
    if (platform::LowerCase1252(modManageFiles::GetExtension(fileName)) == "xml") {
      ReadComicInfoXml(file, CbInfoComment, CbInfoFields, true);
    } else if (file.b_ReadAllLinesFileByHeader({InfoHeaders.begin(), InfoHeaders.end()}, CbInfoFields, true,
                                               CbInfoComment)) {
      CutFooter(CbInfoComment);
    }
  }
  core::CoreHooks& hooks = core::CurrentCoreHooks();
  if (show && hooks.IsShowFileInfoChecked() && HasInformation()) hooks.ShowFileInfoWindow();
}

bool ReadComicInfoXml(const CReadWriteFile& file, std::string& comment, std::vector<std::string>& fields,
                      bool wantComment) {
  comment.clear();
  // ComicInfoFields writes to indexes 0 to 2 without checking, so the three places must exist
  // before it is called.
  fields.assign(3, std::string());
  std::string text;
  if (!file.b_GetFileContent(text)) return false;
  if (wantComment) comment = ComicInfoComment(text);
  ComicInfoFields(text, fields);
  return true;
}

}  // namespace modArchiveInfo
