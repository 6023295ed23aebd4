#pragma once

#include <memory>

#include "core/modMainStartState.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/ControlArray.h"
#include "platform/toolkit/FileControls.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/TimerControl.h"

// The hidden resource window, loaded once at start and kept with its controls until the program
// ends; it is never shown. Its hidden lists are the program's shared data stores, its picture
// boxes the scratch surfaces of the page engine, printing, wallpaper and transitions, and it
// holds the program's timers, the placeholder pictures and the mouse cursors. The object serves
// its page list as the core's FileList() for as long as it lives.
class frmResources : public tk::Form {
 public:
  frmResources();
  ~frmResources() override;

  // Places the window off screen, invisible and disabled, and makes the placeholder pictures and
  // cursors; running it again (the font commands do) keeps the pictures and cursors it made.
  void Form_Load();

  // Timer ticks that other code also calls directly. The queued image: shows the first image
  // handed in (or opens its folder at it), the page after the shown ones when images were
  // added, or the new list, then raises the main window.
  void timerVerImagEncoladas_Timer();
  // Gives the viewport the page's pointer when that is the hidden one, else the default.
  void SyncroPointers();
  // Asks the music players and brings the strip's title and buttons up to date.
  void tmrWinampCaption_Timer();
  // The settings writer's flush: writes the changed settings at once, even before the timer's
  // first tick, and from then on the timer ticks every 5 s. Only the timer's own first tick
  // writes nothing.
  void tmrReWriteCfg_Timer();

  // --- Hidden lists ---
  // The page list: one entry per page (full paths while images are open, else entry names);
  // its tag is the container's path.
  tk::ListBox ListFilesToLoad{this, "ListFilesToLoad"};
  // What a lister collected (full paths or archive entry names), before the natural sort.
  tk::ListBox ListInputAux{this, "ListInputAux"};
  // The natural sort's work items. SortListNatural places them in collated order itself, since
  // the list's own sorted order is not the locale's.
  tk::ListBox ListAuxOrdenada{this, "ListAuxOrdenada"};
  // The comic files of the current comic's folder, sorted, for the previous and next comic.
  tk::ListBox ListFilesToLoadCB{this, "ListFilesToLoadCB"};
  // The comic files of one folder (names only, dot-files included): the source of the above.
  tk::FileListBox FileCbFilesInFolder{this, "FileCbFilesInFolder"};
  // The image files of one folder, names only, dot-files included. Its back colour is also the
  // page list's colour in the plain desktop look.
  tk::FileListBox FileSourceFolderCommand{this, "FileSourceFolderCommand"};
  // The pages a range text chose (print and extraction jobs); its tag is the page list's.
  tk::ListBox CustomFileSource{this, "CustomFileSource"};

  // --- Scratch surfaces: hidden, borderless, in pixels, keeping their drawing ---
  // Member 0 is the template of the page-cache surfaces 1 to 6.
  tk::ControlArray<tk::PictureBox> pctCache{this, "pctCache"};
  tk::PictureBox PictureRotar2{this, "PictureRotar2"};                             // quarter turns
  tk::ControlArray<tk::PictureBox> PictureAuxResize{this, "PictureAuxResize", 2};  // pre-resized pages
  tk::PictureBox pctFreePicture{this, "pctFreePicture"};                           // the empty second page
  tk::PictureBox pctSourceComputeRatio{this, "pctSourceComputeRatio"};             // a page's ratio
  tk::PictureBox ImageTransB{this, "ImageTransB"};                                 // arriving frame
  tk::PictureBox ImageTransC{this, "ImageTransC"};                                 // leaving frame
  tk::PictureBox ImageEmpty{this, "ImageEmpty"};
  tk::PictureBox PictureExtraerMejora{this, "PictureExtraerMejora"};             // a filtered page to save
  tk::ControlArray<tk::PictureBox> PictureImprimir{this, "PictureImprimir", 3};  // print, video, saving
  tk::ControlArray<tk::PictureBox> PictureDesktop{this, "PictureDesktop", 4};    // (2): the wallpaper
  tk::PictureBox PictureASCIICharSize{this, "PictureASCIICharSize"};
  tk::PictureBox PictureTamañoControles{this, "PictureTamañoControles"};
  // Stands where the page is while the view is laid out again; the layout engine sizes it.
  tk::PictureBox ImageMousePointerAux{this, "ImageMousePointerAux"};

