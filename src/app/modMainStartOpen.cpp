#include "app/modMainStartOpen.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/modEnqueueFromExplorerReceiver.h"
#include "app/modMainStartOpenBranches.h"
#include "containers/DocumentReaders.h"
#include "containers/jobs/frmPDF.h"
#include "containers/modArchiveNames.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/HandOffHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modShortcutKeys.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/FileStreams.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modMainStartFolders.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modShowPage.h"

namespace app {
namespace {

constexpr int kQueueDelayMs = 300;
// Extensions of a repaired path that keep four characters.
constexpr std::array<std::string_view, 5> kFourLetterPictures = {"jpeg", "webp", "jfif", "heif", "heic"};
constexpr std::array<std::string_view, 5> kVideoExtensions = {"mp4", "avi", "mov", "mkv", "wmv"};

std::string Trim(const std::string& text) {
  return std::string(platform::Trimmed(text, " \t\r\n"));
}

std::string Unquoted(std::string text) {
  if (text.starts_with('"')) text.erase(0, 1);
  if (text.ends_with('"')) text.pop_back();
  return text;
}

template <size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& set) {
  for (std::string_view item : set) {
    if (item == text) return true;
  }
  return false;
}

// The first n characters of UTF-8 text (a character is a lead byte with its continuation bytes).
std::string FirstCharacters(const std::string& text, size_t n) {
  size_t end = 0;
  for (size_t count = 0; end < text.size() && count <= n; ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && count++ == n) break;
  }
  return text.substr(0, end);
}

size_t CountedCharacters(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// After a failure: full screen is left when nothing is open; true when it was left.
bool LeaveFullScreenWhenNothingOpen() {
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main == nullptr || !main->m_bFullScreen || modMainStart::OpenMode != modMainStart::OpenModes::Nothing)
    return false;
  main->menuFullScreen_Click();
  return true;
}

