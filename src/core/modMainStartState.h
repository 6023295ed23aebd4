#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CReadWriteFile.h"
#include "core/ConfigStore.h"
#include "core/OpenModes.h"
#include "platform/EndRequest.h"
#include "platform/instance/StartIdentity.h"

// The application core's shared state: the module variables of modMainStart that the whole
// program reads and writes, each with the part that sets it. WorkerMode and
// NormalColourSuspended are declared in modMainStart.h. Tables indexed by page number keep
// index 0 unused, so entry i is page i. ResetCoreState puts everything back as it is before
// the start runs (tests call it between cases).
namespace modMainStart {

// --- Configuration ---
// The configuration store and its file (opening at start, the writer, every settings change).
extern ConfigStore AppConfig;
// A slot of AppConfig by number; the slots' names are in core/ConfigSlotNames.h.
inline std::string& Setting(int slot) {
  return AppConfig.Slot(slot);
}

// --- The run ---
extern bool SplashInUse;                 // start: the splash window was shown instead of the main window
extern std::string CommandLine;          // start: the path the program was started with, "" when none
extern bool VistaOrLater;                // start: always true here
extern bool OpenedFromExplorer;          // main-window procedure: the open came from another instance
extern bool HandleRegistered;            // hand-off: this main window is the stored receiver
extern bool HandleInFile;                // hand-off: the receiver's handle is kept in a file
extern CReadWriteFile ActiveWindowFile;  // hand-off: that file
extern std::chrono::system_clock::time_point SessionStart;  // start: when the run began
// Counters of the run, added to the statistics slots when the main window closes.
extern int32_t SessionComicsOpened, SessionFoldersOpened, SessionPdfsOpened, SessionComicsCreated,
    SessionImagesExtracted, SessionImagesPrinted;
extern std::string TempFolder;                  // start: the run's work folder, with its "/"
extern std::array<std::string, 3> InfoHeaders;  // info files: modArchiveInfo::kInfoHeaders from the beginning
// Main window's hidden command box: (0) the filter library does not turn pages; (1) only it does.
extern std::array<int16_t, 2> FilterLibraryState;
extern std::string SecretCodeTyped;     // hidden code box: its last confirmed text
extern bool SettingsDialogOpen;         // dialogs with a live page preview, while open
extern bool WallpaperDialogOpen;        // wallpaper dialog: while open (the cover tick then does nothing)
extern std::string BrowseFolderResult;  // folder picker: its start folder and current path
extern bool OpenerMissingTold;          // web links: the user was told that xdg-open is missing

// --- The open document ---
extern OpenModes OpenMode;   // path opener: what is open
extern int16_t ArchiveKind;  // path opener: 0 RAR, 1 ZIP, 2 ACE, 3 7z or tar
// Page engine: the first and second page shown (1-based); the second is -1 while a page shows alone;
// (-1, -1) before the first page of a list is on screen.
extern std::array<int16_t, 2> CurrentPage;
extern std::string QueuedOpenPath;  // path opener: the first queued path, "" when none
extern int16_t QueuedOpenPage;      // path opener: the page the queue timer shows
extern bool FolderOpenPending;      // path opener: the queued open replaced the list
extern bool AddingToList;           // page-list panel: its add command inserts after the shown page
extern bool DropInProgress;         // drop handler: it sets QueuedOpenPage itself
// Folder opener: stop listing (the end of the program raises it too).
extern platform::CancelFlag FolderLoadCancelled;
extern bool OpenedByNextPrevFile;               // next/previous comic commands
extern std::string SourceDocumentPath;          // path opener: the PDF (OpenModes::Pdf)
extern int16_t PdfToOpen;                       // path opener: the page the PDF dialog starts at
extern std::string PdfTempFolder;               // PDF dialog: the converted document's folder, "" when none
extern std::string VideoSourcePath;             // video dialog: the video (OpenModes::Video)
extern std::string VideoFramesFolder;           // video dialog: the frames' folder, "" when none
extern bool VideoCreateMode;                    // whoever opens the video dialog: create (true) or extract
extern std::string CbInfoTitle, CbInfoComment;  // info files: the open comic's information
extern std::vector<std::string> CbInfoFields;   // info files: author, date, type (may be shorter)
extern bool RatingAskedForOpenComic;            // ratings: the end-of-comic question ran
extern std::set<std::string> SinglePageMarks;   // page engine: pages shown alone in double view
// Path opener: seconds since midnight (tk::Timer) when an archive handed in from outside was last
// accepted; 0 = none.
extern double LastArchiveOpenTime;
// Path opener: the start whose document from outside, of any kind, came last; none after an open of
// the program's own, or once that start's comic opened nothing.
extern std::optional<platform::StartIdentity> LastStartFromOutside;

// --- Passwords, reading positions, the comic manager ---
extern std::string ArchivePassword;      // archive listers and extractors: the password in use
extern bool PasswordGiven;               // password window: closed with OK
extern std::string PasswordArchivePath;  // password window: the archive it asks for
extern std::vector<std::string> SavedPasswordKeys, SavedPasswordValues;  // start, from "cbps.pmp"
extern std::vector<std::string> PagePosKeys;                             // start, from "cbpos.pmp"
extern std::vector<int32_t> PagePosPages;                                // start, from "cbpos.pmp"
extern bool SearchFilterOn;                                              // comic manager, between its openings
extern std::string SearchFilterText;

// --- Slideshow, presentations, video times ---
extern int32_t AutoShowTicks;              // slideshow: 100-ms ticks since the last page change
extern std::vector<double> PageShowTimes;  // slideshow: seconds per page (index 1 up)
// A page's time when none is known yet (the slideshow interval setting's own default).
constexpr double kDefaultPageSeconds = 2;
// How long a page stays: its entry of PageShowTimes. A page without one (the image queue adds
// pages to the open list without growing the table) takes page 1's; with no entry at all, 2 s.
double PageShowTime(int32_t page);
// (0) the open document loops at its end; (1) the end-of-comic rating step already ran.
extern std::array<bool, 2> PresentationFlags;
// (0) a presentation runs; (1) several dropped files are being opened.
extern std::array<bool, 2> PresentationRunning;
extern std::vector<double> PresentationIntervals;  // page preview: a new presentation's times
extern bool PresentationLoop;                      // page preview: a new presentation loops
extern bool PresentationMode;                      // page preview: shows its time boxes
extern bool PresentationAccepted;                  // page preview: left with OK
extern bool PreviewClosedByShortcut;               // preview window: closed by the boss key
extern bool TransitionPreviewing;                  // transition dialog: a preview plays
extern bool VideoTimeSetMode;                      // time editor: edits VideoPageDurations
extern std::vector<double> VideoPageDurations;     // video dialog: per page (index 1 up)
extern double VideoDefaultDuration;                // video dialog: default seconds per page
extern uint8_t PaletteMode;                        // colour improvement: 0 colours, 1 grey, 2 black and white

// --- Main window ---
extern bool ToolbarFixed;                         // main window: the toolbar does not hide itself
extern std::array<int32_t, 2> CustomMenuColours;  // main window: grayed text and highlight of style 6
extern bool InstantScroll;                        // scroll handlers: place without gliding
extern double SmoothScrollDivisor;                // scroll handlers: glide divisor (2.9)
extern int32_t TimerStepMs;                       // start: the millisecond clock's step
// Shortcut tables (start): virtual-key code per key index, shift mask per modifier index.
extern std::array<int16_t, 62> ShortcutKeyCodes;
extern std::array<int16_t, 4> ShortcutShiftStates;
// Mouse actions (start, mouse dialog): index button - 1 + 6 * side.
extern std::array<int16_t, 12> MouseClickActions, MouseDblClickActions;
extern int16_t RenameTarget;       // page commands: the 0-based page the rename dialog renames
extern bool RenameAllRequested;    // page commands: the rename dialog renames every page
extern bool RenameFromManager;     // comic manager: true while it shows the rename dialog
extern std::string RenameOldName;  // comic manager: the name shown, without its extension
extern std::string RenameNewName;  // rename dialog: the text typed when OK was pressed
extern bool RenameAccepted;        // rename dialog: OK was pressed

// --- Extraction and creation jobs (their dialogs set them, the jobs read them) ---
extern std::string ExtractDestFolder;
extern bool ExtractOverwrite;
extern int16_t ExtractImageFormat;
extern std::array<int32_t, 2> ExtractRange;
extern int32_t ExtractMode;
extern std::string ExtractCustomList;
extern bool CreateInfoFromOpenFile;
extern std::array<std::string, 4> CreateInfoFields;  // comment, author, date, type
extern int32_t CreatePasswordMode;
extern std::string CreatePassword;
extern int16_t CreateImageFormat;
extern bool CreateAddBanner;
extern bool CreatePresentation;
extern bool CreateRequestCancelled;

// The page list of the open document: a hidden list of the resource window, whose tag is the
// container's path. Pages are numbered from 1, items from 0.
class IFileList {
 public:
  virtual ~IFileList() = default;
  virtual int32_t ListCount() const = 0;
  virtual std::string List(int32_t index) const = 0;
  // At `index`, or at the end for -1.
  virtual void AddItem(const std::string& item, int32_t index) = 0;
  virtual void RemoveItem(int32_t index) = 0;
  virtual void Clear() = 0;
  virtual std::string Tag() const = 0;
  virtual void SetTag(const std::string& tag) = 0;
};
// The list in force: the resource window installs its own; until then a list in memory.
IFileList& FileList();
// Installs a list (not owned); nullptr goes back to the list in memory.
void SetFileList(IFileList* list);

// Everything above (and WorkerMode, NormalColourSuspended) back to its state before the start;
// the list in memory emptied and in force again.
void ResetCoreState();

// Whether anything is open to view.
inline bool DocumentOpen() {
  return OpenMode != OpenModes::Nothing;
}

}  // namespace modMainStart
