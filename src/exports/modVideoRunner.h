#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/EndRequest.h"

// One ffmpeg step of the video dialog's jobs: the program started with an argument list, its
// output file (or frame folder) watched for growth, the progress caption written, the program
// stopped on Cancel, on a stall or when no output comes, and the step judged.
namespace exports {

// An ffmpeg command line: the argument list that runs (the program first) and the text form a
// person reads, as a shell would take it.
struct FfmpegCommand {
  std::vector<std::string> arguments;
  std::string text;

  // A piece of the text form; the arguments take its words, split at blanks.
  FfmpegCommand& Add(const std::string& piece);
  // A path between double quotes in the text form; one argument, unchanged.
  FfmpegCommand& AddPath(const std::string& path);
};

// What a step needs of the dialog and the program: its progress line, its cancel flag, the clock,
// waits that keep the windows answering, and a message to the user.
class RunnerHost {
 public:
  virtual ~RunnerHost() = default;
  virtual void ShowProgress(const std::string& caption) = 0;
  virtual platform::CancelFlag& CancelFlag() = 0;
  // The program clock, in seconds.
  virtual double Seconds() = 0;
  virtual void Wait(double seconds) = 0;
  virtual void ShowFailure(const std::string& message) = 0;
};

// The watch's limits, in whole seconds where they are times.
struct RunnerLimits {
  int64_t growthSeconds = 40;    // an output must grow between two checks this far apart
  int64_t noOutputSeconds = 90;  // an output must appear within this
  int64_t quickSeconds = 2;      // a step ending sooner without output has failed at once
  int32_t maxFiles = 9999;       // frame folders stop here
  int maxKills = 30;
  double pauseSeconds = 0.3;  // between two passes
};

// Runs one step. `watched` is the output file, or in folder mode the frame folder (ending with
// "/"). `accumulated` carries what earlier steps made (kB, or files in folder mode) and gets this
// step's share on success. A failed step's output is deleted and the caption tells why. Whatever it
// wrote, a program that ended with an error status or by a kill not the watch's failed: the user is
// shown its last lines, as for one that stopped at once without output.
bool RunFFmpeg(const FfmpegCommand& command, const std::string& watched, RunnerHost& host, const std::string& step,
               double& accumulated, bool folderMode, int32_t expectedFiles, const RunnerLimits& limits = {});

// Seconds as hours, minutes and seconds, at least two digits each ("25:00:00" for 90000).
std::string uptimeToDHMS(int32_t inSeconds);

// The plain files a folder (a path ending in "/") holds, or the files a pattern in the path's last
// part matches; dot-files, folders and anything else are not counted; 0 when it cannot be read.
int32_t GetNumFilesInfolder(const std::string& as_Path);

// The captions of a step: while it runs and once it succeeded (kB and files).
std::string RunningKilobytesCaption(const std::string& step, double kilobytes);
std::string FinishedKilobytesCaption(const std::string& step, double kilobytes);
std::string RunningFilesCaption(const std::string& step, double files, int32_t expectedFiles);

}  // namespace exports