  // --- Pictures and cursors ---
  tk::Image ImageAuxWidthMax{this, "ImageAuxWidthMax"};
  // A page that cannot be decoded shows one of these pictures (compared by identity).
  tk::Image ImageFileNotValid{this, "ImageFileNotValid"};
  tk::Image ImageFileNotValidHEIC{this, "ImageFileNotValidHEIC"};
  tk::Image ImageFileNotValiddroskel{this, "ImageFileNotValiddroskel"};
  // Each carries its cursor as its MouseIcon, one object for the whole run, so pointers are told
  // apart by identity: the hidden pointer, the open hand over a page that can be dragged, the
  // closed hand while dragging.
  tk::Image ImageCursorNull{this, "ImageCursorNull"};
  tk::Image ImageHandCursor2{this, "ImageHandCursor2"};
  tk::Image ImageHandCursor3{this, "ImageHandCursor3"};
  tk::Image ExcelIcon{this, "ExcelIcon"};  // the boss-key disguise's icon

  // --- Templates of the folder dialog's extra controls (element 1 exists while it is open) ---
  tk::ControlArray<tk::CheckBox> chkRecursive{this, "chkRecursive"};
  tk::ControlArray<tk::TextBox> txtBrowseInfo{this, "txtBrowseInfo"};

  // --- Timers (the first three run from the load) ---
  tk::TimerControl tmrUpdateDesktopCover{this, "tmrUpdateDesktopCover"};
  tk::TimerControl tmrRegisterStatus{this, "tmrRegisterStatus"};
  tk::TimerControl tmrCurrentImageUpdated{this, "tmrCurrentImageUpdated"};
  // The queue of images handed in from outside; off until the path opener starts it.
  tk::TimerControl timerVerImagEncoladas{this, "timerVerImagEncoladas"};
  tk::TimerControl TimerCursorNull{this, "TimerCursorNull"};
  tk::TimerControl timerAutoHidePagFullSc{this, "timerAutoHidePagFullSc"};
  tk::TimerControl tmrListActions{this, "tmrListActions"};
  tk::TimerControl tmrUnloadASCII{this, "tmrUnloadASCII"};
  tk::TimerControl tmrWinampCaption{this, "tmrWinampCaption"};
  tk::TimerControl tmrShowTitle{this, "tmrShowTitle"};
  // The folder dialog's helpers; never switched on, since the toolkit's folder picker has its
  // check box and path box of its own.
  tk::TimerControl tmrChkRecursive{this, "tmrChkRecursive"};
  tk::TimerControl tmrtxtBrowseInfo{this, "tmrtxtBrowseInfo"};
  tk::TimerControl tmrReWriteCfg{this, "tmrReWriteCfg"};
  tk::TimerControl TimerAutoShow{this, "TimerAutoShow"};

  // Ticks of the ASCII unloader since it was armed.
  int32_t UnloadTicks = 0;

 private:
  void SetUpLists();
  void SetUpSurfaces();
  void SetUpImages();
  void SetUpTemplates();
  void SetUpTimers();
  void MakePicturesAndCursors();

  // The timers' own handlers (frmResourcesTimers.cpp).
  void BindTimerHandlers();
  void tmrUpdateDesktopCover_Timer();
  void tmrRegisterStatus_Timer();
  void tmrCurrentImageUpdated_Timer();
  void TimerCursorNull_Timer();
  void timerAutoHidePagFullSc_Timer();
  void tmrListActions_Timer();
  void tmrUnloadASCII_Timer();
  void tmrShowTitle_Timer();
  // The settings writer, as the timer's tick or as a flush (frmResourcesWriter.cpp).
  void RunConfigWriter(bool timerTick);

  std::unique_ptr<modMainStart::IFileList> fileList_;
  bool picturesMade_ = false;
};
