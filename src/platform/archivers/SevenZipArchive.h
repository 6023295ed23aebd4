#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Process.h"
#include "platform/archivers/UnpackCore.h"

// 7z and tar archives read a run of files at a time into a work folder: libarchive in the helper
// program (bounded like every libarchive run, see RarArchive.h), and 7zz for what the library
// cannot read. The files that count (unpack::FileCounter) are listed first, nothing unpacked; a
// run then unpacks them from one number on, in the archive's order, in one pass (a solid archive
// or a compressed tar is decompressed once for the whole run), up to a budget. Nothing is written
// outside the folder, only the run's files, and only regular files and folders are left in it.
namespace platform::sevenzip {

enum class Outcome {
  Done,           // every file listed, or the run unpacked as far as its budget goes
  Damaged,        // a damaged archive (or one needing more memory than the helper's limit); the
                  // files of the run before the damage are there
  Unreadable,     // encryption or a method the library lacks
  Stopped,        // the program passed a limit (UnpackRun::LimitMet) or crashed
  NoRoom,         // stopped before a file that would leave too little free space (7zz: not
                  // started, or stopped, when too little was free)
  WrongPassword,  // 7zz: the password did not fit (or none was given)
  Failed,         // could not run at all; `failure` is the text to show
};

// A file that counts: its stored name and size. Its number is its place in the listing.
struct Entry {
  std::string name;
  uint64_t size = 0;
};

// Maps a file, by its number and stored name, to a path relative to the folder; "" leaves it out.
using PlaceFn = std::function<std::string(size_t number, const std::string& storedName)>;

// One run: the files from number `from` on, until the next would take what the written files take
// on disk past `budgetBytes` (each reckoned as DiskBytesFor its size); none is written when less
// than `reserveBytes` would stay free.
struct Run {
  size_t from = 0;
  uint64_t budgetBytes = 0;
  uint64_t reserveBytes = 0;
};

// The files of `archive` that count (none larger than the run settings' `maxEntryBytes` but the
// pages, which no run unpacks), in order, through the helper. Unreadable when the library cannot
// read the headers.
Outcome ListWithLibrary(const std::string& archive, std::vector<Entry>& entries, std::string& failure,
                        const unpack::FileCaps& files = {});

// The same through `program` (7zz) as `l -slt -ba -- ARCHIVE`, `password` on its standard input
// (none: an empty input), under the limits of BoundedProgram::SevenZip (ProgramLimits.h) and the work
// of a reader of archives.
Outcome ListWithProgram(const std::string& program, const std::string& archive, const std::string& password,
                        std::vector<Entry>& entries, std::string& failure, const unpack::FileCaps& files = {});

// A run under way: its program unpacks into a stage beside the folder while the caller goes on,
// and each file of the run is placed in the folder as soon as it is whole, a second name of the
// staged file; what is placed stays as it is, never replaced by another file of its place. The
// helper tells each file it wrote; a file of 7zz is whole once it has its listed size, whatever
// follows it. The run ends when its program does, or when it is stopped (ending the object
// stops it); the stage then goes, and what was placed stays. Its program is polled by Poll and
// WaitUntil only.
class UnpackRun {
 public:
  ~UnpackRun();
  UnpackRun(const UnpackRun&) = delete;
  UnpackRun& operator=(const UnpackRun&) = delete;

  // Places the files written whole since the last look, and ends the run once its program ended, a
  // limit stopped it or (7zz) too little room is left; whether it still runs.
  bool Poll();
  // Polls until `enough` answers true or the run ends, the window's events running meanwhile
  // through the run settings' pump; the program's end requested stops it.
  void WaitUntil(const std::function<bool()>& enough);
  // Stops the program: the files written whole are placed, and the run ends.
  void Stop();
  bool Running() const { return running_; }
  // Whether the run is done with file number `number`: placed, left out, or the run ended.
  bool Reached(size_t number) const;
  // Once the run ended: how (Done also for a run stopped by Stop), and for Failed the text to show.
  Outcome Result() const { return outcome_; }
  const std::string& Failure() const { return failure_; }
  // For a run a limit stopped: which, in words ("it spent 10 s of processor time ..."); "" otherwise.
  std::string LimitMet() const;
  // The places written, in order, and what they take on disk.
  const std::vector<std::string>& Placed() const { return placed_; }
  uint64_t PlacedBytes() const { return placedBytes_; }

