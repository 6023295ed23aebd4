#pragma once

#include "core/HookSlot.h"

class frmToVideo;

// What the video dialog's OK starts: the video made from the pages (create mode) or the frames
// taken from a video (extract mode). The job runs inside OK's click, dispatching events, with the
// dialog's progress line and its cancel flag. Until the jobs exist OK starts nothing; tests install
// their own.
namespace exports {

class VideoJobs {
 public:
  virtual ~VideoJobs() = default;
  virtual void CreateVideo(frmToVideo& /*dialog*/) {}
  virtual void ExtractFrames(frmToVideo& /*dialog*/) {}
};

inline VideoJobs& CurrentVideoJobs() {
  return core::HookSlot<VideoJobs>::Current();
}
using ScopedVideoJobs = core::HookSlot<VideoJobs>::Scoped;

}  // namespace exports
