/*
 * Reads and rewrites small text files as lists of lines, or as one text. The line readers all go
 * through ReadLines, which decodes and splits the whole file, while b_GetFileContent decodes it
 * without splitting. Every change, even of one line, builds the full new text and ends in
 * WriteText, which replaces the file. The only state kept between calls is the path, so b_SetPath
 * or b_SetFile has to come first: with an empty path WriteText refuses.
 */
#include "core/CReadWriteFile.h"

#include <filesystem>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
// No file the program writes comes near this many lines; a larger index is a caller's error.
constexpr int32_t kMaxLineIndex = 1 << 20;

// "a\r\nb\n\nc" gives "a", "b", "" and "c": CR LF counts as one end, an empty line in the middle
// is kept, and a last line without an end still counts.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string JoinLines(const std::vector<std::string>& lines, bool ignoreEmpty) {
  std::string text;
  for (const std::string& line : lines) {
    if (ignoreEmpty && line.empty()) continue;
    text += line;
    text += kLineEnd;
  }
  return text;
}

// Drops the oldest text so that, with a line of `lineLength` bytes appended, the file keeps
// about 90 % of `limit` bytes. The cut falls at a character, not at a line. False when the
// text is too short to hold its final line end.
bool CutToSizeLimit(std::string& content, int64_t lineLength, int64_t limit) {
  const int64_t size = static_cast<int64_t>(content.size());
  if (size <= limit - lineLength) return true;
  if (size < 2) return false;
  // The final line end comes off before the cut and is put back after it, so the appended line
  // starts on a line of its own even when nothing else is left.
  const std::string kept = content.substr(0, content.size() - 2);
  const int64_t k = static_cast<int64_t>(modMainStart::RoundHalfToEven(static_cast<double>(limit) / 10));
  // With limit 1000, a line of 50 and a size of 980, k is 100 and start is 100 + 50 + 980 - 1000 -
  // 1 = 129. That keeps 849 bytes, and 903 once both line ends and the new line are added. start
  // cannot be negative, since the first test leaves lineLength + size - limit at 1 or more. The
  // loop below then steps over UTF-8 continuation bytes, so no character is split.
  int64_t start = (limit - lineLength > k ? k : 0) + lineLength + size - limit - 1;
  while (start < static_cast<int64_t>(kept.size()) && (static_cast<unsigned char>(kept[start]) & 0xC0) == 0x80) ++start;
  content =
      (start < static_cast<int64_t>(kept.size()) ? kept.substr(static_cast<size_t>(start)) : std::string()) + kLineEnd;
  return true;
}

}  // namespace

bool CReadWriteFile::b_SetPath(const std::string& a_sPath, bool a_bHasToExits, bool CreateFile) {
  m_sPath = a_sPath;
  if (b_PathExists()) return true;
  // Creation is tried only for a missing path, so an existing file is never emptied here.
  return !a_bHasToExits && CreateFile && b_CreateEmpty();
}

bool CReadWriteFile::b_SetFile(const std::string& a_sFolder, const std::string& a_sFile, bool a_bHasToExits,
                               bool CreateFile) {
  return b_SetPath(modManageFiles::AddBackslash(a_sFolder) + a_sFile, a_bHasToExits, CreateFile);
}

bool CReadWriteFile::b_ReadOneLine(int32_t i, std::string& a_sData) const {
  std::vector<std::string> lines;
  if (i < 0 || !ReadLines(lines)) return false;
  // An index past the end is still a success; only a negative index or a failed read gives false,
  // and then a_sData keeps its old value.
  a_sData = static_cast<size_t>(i) < lines.size() ? lines[static_cast<size_t>(i)] : std::string();
  return true;
}

bool CReadWriteFile::b_ReadLinesRequested(std::vector<std::string>& a_vOutputdata) const {
  std::vector<std::string> lines;
  if (!ReadLines(lines)) return false;
  for (size_t k = 0; k < a_vOutputdata.size(); ++k) a_vOutputdata[k] = k < lines.size() ? lines[k] : std::string();
  return true;
}

