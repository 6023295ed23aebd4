#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "containers/ArchiveWriter.h"

namespace containers {

// The user's rar program as an archiver. Its -ep names an entry after its file, so every entry
// is first placed in the run's temporary folder under its name; every 10 files, and at the end,
// one run of "rar a -ep ARCHIVE FILES..." adds them and they are deleted. ARCHIVE is the file name
// in a new private folder beside the chosen name, renamed onto that name once finished. The files
// rar writes in that folder are looked at while it runs and told to the creation's record, so
// that only they and the folder go, now or after a kill at the next start. A protected batch ends
// with "-p" alone: the password answers the program's questions on its terminal and never
// stands on its command line, where every local user could read it. A run is waited for with
// the window's events dispatched; one that the user cancels is killed. Exit status 0 and 1 (a
// warning) pass; any other, a failed start or a signal fail.
class RarProgramArchiver : public ArchiveWriter {
 public:
  static constexpr size_t kBatchSize = 10;
  // A smaller file is no archive the program made.
  static constexpr uint64_t kMinArchiveBytes = 152;

  RarProgramArchiver(std::string program, std::string password, std::function<bool()> cancelRequested);
  ~RarProgramArchiver() override;
  RarProgramArchiver(const RarProgramArchiver&) = delete;
  RarProgramArchiver& operator=(const RarProgramArchiver&) = delete;

  bool Open(const std::string& path) override;
  AddResult AddFile(const std::string& path, const std::string& name, bool encrypt, bool temporary) override;
  // Added alone, waited for to the end.
  AddResult AddBytes(std::string_view bytes, const std::string& name, bool encrypt) override;
  bool Finish() override;
  void Discard() override;
  bool CanEncrypt() const override { return true; }

 private:
  struct Waiting {
    std::string path;
    bool ours;  // placed there for the batch: deleted with it
  };
  AddResult RunBatch(bool cancellable);
  void DeleteWaiting();
  // What is in the folder now, told to the record when it changed.
  void NoteStaged();
  void RemoveStaging();

  std::string program_, password_, path_;
  std::optional<platform::MadeEntry> folder_;  // the private folder beside the name
  std::string staged_;                         // the archive in it
  std::vector<platform::FileIdentity> held_;   // the files rar wrote there, as last seen
  std::function<bool()> cancelRequested_;
  std::vector<Waiting> waiting_;
  bool batchEncrypted_ = false;
};

}  // namespace containers
