#include "core/CreationRecord.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/FileIdentity.h"
#include "platform/shell/FileSystem.h"

namespace core {
namespace {

constexpr std::string_view kRecordPrefix = "Creation";
constexpr std::string_view kEntryMark = ".pmtmp";
constexpr size_t kRandomLetters = 6;
// A folder's identity and a path: anything longer is no record of ours.
constexpr uint64_t kMaxRecordBytes = 8192;

// What a record holds: "<device> <inode>\n<path>", the folder the entry is made in and its path.
struct RecordedEntry {
  platform::FileIdentity folder;
  std::string path;
};

std::string Encode(const RecordedEntry& entry) {
  return std::to_string(entry.folder.device) + " " + std::to_string(entry.folder.inode) + "\n" + entry.path;
}

bool ReadNumber(std::string_view& text, char end, uint64_t& number) {
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || next == text.data() + text.size() || *next != end) return false;
  text.remove_prefix(static_cast<size_t>(next - text.data()) + 1);
  return true;
}

std::optional<RecordedEntry> Decode(std::string_view text) {
  RecordedEntry entry;
  if (!ReadNumber(text, ' ', entry.folder.device) || !ReadNumber(text, '\n', entry.folder.inode)) return std::nullopt;
  entry.path = std::string(text);
  return entry;
}

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "<name>.pmtmp" and six letters or digits, as platform::CreateTemporaryBeside and MakeFolderBeside
// name what they make.
bool IsCreationName(std::string_view name) {
  if (name.size() <= kEntryMark.size() + kRandomLetters) return false;
  const std::string_view letters = name.substr(name.size() - kRandomLetters);
  const std::string_view mark = name.substr(name.size() - kRandomLetters - kEntryMark.size(), kEntryMark.size());
  return mark == kEntryMark && std::all_of(letters.begin(), letters.end(), IsLetterOrDigit);
}

void RemoveEntry(const RecordedEntry& entry, const std::stop_token& stop) {
  const std::filesystem::path path(entry.path);
  const std::string name = path.filename().string();
  if (!path.is_absolute() || !IsCreationName(name)) return;
  platform::RemoveOwnEntry(path.parent_path().string(), entry.folder, name, stop);
}

}  // namespace

CreationRecord::~CreationRecord() {
  std::error_code ignored;
  if (!file_.empty()) std::filesystem::remove(file_, ignored);
}

platform::BeforeCreating CreationRecord::Notice() {
  return [this](const std::string& entry) { Note(entry); };
}

void CreationRecord::Note(const std::string& entry) {
  static std::atomic<int> records{0};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(entry, error);
  const std::optional<platform::FileIdentity> folder = platform::IdentityOf(path.parent_path().string());
  if (error || !folder) return;
  if (file_.empty()) {
    if (modMainStart::TempFolder.empty()) return;
    file_ =
        modManageFiles::AddBackslash(modMainStart::TempFolder) + std::string(kRecordPrefix) + std::to_string(++records);
  }
  platform::WriteFileAtomic(file_, Encode({*folder, path.string()}));
}

void RemoveRecordedCreations(const std::string& runFolder, const std::stop_token& stop) {
  const platform::EntryStatus status = platform::StatusNoFollow(runFolder);
  if (!status.isFolder || !status.ownedByUser) return;
  const std::string folder = modManageFiles::AddBackslash(runFolder);
  std::vector<std::string> records;
  platform::ScanEntries(folder, kRecordPrefix, [&](std::string_view name, const platform::EntryStatus& record) {
    if (!record.isLink && !record.isFolder && record.ownedByUser) records.push_back(folder + std::string(name));
    return !stop.stop_requested();
  });
  for (const std::string& record : records) {
    std::string text;
    if (stop.stop_requested() || platform::ReadWholeFile(record, text, kMaxRecordBytes) != platform::ReadStatus::Ok)
      continue;
    if (const std::optional<RecordedEntry> entry = Decode(text)) RemoveEntry(*entry, stop);
  }
}

}  // namespace core