bool CReadWriteFile::b_ReadAllLinesFile(std::vector<std::string>& a_vOutputdata) const {
  std::vector<std::string> lines;
  if (!ReadLines(lines)) return false;
  // b_ReadAllLinesNotemptyFile takes lines.front() without a test and relies on this entry.
  if (lines.empty()) lines.emplace_back();
  a_vOutputdata = std::move(lines);
  return true;
}

bool CReadWriteFile::b_ReadAllLinesNotemptyFile(std::vector<std::string>& a_vOutputdata) const {
  std::vector<std::string> lines;
  if (!b_ReadAllLinesFile(lines)) return false;
  a_vOutputdata.assign(1, lines.front());
  for (size_t k = 1; k < lines.size(); ++k) {
    if (!lines[k].empty()) a_vOutputdata.push_back(std::move(lines[k]));
  }
  return true;
}

bool CReadWriteFile::b_ReadAllLinesFileByHeader(const std::vector<std::string>& a_vHeaders,
                                                std::vector<std::string>& a_vOutputdata, bool b_ReadRestLines,
                                                std::string& a_sRestLines) const {
  std::vector<std::string> lines;
  if (!b_ReadAllLinesFile(lines)) return false;
  std::vector<std::string> headers;
  for (const std::string& header : a_vHeaders) headers.push_back(WithoutLeadingBlanks(header));
  a_vOutputdata.assign(a_vHeaders.size(), std::string());
  a_sRestLines.clear();
  for (const std::string& line : lines) {
    const std::string text = WithoutLeadingBlanks(line);
    bool matched = false;
    for (size_t j = 0; j < headers.size(); ++j) {
      // There is no break on a match: a line that begins with two of the headers fills both
      // entries, and a later line overwrites an earlier one. A header that is empty or all blanks
      // matches every line, which leaves nothing for a_sRestLines.
      if (text.compare(0, headers[j].size(), headers[j]) != 0) continue;
      a_vOutputdata[j] = text.substr(headers[j].size());
      matched = true;
    }
    // The rest gets the line as read, with its leading blanks.
    if (!matched && b_ReadRestLines) a_sRestLines += line + kLineEnd;
  }
  return true;
}

bool CReadWriteFile::b_ReadFileToString(std::string& a_sContent) const {
  std::vector<std::string> lines;
  if (!b_ReadAllLinesFile(lines)) return false;
  // Line ends come out as CR LF whatever the file uses, and an empty file gives a single CR LF
  // because of its one empty entry.
  a_sContent = JoinLines(lines, false);
  return true;
}

bool CReadWriteFile::b_GetFileContent(std::string& a_sFileContent) const {
  std::string bytes;
  if (!b_PathExists() || platform::ReadWholeFile(m_sPath, bytes) != platform::ReadStatus::Ok) return false;
  a_sFileContent = platform::DecodeText(bytes);
  return true;
}

bool CReadWriteFile::b_Replacelines(const std::vector<std::string>& a_vInputData, std::vector<bool>& a_vInputDataModif,
                                    bool a_bReplaceAll, const AfterRead& afterRead) {
  // This path reads nothing, does not run afterRead and leaves the flags as they are.
  if (a_bReplaceAll) return b_WriteLines(a_vInputData, false);
  if (a_vInputDataModif.size() != a_vInputData.size()) return false;
  // The size of the data fixes the number of lines: a file of A, B, C merged with x, y, where only
  // y is flagged, becomes A, y.
  std::vector<std::string> merged(a_vInputData.size());
  if (!b_ReadLinesRequested(merged)) return false;
  // Must run before the loop, which picks up the changes it makes to the data and flags. It must
  // not shrink either array, as the loop indexes both up to the size taken above.
  if (afterRead) afterRead(merged);
  for (size_t k = 0; k < merged.size(); ++k) {
    if (a_vInputDataModif[k]) merged[k] = a_vInputData[k];
  }
  // A failed write keeps the flags, so the next merge writes the changes again.
  if (!WriteText(JoinLines(merged, false), platform::Durability::ReplacedNameMayLag)) return false;
  a_vInputDataModif.assign(a_vInputDataModif.size(), false);
  return true;
}

bool CReadWriteFile::b_WriteLines(const std::vector<std::string>& a_vInputData, bool bIgnoreEmpty) {
  return WriteText(JoinLines(a_vInputData, bIgnoreEmpty));
}

