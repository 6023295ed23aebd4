/*
 * Defines the shared variables of modMainStart, gives them their start values and supplies a page
 * list for the time when no window has installed its own. ResetCoreState is the hub: it runs once
 * while the program's static objects are set up, and each later call brings the same state back.
 * FileList and SetFileList share one pointer that decides between the installed list and the one
 * in memory. PageShowTime reads the slideshow table and relies on index 0 being unused, as
 * ResetCoreState lays it out.
 */
#include "core/modMainStartState.h"

#include "core/modArchiveInfo.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"

namespace modMainStart {
namespace {

// A page list that tolerates a bad index: reading outside the list gives "", removing outside it
// does nothing, and adding outside it appends. Callers can therefore pass -1 or a stale index
// without checking first.
class MemoryFileList final : public IFileList {
 public:
  int32_t ListCount() const override { return static_cast<int32_t>(items_.size()); }
  std::string List(int32_t index) const override { return IsItem(index) ? items_[static_cast<size_t>(index)] : ""; }
  void AddItem(const std::string& item, int32_t index) override {
    // An index equal to the count is a valid place to insert, unlike in IsItem: with 3 items, 0 to
    // 3 insert at that position, while -1 or 7 falls through to the end.
    const bool inside = index >= 0 && index <= ListCount();
    items_.insert(inside ? items_.begin() + index : items_.end(), item);
  }
  void RemoveItem(int32_t index) override {
    if (IsItem(index)) items_.erase(items_.begin() + index);
  }
  // Keeps the tag, so a list can be refilled for the same container; Reset is the call that drops
  // both.
  void Clear() override { items_.clear(); }
  std::string Tag() const override { return tag_; }
  void SetTag(const std::string& tag) override { tag_ = tag; }
  void Reset() {
    items_.clear();
    tag_.clear();
  }

