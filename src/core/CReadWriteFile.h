#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"

// The one class through which the program reads and writes its small text files. An object is
// bound to one path; every operation opens the file, does its work and closes it again, so
// another instance may change the file between two calls. Every operation answers success.
//
// Reading takes each line that is valid UTF-8 as it is and any other line as Windows-1252; a
// line ends at CR LF, a lone CR or a lone LF, and there is no empty line after a final line end.
// Writing gives UTF-8 with CR LF after every line, through a temporary file renamed into place,
// so a failed write leaves the old file whole. A file without its owner's write permission is
// neither written nor erased. Arrays are indexed from 0; mismatched arrays give false.
class CReadWriteFile {
 public:
  // Binds the object to `a_sPath` (always, even when the answer is false). True when the path
  // exists; otherwise, with `CreateFile` and not `a_bHasToExits`, creates an empty file.
  bool b_SetPath(const std::string& a_sPath, bool a_bHasToExits, bool CreateFile);
  // b_SetPath of the folder (with one "/" added when it lacks one) followed by the file name.
  bool b_SetFile(const std::string& a_sFolder, const std::string& a_sFile, bool a_bHasToExits, bool CreateFile);
  const std::string& GetPath() const { return m_sPath; }

  // Line i (from 0); "" past the end of the file.
  bool b_ReadOneLine(int32_t i, std::string& a_sData) const;
  // Fills every entry of the array with the file's lines in order, "" past its end.
  bool b_ReadLinesRequested(std::vector<std::string>& a_vOutputdata) const;
  // All lines; an empty file gives one empty entry.
  bool b_ReadAllLinesFile(std::vector<std::string>& a_vOutputdata) const;
  // All lines but the empty ones after the first (the first line is always kept).
  bool b_ReadAllLinesNotemptyFile(std::vector<std::string>& a_vOutputdata) const;
  // For each header, the rest of the last line that begins with it (leading blanks of both
  // ignored, letter case counts). Lines that match no header go to `a_sRestLines`, each
  // followed by CR LF, when `b_ReadRestLines`.
  bool b_ReadAllLinesFileByHeader(const std::vector<std::string>& a_vHeaders, std::vector<std::string>& a_vOutputdata,
                                  bool b_ReadRestLines, std::string& a_sRestLines) const;
  // Every line followed by CR LF.
  bool b_ReadFileToString(std::string& a_sContent) const;
  // The whole file as it stands, line ends included.
  bool b_GetFileContent(std::string& a_sFileContent) const;

  // What a merge runs on the file's lines right after reading them: it may change the data and
  // its flags (the merge reads them afterwards).
  using AfterRead = std::function<void(const std::vector<std::string>& fileLines)>;
  // The merge writer: the file's lines, with the flagged entries of the data put in their
  // place, written back as exactly as many lines as the data has. The flags are cleared only
  // when the write succeeded. With `a_bReplaceAll`, the data is written whole. `afterRead` runs
  // only when the file was read. A crash just after a merge may leave the file's previous
  // version, whole: merges come in bursts, and waiting for the folder each time doubled their cost.
  bool b_Replacelines(const std::vector<std::string>& a_vInputData, std::vector<bool>& a_vInputDataModif,
                      bool a_bReplaceAll, const AfterRead& afterRead = {});
  // Rewrites the file with the entries, one per line; empty ones are left out when asked.
  bool b_WriteLines(const std::vector<std::string>& a_vInputData, bool bIgnoreEmpty);
  // Rewrites the file with one text followed by CR LF.
  bool b_WriteContent(const std::string& s_content);
  // Rewrites the file with one line per value: its header (without leading blanks), then the
  // value. False unless there are at least as many headers as values.
  bool b_WriteLinesWithHeaders(const std::vector<std::string>& a_vInputData,
                               const std::vector<std::string>& a_vHeaders);
  // Sets line i and rewrites the file. With `b_has_to_be_read`, the file must exist, reach line
  // i, and have `s_first_line_check` as its first line afterwards; otherwise missing lines are
  // added empty.
  bool b_ModifyOneLine(int32_t i, const std::string& a_sData, bool b_has_to_be_read,
                       const std::string& s_first_line_check);
  // Appends one line, optionally after the time of day; with `a_bCheckSize`, the oldest text
  // is first cut so that the file keeps about 90 % of `a_lSizeLimit` bytes.
  bool b_AppendOneLine(const std::string& a_sData, bool a_bAddTime, bool a_bCheckSize, int32_t a_lSizeLimit);
  // Make the file empty, creating it when missing.
  bool b_ResetFile();
  bool b_EraseContent();
  // Deletes the file; true when it is missing.
  bool b_EraseFile();

 private:
  bool b_PathExists() const;
  bool b_CreateEmpty();
  bool ReadLines(std::vector<std::string>& lines) const;
  bool WriteText(const std::string& text, platform::Durability durability = platform::Durability::Always);

  std::string m_sPath;
};
