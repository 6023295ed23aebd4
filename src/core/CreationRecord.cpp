#include "core/CreationRecord.h"

#include <atomic>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Folders.h"
#include "platform/NameNumbers.h"
#include "platform/shell/FileSystem.h"

namespace core {
namespace {

constexpr std::string_view kRecordsFolder = "creations";
constexpr std::string_view kRecordPrefix = "Creation";
// More files than rar leaves in its folder, and a path: anything longer is no record of ours.
constexpr uint64_t kMaxRecordBytes = 16384;
constexpr size_t kMaxFiles = 256;

// What a record holds, a line each: the run's folder's name; the identities ("<device> <inode>")
// of the folder the entry was made in and of the entry; how many files it holds, and their
// identities; then the entry's path, to the end.
struct RecordedEntry {
  std::string runFolder;
  platform::MadeEntry made;
  std::vector<platform::FileIdentity> files;
};

std::string Encode(const platform::FileIdentity& identity) {
  return std::to_string(identity.device) + " " + std::to_string(identity.inode) + "\n";
}

std::string Encode(const RecordedEntry& record) {
  std::string text = record.runFolder + "\n" + Encode(record.made.folder) + Encode(record.made.entry) +
                     std::to_string(record.files.size()) + "\n";
  for (const platform::FileIdentity& file : record.files) text += Encode(file);
  return text + record.made.path;
}

// A number as Encode writes it, up to `end`.
bool ReadNumber(std::string_view& text, char end, uint64_t& number,
                uint64_t highest = std::numeric_limits<uint64_t>::max()) {
  const size_t at = text.find(end);
  const std::optional<uint64_t> read =
      at == std::string_view::npos ? std::nullopt : platform::NumberInName(text.substr(0, at), 0, highest);
  if (!read) return false;
  number = *read;
  text.remove_prefix(at + 1);
  return true;
}

bool ReadIdentity(std::string_view& text, platform::FileIdentity& identity) {
  return ReadNumber(text, ' ', identity.device) && ReadNumber(text, '\n', identity.inode);
}

std::optional<RecordedEntry> Decode(std::string_view text) {
  RecordedEntry record;
  const size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  record.runFolder = std::string(text.substr(0, lineEnd));
  text.remove_prefix(lineEnd + 1);
  uint64_t count = 0;
  if (!ReadIdentity(text, record.made.folder) || !ReadIdentity(text, record.made.entry) ||
      !ReadNumber(text, '\n', count, kMaxFiles))
    return std::nullopt;
  record.files.resize(count);
  for (platform::FileIdentity& file : record.files) {
    if (!ReadIdentity(text, file)) return std::nullopt;
  }
  record.made.path = std::string(text);
  return record;
}

void RemoveEntry(const RecordedEntry& record) {
  const std::filesystem::path path(record.made.path);
  // Only "<name>.pmtmp" and six letters or digits, as platform::CreateTemporaryBeside and
  // MakeFolderBeside name what they make.
  if (!path.is_absolute() || !platform::EndsAsTemporaryName(path.filename().string())) return;
  platform::RemoveMadeEntry(record.made, record.files);
}

// The records' folder in the run's folder `runFolder`.
std::string RecordsFolder(const std::string& runFolder) {
  return modManageFiles::AddBackslash(runFolder) + std::string(kRecordsFolder);
}

// A real folder of the user's, not a link.
bool IsOwnFolder(const std::string& path) {
  const platform::EntryStatus status = platform::StatusNoFollow(path);
  return status.isFolder && status.ownedByUser;
}

// "Creation" and the count Write gives it; or that name and the temporary part of a write that was
// replacing the record (platform::WriteFileAtomic) when the run was killed: the newer record.
bool IsRecordName(std::string_view name) {
  const std::string_view record = name.substr(0, name.find('.'));
  return record.starts_with(kRecordPrefix) &&
         platform::NumberInName(record.substr(kRecordPrefix.size()), 1, std::numeric_limits<int>::max()) &&
         (record == name || platform::IsTemporaryName(name, record));
}

// The records in the records' folder of `runFolder`.
std::vector<std::string> RecordsOf(const std::string& runFolder, const std::stop_token& stop) {
  std::vector<std::string> records;
  const std::string folder = RecordsFolder(runFolder);
  if (!IsOwnFolder(runFolder) || !IsOwnFolder(folder)) return records;
  platform::ScanEntries(folder, kRecordPrefix, [&](std::string_view name, const platform::EntryStatus& record) {
    if (IsRecordName(name) && !record.isLink && !record.isFolder && record.ownedByUser)
      records.push_back(folder + "/" + std::string(name));
    return !stop.stop_requested();
  });
  return records;
}

}  // namespace

CreationRecord::~CreationRecord() {
  if (file_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
  // The last record of the run takes its folder along; one with records left stays.
  std::filesystem::remove(std::filesystem::path(file_).parent_path(), ignored);
}

void CreationRecord::Made(const platform::MadeEntry& entry) {
  entry_ = entry;
  // The sweep runs elsewhere: only a whole path names the entry there.
  std::error_code error;
  entry_->path = std::filesystem::absolute(entry.path, error).string();
  files_.clear();
  Write();
}

void CreationRecord::Holds(const std::vector<platform::FileIdentity>& files) {
  files_ = files;
  if (entry_) Write();
}

void CreationRecord::Write() {
  static std::atomic<int> records{0};
  const std::string runFolder = platform::WithoutTrailingSlashes(modMainStart::TempFolder);
  if (file_.empty()) {
    if (runFolder.empty() || !platform::MakePrivateFolder(RecordsFolder(runFolder))) return;
    file_ = RecordsFolder(runFolder) + "/" + std::string(kRecordPrefix) + std::to_string(++records);
  }
  platform::WriteFileAtomic(file_, Encode({modManageFiles::GetFileName(runFolder), *entry_, files_}));
}

void RemoveRecordedCreations(const std::string& runFolder, const std::stop_token& stop) {
  const std::string name = modManageFiles::GetFileName(platform::WithoutTrailingSlashes(runFolder));
  if (!modManageFiles::IsRunFolderName(name)) return;
  for (const std::string& record : RecordsOf(runFolder, stop)) {
    std::string text;
    if (stop.stop_requested() || platform::ReadWholeFile(record, text, kMaxRecordBytes) != platform::ReadStatus::Ok)
      continue;
    const std::optional<RecordedEntry> entry = Decode(text);
    // A record that names another run's folder is none this run wrote.
    if (entry && entry->runFolder == name) RemoveEntry(*entry);
  }
}

}  // namespace core
