#pragma once

#include <string>
#include <vector>

// The desktop's opener replaced for one test: an `xdg-open` script first on the PATH that appends
// each start's arguments to a file, or (Missing) no `xdg-open` on the PATH at all. The PATH is
// put back when the object goes.
namespace pmtest {

class RecordingOpener {
 public:
  enum Kind { Recording, Missing };
  explicit RecordingOpener(Kind kind = Recording);
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // One entry per start so far: its one argument; a start with another number of arguments shows
  // as "<count, tab, each argument and a tab between>".
  std::vector<std::string> Targets() const;
  // Waits up to 10 s until `count` starts are recorded (the opener runs detached), then Targets().
  std::vector<std::string> WaitForTargets(size_t count) const;

 private:
  std::string record_;
  std::string savedPath_;
  bool hadPath_ = false;
};

}  // namespace pmtest