void ShowCannotBeRead(const std::string& path) {
  RestoreMinimizedMainWindow();
  const char* key =
      path.find('?') != std::string::npos ? "FRMMSGBOX_FILECANNOTBEREAD_NONASCII" : "FRMMSGBOX_FILECANNOTBEREAD";
  modMainStart::ShowGuardedBox(AppLanguage.GetString(key) + ": " + path, tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
  LeaveFullScreenWhenNothingOpen();
}

// The lower-case extension, unless the first bytes name another archive kind.
std::string EffectiveExtension(const std::string& path) {
  const std::string lower = platform::LowerCase1252(modManageFiles::GetExtension(path));
  return modManageCompressFiles::ExtensionBySignature(path, lower);
}

bool IsKindWeOpen(const std::string& extension) {
  return modArchiveNames::IsPageExtension(extension) || containers::ArchiveReaderFor(extension) != nullptr ||
         IsOneOf(extension, kVideoExtensions) || extension == "pdf";
}

// The comic last opened from outside, while LastArchiveOpenTime is set (an open of the program's
// own clears it).
struct ComicFromOutside {
  std::string path;
  std::optional<platform::StartIdentity> start;
};
ComicFromOutside lastComicFromOutside;

// The place of the start whose comic came last, as a comic from outside finds it. A comic that opens
// nothing gives it back: the next comic of that start is still left out, and another start's opens
// (the same comic launched again within the second is still one launch).
struct StartsPlace {
  std::optional<platform::StartIdentity> comicStart = lastComicFromOutside.start;
  std::optional<platform::StartIdentity> start = modMainStart::LastStartFromOutside;
  void GiveBack() const {
    lastComicFromOutside.start = comicStart;
    modMainStart::LastStartFromOutside = start;
  }
};

// Takes the place of the start whose document came last, unless `start` began before it: starts
// racing to this copy reach it in either order, and the later start's document stays.
bool TakesLastStartsPlace(const platform::StartIdentity& start) {
  if (BeganBeforeTheLastStart(start)) return false;
  modMainStart::LastStartFromOutside = start;
  return true;
}

// A comic from outside that is not opened: another of the start whose comic opened last (a start
// opens the first comic it names, as a list of pictures handed over shows its first picture), or
// the same comic again less than a second after it, a second launch of one open (a double click
// counted twice). The times are compared as the toolkit's clock gives them.
bool IsLeftOut(const std::string& path, const std::string& extension, std::optional<platform::StartIdentity> start) {
  if (!start || !modArchiveNames::IsArchiveExtension(extension)) return false;
  ComicFromOutside& last = lastComicFromOutside;
  const float now = tk::Timer();
  const float lastTime = static_cast<float>(modMainStart::LastArchiveOpenTime);
  const bool known = modMainStart::LastArchiveOpenTime != 0;
  const bool launchedTwice = path == last.path && lastTime <= now && now - lastTime <= 1.0f;
  if (known && (last.start == *start || launchedTwice)) return true;
  modMainStart::LastArchiveOpenTime = now;
  last = {path, *start};
  return false;
}

void OpenVideo(const std::string& path) {
  containers::DocumentDialog& dialog = VideoDialog();
  RestoreMinimizedMainWindow();
  if (!dialog.show) {
    containers::ShowCannotOpenYet(dialog.name, path);
    return;
  }
  // The dialog stores the entry when the user confirms it.
  modMainStart::AppConfig.Slot(cfg::kVideoInputSlot) = path;
  modMainStart::VideoCreateMode = false;
  dialog.show();
  FocusMainWindowUnlessWorker();
}

void OpenPdf(const std::string& path, int16_t startPage) {
  containers::DocumentDialog& dialog = PdfDialog();
  RestoreMinimizedMainWindow();
  if (!dialog.show) {
    containers::ShowCannotOpenYet(dialog.name, path);
    return;
  }
  modMainStart::SourceDocumentPath = path;
  modMainStart::PdfToOpen = startPage;
  dialog.show();
  FocusMainWindowUnlessWorker();
  // A cancelled conversion counts too.
  ++modMainStart::SessionPdfsOpened;
}

// A file of no known kind: told, and the queue goes on with what came before it.
void RejectUnsupported(int32_t source) {
  RestoreMinimizedMainWindow();
  modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_NOTSUPPORTEDFILE"), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
  if (!LeaveFullScreenWhenNothingOpen()) HandToImageQueue(source, true);
}

// Single pages fitted whole in full screen, and the slideshow on with its interval item off.
void StartPresentation() {
  if (frmMain* main = mainwindow::LoadedMainWindow()) {
    if (main->menuDoublePage.Checked()) main->menuDoublePage_Click();
    main->menuDoublePage.SetEnabled(false);
    main->cmdDoublePage.SetEnabled(false);
    main->cmdDoublePagePairs.SetEnabled(false);
    main->menuVerAmbos_Click();
    if (!main->m_bFullScreen) main->menuFullScreen_Click();
    main->menuSelecIntervaloAutoShow.SetEnabled(false);
  }
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  if (!hooks.IsAutoShowChecked()) hooks.menuAutoShow_Click();
}

void AskToStartPresentation() {
  RestoreMinimizedMainWindow();
  const std::string shortcut = modShortcutKeys::ShortcutToText(
      modMainStart::AppConfig.Slot(modShortcutKeys::ModifierSlot(modShortcutKeys::kSlideshowRow)),
      modMainStart::AppConfig.Slot(modShortcutKeys::KeySlot(modShortcutKeys::kSlideshowRow)), false);
  const int answer =
      modMainStart::ShowGuardedBox(AppLanguage.GetString("MSGBOXPRESENTATION_OPENING") + shortcut,
                                   tk::vbYesNo | tk::vbQuestion, AppLanguage.GetString("MSGBOXSTARTPRESENTATION"));
  if (answer == tk::vbNo) modMainStart::PresentationRunning[0] = false;
  if (modMainStart::PresentationRunning[0]) StartPresentation();
}

void CloseOpening(int rememberedPointer) {
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  if (hooks.MainPointer() == tk::vbHourglass) hooks.SetMainPointer(rememberedPointer);
  if (modMainStart::PresentationRunning[0]) AskToStartPresentation();
  LeaveFullScreenWhenNothingOpen();
}

// A path of a kind the program opens, by its kind.
void OpenByKind(const std::string& p, const std::string& extension, bool fromOutside, int32_t source, int16_t startPage,
                const StartsPlace& before) {
  if (modArchiveNames::IsPageExtension(extension)) {
    OpenImage(p, fromOutside, source);
  } else if (containers::ArchiveReader* reader = containers::ArchiveReaderFor(extension)) {
    if (!OpenArchive(p, extension, *reader, startPage, fromOutside)) before.GiveBack();
  } else if (IsOneOf(extension, kVideoExtensions)) {
    OpenVideo(p);
  } else {
    OpenPdf(p, startPage);
  }
}

// Steps 4 on, for a path that exists; `start` is the one that named it, none for the program's own.
// Another document is opened only once the path is taken: one refused before (left out, not a file
// that can be read, of no kind the program opens) leaves the open document and what was asked of it
// as they were.
void OpenExisting(const std::string& p, bool recursive, std::optional<platform::StartIdentity> start, int32_t source,
                  int16_t startPage, bool append) {
  const StartsPlace before;
  if (start && !TakesLastStartsPlace(*start)) return;
  core::OpenerHooks& hooks = core::CurrentOpenerHooks();
  const int pointer = hooks.MainPointer();
  hooks.SetMainPointer(tk::vbHourglass);
  modMainStart::CbInfoTitle.clear();
  modMainStart::CbInfoComment.clear();
  modMainStart::CbInfoFields.assign(3, "");

  if (IsFolder(p)) {
    const viewer::OpeningDocument opening;
    ui::OpenFolder(p, "", recursive, recursive && append, source);
    HandToImageQueue(source, false);
    CloseOpening(pointer);
    return;
  }
  // A FIFO or a device named like a document would hold the reader or tool that opened it.
  if (!platform::IsReadableRegularFile(p)) {
    hooks.SetMainPointer(pointer);
    ShowCannotBeRead(p);
    return;
  }
  const std::string extension = EffectiveExtension(p);
  if (IsLeftOut(p, extension, start)) {
    hooks.SetMainPointer(pointer);
    return;
  }
  if (!IsKindWeOpen(extension)) {
    RejectUnsupported(source);
    return;
  }
  const viewer::OpeningDocument opening;
  OpenByKind(p, extension, start.has_value(), source, startPage, before);
  CloseOpening(pointer);
}

}  // namespace

