#pragma once

#include <string>
#include <vector>

#include "exports/modVideoRunner.h"

// The video made from rendered frame images with ffmpeg, one step after another: partial videos
// of consecutive images (an xfade script between them, or a plain concat), their join, the trim of
// a looped video, the sound track, and the finished video opened for the user.
namespace exports {

struct VideoPlan {
  std::string ffmpeg;
  std::string workFolder;  // ends with "/"; receives every intermediate file
  std::vector<std::string> images;
  std::vector<double> durations;  // seconds each image shows on its own
  double transition = 0;          // seconds; 0: no transitions
  bool randomTransition = false;
  std::string transitionName;  // as the list shows it ("Fade")
  int loops = 1;
  std::string audioFile;  // "" for none
  bool silentTrack = false;
  std::string output;
  bool playWhenDone = false;
};

// What the steps reach outside: the runner, the length message, the random source, the placing of
// the finished video, the player and the last caption.
class VideoSteps {
 public:
  virtual ~VideoSteps() = default;
  virtual bool Run(const FfmpegCommand& command, const std::string& watched, const std::string& step,
                   double& kilobytes) = 0;
  virtual void ShowTooBig(const std::string& message) = 0;
  virtual double Random() = 0;  // in [0, 1)
  // The finished video `staged` takes the chosen name `output`, replacing a file of that name at
  // once; false (told) when it could not.
  virtual bool Place(const std::string& staged, const std::string& output) = 0;
  virtual void Play(const std::string& video) = 0;
  // Pauses a second with the windows answering, then shows the caption.
  virtual void Finish(const std::string& caption) = 0;
};

// Command lines longer than this are split into chunks (and the join and trim report it).
inline constexpr size_t kCommandLengthLimit = 8100;

void BuildVideo(const VideoPlan& plan, VideoSteps& steps);

// A line of the join list, the path quoted as the concat demuxer reads it.
std::string JoinListLine(const std::string& path);

}  // namespace exports
