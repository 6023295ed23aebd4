#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The windows of other parts that the main window's open commands show, each modal over `owner`.
// Each default shows the real window.
// A seam because a modal window waits for a person: tests install their own to play its answers.
namespace mainwindow {

class OpenCommandHooks {
 public:
  virtual ~OpenCommandHooks() = default;

  // The comic manager (frmSearchCb): empties frmMain.m_sOpenFileSearched when it loads and puts
  // the full path of the comic the user accepts there.
  virtual void ShowfrmSearchCb(tk::Form& owner);
  // The page thumbnails (frmPreview): goes to the page picked; sets PreviewClosedByShortcut when
  // the boss key closed it.
  virtual void ShowfrmPreview(tk::Form& owner);
  // The video window (frmToVideo): creates a video from the pages when VideoCreateMode is set,
  // else extracts the frames of a video into a list of images.
  virtual void ShowfrmToVideo(tk::Form& owner);
};

inline OpenCommandHooks& CurrentOpenCommandHooks() {
  return core::HookSlot<OpenCommandHooks>::Current();
}
using ScopedOpenCommandHooks = core::HookSlot<OpenCommandHooks>::Scoped;

}  // namespace mainwindow