void RestoreMinimizedMainWindow() {
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main != nullptr && main->WindowState() == tk::vbMinimized) main->SetWindowState(tk::vbMaximized);
}

void HandToImageQueue(int32_t source, bool runQueueNow) {
  frmResources& resources = tk::FormOf<frmResources>();
  if (source == modMainStart::kMorePathsMayFollow) {
    resources.timerVerImagEncoladas.SetEnabled(false);
    resources.timerVerImagEncoladas.SetInterval(kQueueDelayMs);
    resources.timerVerImagEncoladas.SetEnabled(true);
  }
  core::CurrentOpenerHooks().SetMainPointer(tk::vbHourglass);
  resources.TimerCursorNull.SetEnabled(false);
  // Part of the open under way.
  if (source == modMainStart::kLastPath && runQueueNow) ShowQueuedImages();
}

void FocusMainWindowUnlessWorker() {
  if (!modMainStart::WorkerMode) core::CurrentHandOffHooks().FocusMainWindow();
}

namespace {

void OpenPathNow(const std::string& path, bool recursive, std::optional<platform::StartIdentity> start, int32_t source,
                 int16_t startPage, bool append) {
  // Nothing to open, and nothing worth a message.
  if (Trim(Unquoted(Trim(path))).empty()) return;
  if (!start) {
    modMainStart::LastArchiveOpenTime = 0;
    modMainStart::LastStartFromOutside.reset();
  }
  modMainStart::ArchivePassword.clear();
  modMainStart::RestoreNormalColour();
  const std::string p = modManageFiles::PathExists(path) ? path : RepairCommandPath(path);
  if (!modManageFiles::PathExists(p)) {
    ShowCannotBeRead(p);
    return;
  }
  OpenExisting(p, recursive, start, source, startPage, append);
}

// Another document never opens inside a show or another opening, whatever road asks for it: a show
// gives up, and the path opens once it has ended.
void OpenWhenFree(const std::string& path, bool recursive, std::optional<platform::StartIdentity> start, int32_t source,
                  int16_t startPage, bool append) {
  const auto open = [=] { OpenPathNow(path, recursive, start, source, startPage, append); };
  if (!viewer::KeepWhileShowing(viewer::AskKind::Document, open)) open();
}

// A listing again asked for and not done yet: asked again meanwhile, it only takes the later page.
struct ListingAgain {
  std::string path;
  std::optional<int16_t> page;  // none: the page on screen when it is done
};
std::weak_ptr<ListingAgain> listingAgainWaiting;

}  // namespace