bool CReadWriteFile::b_WriteContent(const std::string& s_content) {
  return WriteText(s_content + kLineEnd);
}

bool CReadWriteFile::b_WriteLinesWithHeaders(const std::vector<std::string>& a_vInputData,
                                             const std::vector<std::string>& a_vHeaders) {
  if (a_vInputData.size() > a_vHeaders.size()) return false;
  std::vector<std::string> lines;
  for (size_t k = 0; k < a_vInputData.size(); ++k)
    lines.push_back(WithoutLeadingBlanks(a_vHeaders[k]) + a_vInputData[k]);
  return b_WriteLines(lines, false);
}

bool CReadWriteFile::b_ModifyOneLine(int32_t i, const std::string& a_sData, bool b_has_to_be_read,
                                     const std::string& s_first_line_check) {
  // The bound comes before the resize below, so a wild index cannot make the file grow without
  // limit.
  if (i < 0 || i > kMaxLineIndex) return false;
  const size_t needed = static_cast<size_t>(i) + 1;
  std::vector<std::string> lines;
  const bool read = b_ReadAllLinesFile(lines);
  if (b_has_to_be_read && (!read || lines.size() < needed)) return false;
  if (!read) lines.clear();
  if (lines.size() < needed) lines.resize(needed);
  lines[static_cast<size_t>(i)] = a_sData;
  // Tested after the change, so for i = 0 it compares the new text itself. Nothing has been
  // written yet, and a false answer leaves the file alone.
  if (b_has_to_be_read && lines.front() != s_first_line_check) return false;
  return b_WriteLines(lines, false);
}

bool CReadWriteFile::b_AppendOneLine(const std::string& a_sData, bool a_bAddTime, bool a_bCheckSize,
                                     int32_t a_lSizeLimit) {
  const std::string line = a_bAddTime ? modMainStart::TimeNowForFile() + " " + a_sData : a_sData;
  std::string content;
  if (b_PathExists()) {
    // Giving up here matters: going on with empty content would replace the whole file by the one
    // new line.
    if (!b_GetFileContent(content)) return false;
    if (a_bCheckSize && !CutToSizeLimit(content, static_cast<int64_t>(line.size()), a_lSizeLimit)) return false;
  }
  return WriteText(content + line + kLineEnd);
}

bool CReadWriteFile::b_ResetFile() {
  return b_CreateEmpty();
}

bool CReadWriteFile::b_EraseContent() {
  return b_CreateEmpty();
}

bool CReadWriteFile::b_EraseFile() {
  if (!b_PathExists()) return true;
  std::error_code ec;
  // std::filesystem::remove would also delete an empty folder, so folders are refused first.
  if (std::filesystem::is_directory(m_sPath, ec) || modManageFiles::IsReadOnlyFile(m_sPath)) return false;
  return std::filesystem::remove(m_sPath, ec) && !ec;
}

bool CReadWriteFile::b_PathExists() const {
  return modManageFiles::PathExists(m_sPath);
}

bool CReadWriteFile::b_CreateEmpty() {
  return WriteText(std::string());
}

bool CReadWriteFile::ReadLines(std::vector<std::string>& lines) const {
  std::string bytes;
  if (!b_PathExists() || platform::ReadWholeFile(m_sPath, bytes) != platform::ReadStatus::Ok) return false;
  // Assigned only after a successful read, so a failure leaves the caller's list untouched.
  lines = SplitLines(platform::DecodeText(bytes));
  return true;
}

// Every write ends here. Only b_Replacelines passes a durability of its own; the others take the
// default.
bool CReadWriteFile::WriteText(const std::string& text, platform::Durability durability) {
  if (m_sPath.empty()) return false;
  // A file that is a link is written where the link points, so the link stays a link.
  std::error_code ec;
  std::filesystem::path target = m_sPath;
  // symlink_status looks at the link itself; status would follow it and never report a link.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
    target = std::filesystem::weakly_canonical(target, ec);
    if (ec) return false;
  }
  // The folder's permissions would let the file be replaced; the file's own say no.
  if (modManageFiles::IsReadOnlyFile(target.string())) return false;
  return platform::WriteFileAtomic(target.string(), text, durability);
}
