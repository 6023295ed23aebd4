/*
 * Checks two properties over arbitrary bytes: a listing must survive a round trip through its text
 * form with names that stay inside their folder, and an extraction must leave one bounded regular
 * file or nothing. The listing check works in memory, while the extraction check writes the bytes
 * to a file in the caller's folder and removes it before answering. An input that cannot be
 * written to disk counts as held.
 */
#include "RarFuzzTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "containers/modArchiveNames.h"
#include "platform/archivers/RarCodes.h"
#include "platform/archivers/RarCore.h"
#include "platform/archivers/RarHeaders.h"

namespace rarfuzz {

bool FuzzRarListing(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::rar::WalkRarBytes(bytes);
  const platform::rar::CoreListing listing = platform::rar::ListArchiveBytes(bytes);
  platform::rar::CoreListing back;
  if (!platform::rar::Parse(platform::rar::Serialize(listing), back)) return false;
  if (back.entries.size() != listing.entries.size() || back.code != listing.code ||
      back.skipFailed != listing.skipFailed) {
    return false;
  }
  for (size_t i = 0; i < listing.entries.size(); ++i) {
    const platform::rar::CoreEntry& entry = listing.entries[i];
    if (back.entries[i].name != entry.name || back.entries[i].encrypted != entry.encrypted) return false;
    // What a lister and an extractor make of the name: a page or not, and a file inside its folder.
    const std::string file = modArchiveNames::ExtractedFileName(entry.name);
    if (file.rfind("../", 0) == 0 || file.find("/../") != std::string::npos || (!file.empty() && file[0] == '/')) {
      return false;
    }
    // The answer is dropped: the call only runs the classifier on whatever follows the last dot,
    // which for "a.b/c" is "b/c".
    const size_t dot = entry.name.rfind('.');
    modArchiveNames::IsPageExtension(dot == std::string::npos ? "" : entry.name.substr(dot + 1));
  }
  return true;
}

bool FuzzRarExtraction(const uint8_t* data, size_t size, const std::string& folder) {
  namespace fs = std::filesystem;
  namespace rar = platform::rar;
  const std::string archive = folder + "/fuzzed.rar";
  if (FILE* file = std::fopen(archive.c_str(), "wb")) {
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) return true;  // the disk's trouble, not the reader's
  } else {
    return true;
  }
  const rar::CoreListing listing = rar::ListArchive(archive);
  // A few entries are enough to reach every kind of header; each is read from the start again.
  const size_t entries = std::min<size_t>(listing.entries.size(), 4);
  bool held = true;
  for (size_t i = 0; i < entries && held; ++i) {
    const std::string target = folder + "/page";
    const int code = rar::ExtractEntry(archive, i, target, listing.entries[i].name, kFuzzEntryCap);
    struct stat status {};
    // lstat does not follow a symbolic link, so a link left at the target fails the regular file
    // test below.
    const bool exists = lstat(target.c_str(), &status) == 0;
    // Fails both ways: kOk without a file, and an error code with one.
    if (exists != (code == rar::kOk)) held = false;
    if (exists && (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kFuzzEntryCap)) held = false;
    // Removed before the scan, so that the archive is the only name allowed in the folder and the
    // next entry starts without a target.
    unlink(target.c_str());
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
      if (item.path().filename() != "fuzzed.rar") held = false;
    }
  }
  unlink(archive.c_str());
  return held;
}

}  // namespace rarfuzz
