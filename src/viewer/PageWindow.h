#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/ScrollBar.h"
#include "viewer/ViewSettings.h"
#include "viewer/ZoomGeometry.h"

namespace modVisualFunctions {
struct PageLoadResult;
}

// The main window as the page engine sees it: the viewport and the page pictures it composes into,
// the scroll bars and the room the window leaves the page, the view settings it reads, and the
// notices that tell the window what the engine decided. The main window implements this and
// attaches itself, so the engine never includes it nor looks for it; a test attaches a stand-in.
namespace viewer {

// What a show of pages decided, for the window to put its caption, page list, commands and page
// number right, and what a layout did, for the window to follow it with its indicators, scroll
// handlers, music strip and magnifier. Pages are numbers in the list; second -1 is none.
struct PagesNotice {
  enum class Stage {
    Chosen,         // the pages to show are settled: the list selects them; the caption is kept
    Loading,        // the pages are loading: the caption names them, as loading
    NotLoaded,      // nothing could be loaded: the list selects the pages on screen again
    Abandoned,      // the show ended before anything reached the screen: the window follows the pages
                    // on screen (CurrentPage) again, the kept caption when there are none
    Shown,          // the pages are on screen: commands, list and full-screen page number follow them
    Settled,        // the show is over, or the shown pages were renumbered: caption and list final
    ArchiveGone,    // the open archive's file went away: a running slideshow stops
    LaidOut,        // a view command sized the page: check marks, lit buttons and zoom commands follow
    BarSet,         // a scroll bar stands at its new value: the page moves to it
    BarsPlaced,     // the scroll bars are set up: the music strip is placed again beside them
    Composed,       // the pages were composed at the new zoom: the magnifier is drawn again, all of it
    ListChanged,    // pages left the list: the page-list panel is filled again
    MarginCropOff,  // a page's margin crop failed and cropping was switched off: its items follow
  };
  Stage stage = Stage::Chosen;
  int16_t first = -1, second = -1;
  bool takeFocus = false;  // Settled: the focus goes to the window
  bool vertical = false;   // BarSet: the vertical bar, else the horizontal one
  LayoutOutcome layout;    // LaidOut
};

// How far starting a new list has got, for the window to do its part there. The steps come in
// this order; the last one only for the run's first list.
struct ListStart {
  enum class Step {
    Reset,          // the old document is left: the commands it may have switched off come back
    Prepare,        // before the cache slots are reset: the slideshow stops, full screen at the
                    // first list, the page panel, the new document's options and default view
    Commands,       // the slots are ready: the document's commands and the toolbar
    FirstShowOver,  // the first list's first show is over and a pause has passed
  };
  Step step = Step::Reset;
  bool firstList = false;  // no list has been shown before in this run
};

class PageWindow {
 public:
  virtual ~PageWindow() = default;

  // --- The window, its viewport and its bars ---
  // The window itself: caption, pointer, size, back colour, state.
  virtual tk::Form& MainForm() = 0;
  // pctImageVisible, the viewport; ImageVisible, the composed page inside it.
  virtual tk::PictureBox& Viewport() = 0;
  virtual tk::PictureBox& PagePicture() = 0;
  // ImageTrans, the transition effects' surface over the page.
  virtual tk::PictureBox& TransitionSurface() = 0;
  virtual tk::ScrollBar& VerticalScrollBar() = 0;
  virtual tk::ScrollBar& HorizontalScrollBar() = 0;
  // The room the window leaves the page now: its client area, toolbar, menu bar, full screen,
  // page-list panel and bars.
  virtual WindowRoom Room() = 0;

  // --- The view menu's state now ---
  virtual ViewSettings Settings() = 0;

  // --- Showing pages, transitions, composing and reading ahead ---
  // What a show decided, told at the moment it decides it (PagesNotice).
  virtual void Notice(const PagesNotice& notice) = 0;
  // pctLupa, the magnifier, and ImageLupa, the magnified picture in it.
  virtual tk::PictureBox& Magnifier() = 0;
  virtual tk::PictureBox& MagnifiedPicture() = 0;

  // --- Starting a list ---
  // The window's part of starting a new list, at the step the start has reached (ListStart).
  virtual void StartList(const ListStart& step) = 0;
};

// The window the engine works on: the main window attaches itself when it loads and detaches
// when it has unloaded; nullptr while none is attached.
void AttachPageWindow(PageWindow* window);
PageWindow* AttachedPageWindow();

// Attaches a window for its lifetime, then puts back the one attached before (tests).
class ScopedPageWindow {
 public:
  explicit ScopedPageWindow(PageWindow& window) : previous_(AttachedPageWindow()) { AttachPageWindow(&window); }
  ~ScopedPageWindow() { AttachPageWindow(previous_); }
  ScopedPageWindow(const ScopedPageWindow&) = delete;
  ScopedPageWindow& operator=(const ScopedPageWindow&) = delete;

 private:
  PageWindow* previous_;
};

// The attached window's view settings, for the windows above the engine; nothing ticked while no
// window is attached.
ViewSettings CurrentViewSettings();

// Tells the attached window, if any, that a load switched margin cropping off (MarginCropOff).
void NoticeMarginCropOff();

// Loads a page whole for the windows above the engine, filtered and turned as the attached
// window's view has it; a margin crop the load switched off is told to the window.
modVisualFunctions::PageLoadResult LoadPageAsViewed(tk::PictureBox& target, const std::string& pageName,
                                                    const std::string& container);

}  // namespace viewer
