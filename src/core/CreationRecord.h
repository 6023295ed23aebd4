#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/Files.h"

// A creation under way beside the name the user chose (an archive made of the pages) makes a new
// entry there, a file or a folder named "<name>.pmtmp" and six letters, which takes the name once
// whole or goes. From the moment the entry is made until the creation is over, a record in the
// run's work folder names it: its path, the identities of its folder and of the entry itself, and
// for a folder those of the files written in it. When the run is killed meanwhile, the start of a
// later run removes exactly what the creation made through the records in the ended run's folder,
// without looking anywhere else on the disk.
//
// The records lie in the folder "creations" of the run's own work folder ("PMTEMP", the process id
// and six letters), which nothing but a record makes: an extraction into the run's folder writes a
// file under a name of one level (a page's or a side file's, with its extension or ".pmtmp." put
// in) or a folder "unar-" and six letters, and archives unpacked with their folders go to folders
// of their own ("PMTEMPCACHE_…", "PMTEMP7Z…"), where no record is read. Each record also names the
// run's folder, six random letters included, which no archive can know beforehand.
namespace core {

class CreationRecord : public platform::CreationNotices {
 public:
  CreationRecord() = default;
  // The creation is over (its entry has taken the name or is gone): the record goes.
  ~CreationRecord() override;
  CreationRecord(const CreationRecord&) = delete;
  CreationRecord& operator=(const CreationRecord&) = delete;

  // For the writer that makes the entry: each entry made replaces the one recorded before. Nothing
  // is recorded while the run has no work folder.
  void Made(const platform::MadeEntry& entry) override;
  void Holds(const std::vector<platform::FileIdentity>& files) override;

 private:
  void Write();

  std::string file_;  // the record, "" while none was written
  std::optional<platform::MadeEntry> entry_;
  std::vector<platform::FileIdentity> files_;
};

// The entries that the records in `runFolder`, the work folder of a run that has ended, name: each
// goes only while it is still what the creation made (platform::RemoveMadeEntry). Folders of any
// other kind are not read. The records themselves stay. Leaves off as soon as `stop` asks.
void RemoveRecordedCreations(const std::string& runFolder, const std::stop_token& stop = {});

}  // namespace core
