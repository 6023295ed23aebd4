#pragma once

#include "core/HookSlot.h"

namespace tk {
class Form;
}

// The windows of other parts that the main window's open commands show, each modal over `owner`.
// Until a window exists it shows nothing and changes nothing; tests install their own to play one.
namespace mainwindow {

class OpenCommandWindows {
 public:
  virtual ~OpenCommandWindows() = default;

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

inline OpenCommandWindows& CurrentOpenCommandWindows() {
  return core::HookSlot<OpenCommandWindows>::Current();
}
using ScopedOpenCommandWindows = core::HookSlot<OpenCommandWindows>::Scoped;

}  // namespace mainwindow
