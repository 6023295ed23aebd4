#pragma once

#include <memory>

#include "core/modMainStartState.h"
#include "platform/toolkit/Buttons.h"
#include "platform/toolkit/ControlArray.h"
#include "platform/toolkit/FileControls.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Label.h"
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

  // Timer ticks that other code also calls directly. Gives the viewport the page's pointer when
  // that is the hidden one, else the default.
  void SyncroPointers(tk::Control& page, tk::Control& viewport);
  // The settings writer's flush: writes the changed settings at once, even before the timer's
  // first tick, and from then on the timer ticks every 5 s. Only the timer's own first tick
  // writes nothing. `step` goes with the merge (ConfigStore::MergeStep).
  void tmrReWriteCfg_Timer(const ConfigStore::MergeStep& step = {});
  // Ticks on the main window's controls, which the program hands in where it binds the timer
  // (app/ResourceTimers.h). The pointer hider stops, then hides the pointer over the page unless
  // the zoom mode is on or the pointer is hidden or the closed hand already; the viewport follows.
  void TimerCursorNull_Timer(tk::Control& page, tk::Control& viewport, bool zoomMode);
  // The full-screen page number's hider stops and hides the overlay.
  void timerAutoHidePagFullSc_Timer(tk::Control& overlay);
  // Counts a tick of the ASCII unloader, armed with a 1-ms interval when the ASCII-art view is
  // switched off: true from the second 30-s tick on, when the library is to be freed; whoever frees
  // it stops the timer. The view coming back on switches the timer off before that.
  bool tmrUnloadASCII_Timer();

  // --- Common fonts, style fonts and icons, toolbar colours ---
  // Copy the common control font (lblFont's) or the common window font (this window's) onto a
  // font: character set, name and size; bold, italic and the rest stay.
  void SetCommonFont(tk::FontSpec& ItemFont);
  void SetCommonFontForm(tk::FontSpec& ItemFont);
  // What every window's Uploadlanguage does with them: the window takes the window font, each of
  // its controls that shows text the control font.
  void SetCommonFontsOf(tk::Form& window);
  // The check-icon box and the font label of a menu style (0..6); nullptr for other numbers.
  tk::PictureBox* GetpctIcon(int iType);
  tk::Label* GetLblFont(int iType);
  // Colours and icons of the main window's toolbar and music strip from the toolbar frame's colour.
  void SetButtonIcons();
  // Window colours (0x00BBGGRR) with system colours translated; a value that names no colour
  // comes back unchanged.
  static uint32_t TranslateColor(uint32_t a_lColor);
  static bool EsColorClaro(uint32_t a_lColor);
  // The colour that stands out against a button colour: a toolbar function that is on.
  static uint32_t GetColorActivado(uint32_t a_lColor);
  // Toolbar icon k (1..17) of the light set (But01..) or the dark set (But01b..).
  tk::Image& ToolbarIcon(int k, bool darkSet);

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

  // --- Timers (the first three run from the load). The window binds the ticks that need nothing
  // above this folder; the program sets the others' events (app/ResourceTimers.h). ---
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
  // Looks at the run that unpacks a 7z or tar archive while it is read; on while one goes on.
  tk::TimerControl tmrUnpackRun{this, "tmrUnpackRun"};

  // Ticks of the ASCII unloader since it was armed.
  int32_t UnloadTicks = 0;
  // --- Fonts: the common control font, the standard font, and the label they are measured on ---
  tk::Label lblFont{this, "lblFont"};
  tk::Label lblOrigFont{this, "lblOrigFont"};
  tk::Label lblFontTest{this, "lblFontTest"};
  // --- The menu styles' fonts and check icons ---
  tk::Label lblDefault{this, "lblDefault"};
  tk::Label lblBat{this, "lblBat"};
  tk::Label lblSpider{this, "lblSpider"};
  tk::Label lblHulk{this, "lblHulk"};
  tk::Label lblPink{this, "lblPink"};
  tk::Label lblSky{this, "lblSky"};
  tk::Label lblCustom{this, "lblCustom"};
  tk::PictureBox pctHulk{this, "pctHulk"};
  tk::PictureBox pctBat{this, "pctBat"};
  tk::PictureBox pctSpider{this, "pctSpider"};
  tk::PictureBox pctPink{this, "pctPink"};
  tk::PictureBox pctSky{this, "pctSky"};
  tk::PictureBox pctCustom{this, "pctCustom"};
  // --- The toolbar icons: for a light toolbar, then for a dark one ---
  tk::Image But01{this, "But01"}, But02{this, "But02"}, But03{this, "But03"}, But04{this, "But04"},
      But05{this, "But05"}, But06{this, "But06"}, But07{this, "But07"}, But08{this, "But08"}, But09{this, "But09"},
      But10{this, "But10"}, But11{this, "But11"}, But12{this, "But12"}, But13{this, "But13"}, But14{this, "But14"},
      But15{this, "But15"}, But16{this, "But16"}, But17{this, "But17"};
  tk::Image But01b{this, "But01b"}, But02b{this, "But02b"}, But03b{this, "But03b"}, But04b{this, "But04b"},
      But05b{this, "But05b"}, But06b{this, "But06b"}, But07b{this, "But07b"}, But08b{this, "But08b"},
      But09b{this, "But09b"}, But10b{this, "But10b"}, But11b{this, "But11b"}, But12b{this, "But12b"},
      But13b{this, "But13b"}, But14b{this, "But14b"}, But15b{this, "But15b"}, But16b{this, "But16b"},
      But17b{this, "But17b"};

 private:
  void SetUpLists();
  void SetUpSurfaces();
  void SetUpImages();
  void SetUpTemplates();
  void SetUpTimers();
  void MakePicturesAndCursors();
  void SetUpLook();
  void MakeLookPictures();
  void LoadCommonFonts();

  // The timers' own handlers (frmResourcesTimers.cpp).
  void BindTimerHandlers();
  void tmrRegisterStatus_Timer();
  void tmrListActions_Timer();
  // The settings writer, as the timer's tick or as a flush (frmResourcesWriter.cpp).
  void RunConfigWriter(bool timerTick, const ConfigStore::MergeStep& step = {});

  std::unique_ptr<modMainStart::IFileList> fileList_;
  bool picturesMade_ = false;
};