 private:
  // ListCount itself is refused here, because this test guards access to an item that must exist.
  bool IsItem(int32_t index) const { return index >= 0 && index < ListCount(); }
  std::vector<std::string> items_;
  std::string tag_;
};

MemoryFileList memoryFileList;
// Not owned. Null means that the list in memory is in force.
IFileList* installedFileList = nullptr;

}  // namespace

// Defined without values: ResetCoreState, run once below, is the one place of the start values.
ConfigStore AppConfig;
bool SplashInUse, VistaOrLater, OpenedFromExplorer, HandleRegistered, HandleInFile;
std::string CommandLine;
CReadWriteFile ActiveWindowFile;
std::chrono::system_clock::time_point SessionStart;
int32_t SessionComicsOpened, SessionFoldersOpened, SessionPdfsOpened, SessionComicsCreated, SessionImagesExtracted,
    SessionImagesPrinted;
std::string TempFolder;
std::array<std::string, 3> InfoHeaders;
std::array<int16_t, 2> FilterLibraryState;
std::string SecretCodeTyped;
bool SettingsDialogOpen;
bool WallpaperDialogOpen;
std::string BrowseFolderResult;
bool OpenerMissingTold;

OpenModes OpenMode;
int16_t ArchiveKind;
std::array<int16_t, 2> CurrentPage;
std::string QueuedOpenPath;
int16_t QueuedOpenPage;
bool FolderOpenPending, AddingToList, DropInProgress, OpenedByNextPrevFile;
platform::CancelFlag FolderLoadCancelled;
std::string SourceDocumentPath;
int16_t PdfToOpen;
std::string PdfTempFolder, VideoSourcePath, VideoFramesFolder;
bool VideoCreateMode;
std::string CbInfoTitle, CbInfoComment;
std::vector<std::string> CbInfoFields;
bool RatingAskedForOpenComic;
std::set<std::string> SinglePageMarks;
double LastArchiveOpenTime;
std::optional<platform::StartIdentity> LastStartFromOutside;

std::string ArchivePassword;
bool PasswordGiven;
std::string PasswordArchivePath;
std::vector<std::string> SavedPasswordKeys, SavedPasswordValues, PagePosKeys;
std::vector<int32_t> PagePosPages;
bool SearchFilterOn;
std::string SearchFilterText;

int32_t AutoShowTicks;
std::vector<double> PageShowTimes;

// With the table {0, 5, 3}, page 2 gives 3, while page 3 (past the end) and page 0 both give 5,
// the time of page 1. With the table {0}, no page has a time and the answer is
// kDefaultPageSeconds.
double PageShowTime(int32_t page) {
  const std::vector<double>& times = PageShowTimes;
  // The lower bound is 1, not 0, so that the unused entry 0 is never given out as a time.
  if (page >= 1 && static_cast<size_t>(page) < times.size()) return times[static_cast<size_t>(page)];
  return times.size() > 1 ? times[1] : kDefaultPageSeconds;
}

std::array<bool, 2> PresentationFlags, PresentationRunning;
std::vector<double> PresentationIntervals;
bool PresentationLoop, PresentationMode, PresentationAccepted, PreviewClosedByShortcut, TransitionPreviewing,
    VideoTimeSetMode;
std::vector<double> VideoPageDurations;
double VideoDefaultDuration;
uint8_t PaletteMode;

bool ToolbarFixed;
std::array<int32_t, 2> CustomMenuColours;
bool InstantScroll;
double SmoothScrollDivisor;
int32_t TimerStepMs;
std::array<int16_t, 62> ShortcutKeyCodes;
std::array<int16_t, 4> ShortcutShiftStates;
std::array<int16_t, 12> MouseClickActions, MouseDblClickActions;
int16_t RenameTarget;
bool RenameAllRequested;
bool RenameFromManager;
std::string RenameOldName;
std::string RenameNewName;
bool RenameAccepted;

std::string ExtractDestFolder;
bool ExtractOverwrite;
int16_t ExtractImageFormat;
std::array<int32_t, 2> ExtractRange;
int32_t ExtractMode;
std::string ExtractCustomList;
bool CreateInfoFromOpenFile;
std::array<std::string, 4> CreateInfoFields;
int32_t CreatePasswordMode;
std::string CreatePassword;
int16_t CreateImageFormat;
bool CreateAddBanner, CreatePresentation, CreateRequestCancelled;

// The choice is made at each call. A reference kept from before a SetFileList goes on naming the
// earlier list, so ask again instead of storing it.
IFileList& FileList() {
  return installedFileList != nullptr ? *installedFileList : memoryFileList;
}

// The installed list must outlive its use here: pass nullptr before destroying it, or FileList
// gives out a dangling reference. Items are not carried over in either direction, and the list in
// memory keeps what it held.
void SetFileList(IFileList* list) {
  installedFileList = list;
}

// A variable added above needs a line here too, or its value from one test case reaches the next.
// The first call, at the end of the file, has to stay below the definitions: objects of one file
// are set up in the order they are written, so an earlier call would fill strings and vectors that
// are constructed only afterwards.
void ResetCoreState() {
  AppConfig.Reset();
  WorkerMode = NormalColourSuspended = false;
  SplashInUse = VistaOrLater = OpenedFromExplorer = HandleRegistered = HandleInFile = false;
  CommandLine.clear();
  ActiveWindowFile = CReadWriteFile();
  SessionStart = {};
  SessionComicsOpened = SessionFoldersOpened = SessionPdfsOpened = SessionComicsCreated = SessionImagesExtracted =
      SessionImagesPrinted = 0;
  TempFolder.clear();
  // Lifts the closing set at the program's end; otherwise CreateTempFolder would go on refusing
  // new folders.
  modManageFiles::SetWorkFoldersClosed(false);
  InfoHeaders = modArchiveInfo::kInfoHeaders;
  FilterLibraryState = {};
  SecretCodeTyped.clear();
  SettingsDialogOpen = false;
  WallpaperDialogOpen = false;
  BrowseFolderResult.clear();
  OpenerMissingTold = false;

  OpenMode = OpenModes::Nothing;
  ArchiveKind = QueuedOpenPage = PdfToOpen = 0;
  CurrentPage = {-1, -1};
  QueuedOpenPath.clear();
  FolderOpenPending = AddingToList = DropInProgress = OpenedByNextPrevFile = false;
  FolderLoadCancelled = false;
  SourceDocumentPath.clear();
  PdfTempFolder.clear();
  VideoSourcePath.clear();
  VideoFramesFolder.clear();
  VideoCreateMode = false;
  CbInfoTitle.clear();
  CbInfoComment.clear();
  CbInfoFields.clear();
  RatingAskedForOpenComic = false;
  SinglePageMarks.clear();
  LastArchiveOpenTime = 0;
  LastStartFromOutside.reset();

  ArchivePassword.clear();
  PasswordGiven = false;
  PasswordArchivePath.clear();
  SavedPasswordKeys.clear();
  SavedPasswordValues.clear();
  PagePosKeys.clear();
  PagePosPages.clear();
  SearchFilterOn = false;
  SearchFilterText.clear();

  AutoShowTicks = 0;
  // Leaves just the unused entry 0, whatever the length before, so that PageShowTime finds no page
  // time and answers its default. The two other tables indexed by page get the same form below.
  PageShowTimes.assign(1, 0.0);
  PresentationFlags = PresentationRunning = {};
  PresentationIntervals.assign(1, 0.0);
  PresentationLoop = PresentationMode = PresentationAccepted = PreviewClosedByShortcut = TransitionPreviewing =
      VideoTimeSetMode = false;
  VideoPageDurations.assign(1, 0.0);
  VideoDefaultDuration = 0;
  PaletteMode = 0;

  ToolbarFixed = false;
  CustomMenuColours = {};
  InstantScroll = false;
  // A divisor, so it cannot start at 0 like the numbers around it.
  SmoothScrollDivisor = 2.9;
  TimerStepMs = 0;
  ShortcutKeyCodes = {};
  ShortcutShiftStates = {};
  MouseClickActions = MouseDblClickActions = {};
  RenameTarget = 0;
  RenameAllRequested = false;
  RenameFromManager = false;
  RenameOldName.clear();
  RenameNewName.clear();
  RenameAccepted = false;

  ExtractDestFolder.clear();
  ExtractOverwrite = false;
  ExtractImageFormat = 0;
  ExtractRange = {};
  ExtractMode = 0;
  ExtractCustomList.clear();
  CreateInfoFromOpenFile = false;
  CreateInfoFields = {};
  CreatePasswordMode = 0;
  CreatePassword.clear();
  CreateImageFormat = 0;
  CreateAddBanner = CreatePresentation = CreateRequestCancelled = false;

  // Only the list in memory is emptied. An installed list keeps its items and tag and is merely no
  // longer in force.
  memoryFileList.Reset();
  installedFileList = nullptr;
}

namespace {
// The start values are in place before anything else runs.
const bool startValuesSet = (ResetCoreState(), true);
}  // namespace

}  // namespace modMainStart
