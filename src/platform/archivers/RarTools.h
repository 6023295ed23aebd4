#pragma once

#include <string>
#include <vector>

#include "platform/archivers/RarArchive.h"

// lsar and unar (the Debian package unar), for what libarchive does not read: encrypted entries
// and archives whose headers are encrypted. They take entries by index, never by name (their
// names are wildcard patterns), and are asked for the password on their terminal.
namespace platform::rar {

struct ToolEntry {
  std::string name;
  std::string index;
  bool directory = false;  // known from lsar's JSON only
};

// The entries of an archive with encrypted headers, in archive order, from plain lsar (its
// JSON mode never asks for the password). A code: kOk, kBadData (wrong password or damage) or
// kFailure with `failure` set (lsar missing, or stopped past its limits).
int ListWithTools(const std::string& path, const std::string& password, std::vector<ToolEntry>& entries,
                  std::string& failure);

// The entries with their indexes from lsar -j; same codes.
int IndexWithTools(const std::string& path, std::vector<ToolEntry>& entries, std::string& failure);

// unar unpacks entry `index` into a fresh private folder; on success its one file is moved onto
// `target`, anything else is deleted. kOk, kWrongPassword, kCreateError, kBadData, or kFailure,
// also when unar was stopped past its limits (BoundedProgram::Unar: no page larger than
// kMaxPageBytes, and nothing past `maxBytes` in all; `failure` names the limit and the page).
// lsar runs under BoundedProgram::Lsar; a stop past its limits is kFailure too.
int ExtractWithUnar(const std::string& path, const std::string& index, const std::string& password,
                    const std::string& target, std::string& failure, uint64_t maxBytes = UINT64_MAX);

// The entries of a JSON listing of lsar (its objects in "lsarContents"), with their indexes and
// whether they are folders, in order; none when an entry lacks its name or index.
std::vector<ToolEntry> ParseLsarJson(const std::string& json);
// The names of plain lsar's output after a password question (or without one).
std::vector<std::string> ParseLsarLines(const std::string& output);

}  // namespace platform::rar
