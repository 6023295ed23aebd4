#pragma once

#include "core/HookSlot.h"

class frmToVideo;
namespace exports {
struct VideoPlan;
}

// What the video dialog's OK reaches beyond the dialog: the frames taken from a video (its checks
// and its job, in extract mode) and the video built from rendered frames. Until the extraction
// exists its checks pass and it does nothing; the video is built by the dialog's own steps. Tests
// install their own.
namespace exports {

class VideoJobs {
 public:
  virtual ~VideoJobs() = default;
  // False when a message stopped OK.
  virtual bool ExtractChecks(frmToVideo& /*dialog*/) { return true; }
  virtual void ExtractFrames(frmToVideo& /*dialog*/) {}
  virtual void BuildVideo(frmToVideo& dialog, const VideoPlan& plan);
};

inline VideoJobs& CurrentVideoJobs() {
  return core::HookSlot<VideoJobs>::Current();
}
using ScopedVideoJobs = core::HookSlot<VideoJobs>::Scoped;

}  // namespace exports
