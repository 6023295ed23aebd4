#pragma once

#include "core/HookSlot.h"

class frmToVideo;
namespace exports {
struct VideoPlan;
}  // namespace exports

// What the video dialog's OK reaches beyond the dialog: the frames taken from a video (its checks
// and the job, in extract mode) and the video built from rendered frames. Each
// default does the real work.
// A seam because each starts ffmpeg: tests install their own to play its runs.
namespace exports {

class VideoJobHooks {
 public:
  virtual ~VideoJobHooks() = default;
  // False when a message stopped OK.
  virtual bool ExtractChecks(frmToVideo& dialog);
  virtual void ExtractFrames(frmToVideo& dialog);
  virtual void BuildVideo(frmToVideo& dialog, const VideoPlan& plan);
};

inline VideoJobHooks& CurrentVideoJobHooks() {
  return core::HookSlot<VideoJobHooks>::Current();
}
using ScopedVideoJobHooks = core::HookSlot<VideoJobHooks>::Scoped;

}  // namespace exports