void OpenPath(std::string path, bool recursive, bool fromOutside, int32_t source, int16_t startPage, bool append) {
  OpenWhenFree(path, recursive, fromOutside ? std::optional(platform::OwnStart()) : std::nullopt, source, startPage,
               append);
}

void OpenStartPath(const std::string& path, int16_t startPage, const platform::StartIdentity& start) {
  OpenWhenFree(path, false, start, modMainStart::kMorePathsMayFollow, startPage, false);
}

void ListArchiveAgain(const std::string& path) {
  const std::optional<int16_t> asked = viewer::PageOnItsWay();
  if (const std::shared_ptr<ListingAgain> waiting = listingAgainWaiting.lock(); waiting && waiting->path == path) {
    if (asked) waiting->page = asked;
    return;
  }
  const auto listing = std::make_shared<ListingAgain>(ListingAgain{path, asked});
  listingAgainWaiting = listing;
  viewer::KeepAskFirst([listing] {
    listingAgainWaiting.reset();
    if (modMainStart::OpenMode != modMainStart::OpenModes::Archive || modMainStart::FileList().Tag() != listing->path)
      return;
    ListOpenArchiveAgain(listing->path, listing->page.value_or(modMainStart::CurrentPage[0]));
  });
}

bool BeganBeforeTheLastStart(const platform::StartIdentity& start) {
  const std::optional<platform::StartIdentity>& last = modMainStart::LastStartFromOutside;
  return last && platform::BeganBefore(start, *last);
}

bool CanOpenPath(const std::string& path) {
  if (Trim(Unquoted(Trim(path))).empty()) return false;
  const std::string p = modManageFiles::PathExists(path) ? path : RepairCommandPath(path);
  if (!modManageFiles::PathExists(p)) return false;
  if (IsFolder(p)) return true;
  return platform::IsReadableRegularFile(p) && IsKindWeOpen(EffectiveExtension(p));
}

std::string RepairCommandPath(const std::string& path) {
  std::string t = Trim(path);
  if (modManageFiles::PathExists(t)) return t;
  t = Unquoted(t);
  if (modManageFiles::PathExists(t)) return t;
  // Text in front of a drive letter has no meaning here: ":" is an ordinary character.
  const std::string x = modManageFiles::GetExtension(t);
  const size_t length = CountedCharacters(x);
  const std::string firstFour = platform::LowerCase1252(FirstCharacters(x, 4));
  if (length > 3 && !IsOneOf(std::string_view(firstFour), kFourLetterPictures))
    return modManageFiles::RemoveExtension(t) + "." + FirstCharacters(x, 3);
  if (length > 4) return modManageFiles::RemoveExtension(t) + "." + FirstCharacters(x, 4);
  return t;
}

void ProgramPathOpener::OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source,
                                 int16_t startPage, bool append) {
  app::OpenPath(path, recursive, fromOutside, source, startPage, append);
}

bool ProgramPathOpener::CanOpen(const std::string& path) {
  return CanOpenPath(path);
}

void ProgramPathOpener::ListArchiveAgain(const std::string& archive) {
  app::ListArchiveAgain(archive);
}

bool ProgramPathOpener::OpenFolder(const std::string& folder, const std::string& selectName, bool recursive,
                                   bool append, int32_t source) {
  const viewer::OpeningDocument opening;
  return ui::OpenFolder(folder, selectName, recursive, append, source);
}

containers::DocumentDialog& PdfDialog() {
  static containers::DocumentDialog dialog{"PDF files", frmPDF::ShowOverMainWindow};
  return dialog;
}

containers::DocumentDialog& VideoDialog() {
  static containers::DocumentDialog dialog{"Videos", frmToVideo::ShowOverMainWindow};
  return dialog;
}

}  // namespace app