 private:
  friend std::unique_ptr<UnpackRun> StartWithLibrary(const std::string&, const std::string&, const PlaceFn&, const Run&,
                                                     const unpack::FileCaps&);
  friend std::unique_ptr<UnpackRun> StartWithProgram(const std::string&, const std::string&, const std::string&,
                                                     const std::string&, const PlaceFn&, const std::vector<Entry>&,
                                                     const Run&);
  UnpackRun(const std::string& folder, const PlaceFn& place) : folder_(folder), place_(place) {}
  // Ends before it started.
  void EndNow(Outcome outcome, const std::string& failure = "");
  // Ends as its program did not start: refused once the program's end is asked for, which is told
  // as a run the end stopped; otherwise Failed with `failure`.
  void EndUnstarted(const std::string& failure);
  void PlaceWritten(bool ended);
  void PlaceFile(const std::string& staged, size_t number, const std::string& name);
  void PlaceTold();
  void PlaceWhole(bool ended);
  // 7zz's run past the room it must leave.
  bool RoomGone();
  void End();
  void RemoveStage();

  std::string folder_, stage_;
  PlaceFn place_;
  ChildProcess child_;
  bool running_ = false;
  bool stopped_ = false;  // by Stop
  bool noRoom_ = false;
  Outcome outcome_ = Outcome::Done;
  std::string failure_;
  std::vector<std::string> placed_;
  uint64_t placedBytes_ = 0;
  // The helper's: the number of the first file, the files told, and how far its answer was read.
  bool library_ = false;
  size_t from_ = 0, told_ = 0, readTo_ = 0;
  // 7zz's: its output folder, its files in order with their numbers, the files landed, the room it
  // must leave.
  std::string program_, output_;
  std::vector<std::pair<size_t, Entry>> files_;
  size_t landed_ = 0;
  uint64_t reserveBytes_ = 0;
};

// Starts the run through the helper into `folder` (which exists). A run that ends at its budget
// is Done.
std::unique_ptr<UnpackRun> StartWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place,
                                            const Run& run, const unpack::FileCaps& files = {});

// Starts the run through `program` (7zz) with `password`: the files of `entries` (its own listing)
// from `from` on that fit the budget (RunFiles) are named in a list file, each with "/" in another
// (folders of its name left out), and it is run as
// `x -y -bd -spd -scsUTF-8 -i@LIST -oOUTPUT -x@EXCLUDED -aos -- ARCHIVE` (of files stored under one
// name, the first is written) under the limits of BoundedProgram::SevenZip and the work of a reader
// of archives, the lists and the output folder inside the stage. So it writes no other file, and no
// more than the budget (past it, or past its work, it is stopped: Stopped). NoRoom when less than
// the reserve is free before it starts, or once it made it so. Only files of their listed size are
// placed.
std::unique_ptr<UnpackRun> StartWithProgram(const std::string& program, const std::string& archive,
                                            const std::string& folder, const std::string& password,
                                            const PlaceFn& place, const std::vector<Entry>& entries, const Run& run);

// The runs above, waited for to their end; `placed` gets the places written.
Outcome UnpackWithLibrary(const std::string& archive, const std::string& folder, const PlaceFn& place, const Run& run,
                          std::string& failure, const unpack::FileCaps& files = {},
                          std::vector<std::string>* placed = nullptr);
Outcome UnpackWithProgram(const std::string& program, const std::string& archive, const std::string& folder,
                          const std::string& password, const PlaceFn& place, const std::vector<Entry>& entries,
                          const Run& run, std::string& failure, std::vector<std::string>* placed = nullptr);

// A run unpacks into a stage beside the folder, named after it: the folder's name, ".stage-" and
// six letters or digits, a folder of ours closed to others. Older versions left 7zz's list of
// names beside the stage, under its name and ".list", where such a list of an ended run may
// still lie. Of a name in the folder's parent: the name of the folder whose stage (or stage's
// list) it is; none for any other name.
struct StageName {
  std::string_view folder;
  bool list = false;  // the list file, not the stage
};
std::optional<StageName> StageNameOf(std::string_view name);

// The files of `entries` a run from `run.from` takes within its budget, by number: it ends before
// the first that does not fit, or that is larger than the run settings' `maxEntryBytes`, and before
// one whose path is a folder of an earlier one's or the other way round: 7zz cannot write a file and
// a folder of one name in one run.
std::vector<size_t> RunFiles(const std::vector<Entry>& entries, const Run& run);

// 7zz's `l -slt` listing: its files (neither folders nor links), in order.
std::vector<Entry> ParseProgramListing(const std::string& output);

}  // namespace platform::sevenzip
