#pragma once

#include <stop_token>
#include <string>

#include "platform/Files.h"

// A creation under way beside the name the user chose (an archive made of the pages) makes a new
// entry there, a file or a folder named "<name>.pmtmp" and six letters, which takes the name once
// whole or goes. The entry's name is kept in a record in the run's work folder from before the
// entry exists until the creation is over, so that when the run is killed meanwhile, the start of
// a later run finds it through the record in the ended run's folder, without looking anywhere else
// on the disk.
namespace core {

class CreationRecord {
 public:
  CreationRecord() = default;
  // The creation is over (its entry has taken the name or is gone): the record goes.
  ~CreationRecord();
  CreationRecord(const CreationRecord&) = delete;
  CreationRecord& operator=(const CreationRecord&) = delete;

  // For the writer that makes the entry: each name it is about to take replaces the one recorded
  // before. Nothing is recorded while the run has no work folder.
  platform::BeforeCreating Notice();

 private:
  void Note(const std::string& entry);

  std::string file_;  // the record, "" while none was written
};

// The entries that the records in `runFolder`, the work folder of a run that has ended, name: each
// goes only while it is still what a creation made, a file or a folder of the user's (not a link)
// under a creation's name, in the very folder it was made in. The records themselves stay. Leaves
// off as soon as `stop` asks.
void RemoveRecordedCreations(const std::string& runFolder, const std::stop_token& stop = {});

}  // namespace core
