/*
 * Routes the program's requests for dialogs, clipboard and screen to a service that can serve
 * them: one installed by pointer first, then the active display backend's, then a built-in
 * fallback that needs no display. The choice is made each time a service is asked for, so
 * installing another takes effect on the next request. Dialogs pass through one more layer, which
 * checks for a requested program end before and after the question and then gives an answer that
 * does nothing. The rest tells about the running program: its folder, name, title, process and
 * whether another instance holds the lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/EndRequest.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/surface/Font.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Units.h"

namespace tk {
namespace {

// Not owned: the setters only store the pointer, so a service must outlive its installation.
// Setting null brings the backend or the fallback back.
DialogService* installedDialogs = nullptr;
ClipboardService* installedClipboard = nullptr;
ScreenService* installedScreen = nullptr;
// The pointer last set through Screen::SetMousePointer, kept here because ScreenService has no
// call to read it back.
int screenPointer = 0;

// Without a display nobody can answer: every box takes its default button, every dialog Cancel.
class HeadlessDialogs : public DialogService {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), prompt.c_str());
    return DefaultMsgBoxResult(buttons);
  }
  bool InputBox(const std::string&, const std::string&, std::string&) override { return false; }
  FileDialogResult OpenFile(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFile(const FileDialogRequest&) override { return {}; }
  FolderDialogResult BrowseFolder(const FolderDialogRequest&) override { return {}; }
  ColorDialogResult ChooseColor(const ColorDialogRequest&) override { return {}; }
  FontDialogResult ChooseFont(const FontDialogRequest&) override { return {}; }
};

// The service that asks: an installed one, else the display's, else the headless one. A run asked
// to end once started has nobody to answer a box either.
DialogService& Asking() {
  if (installedDialogs != nullptr) return *installedDialogs;
  if (auto* backend = detail::ActiveBackend(); backend != nullptr && !platform::QuitAfterStartRequested())
    return backend->Dialogs();
  static HeadlessDialogs headless;
  return headless;
}

// The answer asked for, unless the end was asked before the question or while it was open: then
// what does nothing, so the code waiting for it does not start what the question was about while
// the program ends.
template <class Result, class Ask>
Result BeforeTheEnd(Ask ask, Result nothing) {
  if (platform::EndRequested()) return nothing;
  Result answer = ask();
  return platform::EndRequested() ? nothing : answer;
}

// What Dialogs() hands out: the asking service's answers until the end is asked for.
class EndAwareDialogs : public DialogService {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    // Unasked, the text is still told.
    if (platform::EndRequested()) std::fprintf(stderr, "%s: %s\n", title.c_str(), prompt.c_str());
    // Asking() runs inside the lambda, so no service is even looked up once the end has been
    // requested.
    return BeforeTheEnd([&] { return Asking().MsgBox(prompt, buttons, title); }, EndMsgBoxResult(buttons));
  }
  bool InputBox(const std::string& prompt, const std::string& title, std::string& text) override {
    // The service writes into a copy, so an answer dropped because the end came while the box was
    // open leaves the caller's text untouched.
    std::string typed = text;
    if (!BeforeTheEnd([&] { return Asking().InputBox(prompt, title, typed); }, false)) return false;
    text = typed;
    return true;
  }
  FileDialogResult OpenFile(const FileDialogRequest& request) override {
    return BeforeTheEnd([&] { return Asking().OpenFile(request); }, FileDialogResult{});
  }
  FileDialogResult SaveFile(const FileDialogRequest& request) override {
    return BeforeTheEnd([&] { return Asking().SaveFile(request); }, FileDialogResult{});
  }
  // The check box stays as asked: its clicks would change a setting.
  FolderDialogResult BrowseFolder(const FolderDialogRequest& request) override {
    return BeforeTheEnd([&] { return Asking().BrowseFolder(request); },
                        FolderDialogResult{.checkBoxValue = request.checkBoxValue});
  }
  ColorDialogResult ChooseColor(const ColorDialogRequest& request) override {
    return BeforeTheEnd([&] { return Asking().ChooseColor(request); }, ColorDialogResult{});
  }
  FontDialogResult ChooseFont(const FontDialogRequest& request) override {
    return BeforeTheEnd([&] { return Asking().ChooseFont(request); }, FontDialogResult{});
  }
};

// A static inside a function is built on first use, so the title is ready even for code that runs
// while globals are still being initialised.
std::string& TitleText() {
  static std::string title = "Pelmorad";
  return title;
}

}  // namespace

DialogService& Dialogs() {
  static EndAwareDialogs dialogs;
  return dialogs;
}

void SetDialogService(DialogService* service) {
  installedDialogs = service;
}

// The low three bits of buttons pick the row, bits 8 and 9 the default button. For example 0x104
// gives set 4 and default 1, which is vbNo. Rows with fewer than three buttons repeat their last
// one, so a default beyond the row still names a button the box has.
int DefaultMsgBoxResult(int buttons) {
  static const int kButtons[6][3] = {{vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
                                     {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                     {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
  // Three bits reach 7 but the table ends at row 5, so 6 and 7 fall back to row 5; the default
  // button is likewise held to column 2.
  int set = std::clamp(buttons & 7, 0, 5);
  int defaultButton = std::clamp((buttons & 0x300) >> 8, 0, 2);
  return kButtons[set][defaultButton];
}

// Picks by button set the answer that starts nothing, whatever the default button is: set 4 gives
// vbNo even when Yes is the default. A box with only OK has no other answer to give.
int EndMsgBoxResult(int buttons) {
  static const int kNothingDone[6] = {vbOK, vbCancel, vbAbort, vbCancel, vbNo, vbCancel};
  return kNothingDone[std::clamp(buttons & 7, 0, 5)];
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  return Dialogs().MsgBox(prompt, buttons, title.empty() ? App::Title() : title);
}

// Cancel returns an empty string, the same as confirming an empty text, so callers cannot tell the
// two apart here; DialogService::InputBox keeps them apart through its bool.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  std::string text = defaultText;
  return Dialogs().InputBox(prompt, title.empty() ? App::Title() : title, text) ? text : std::string();
}

ClipboardService& Clipboard() {
  if (installedClipboard != nullptr) return *installedClipboard;
  // Unlike the dialogs, the clipboard keeps using the backend in a run asked to end after its
  // start, since nobody has to answer it.
  if (auto* backend = detail::ActiveBackend()) return backend->Clipboard();
  static MemoryClipboard memory;
  return memory;
}

void SetClipboardService(ClipboardService* service) {
  installedClipboard = service;
}

ScreenService& ScreenDevice() {
  if (installedScreen != nullptr) return *installedScreen;
  if (auto* backend = detail::ActiveBackend()) return backend->Screen();
  static FixedScreen fixed;
  return fixed;
}

void SetScreenService(ScreenService* service) {
  installedScreen = service;
}

double TwipsPerPixelX() {
  return ScreenDevice().TwipsPerPixelX();
}
double TwipsPerPixelY() {
  return ScreenDevice().TwipsPerPixelY();
}

namespace Screen {

double TwipsPerPixelX() {
  return ScreenDevice().TwipsPerPixelX();
}
double TwipsPerPixelY() {
  return ScreenDevice().TwipsPerPixelY();
}

double Width() {
  auto monitors = ScreenDevice().Monitors();
  // Relies on the primary monitor coming first. At 1920 pixels and 15 twips per pixel this gives
  // 28800; with no monitor it gives 0.
  return monitors.empty() ? 0 : monitors.front().width * TwipsPerPixelX();
}

double Height() {
  auto monitors = ScreenDevice().Monitors();
  return monitors.empty() ? 0 : monitors.front().height * TwipsPerPixelY();
}

int LogPixelsX() {
  // 15 twips per pixel give 96, 12 give 120. Rounding rather than cutting off keeps a quotient
  // just under a whole number from losing a dot.
  return static_cast<int>(std::lround(1440.0 / TwipsPerPixelX()));
}

int LogPixelsY() {
  return static_cast<int>(std::lround(1440.0 / TwipsPerPixelY()));
}

std::vector<MonitorInfo> Monitors() {
  return ScreenDevice().Monitors();
}

DesktopMetrics Metrics() {
  return ScreenDevice().Metrics();
}

bool FontInstalled(const std::string& name) {
  if (name.empty()) return false;
  const std::string wanted = platform::LowerCase1252(name);
  // A Windows font name counts as installed when the family that replaces it is there, so both
  // names are compared, each in lower case.
  const std::string standIn = platform::LowerCase1252(FontFamilyFor(name));
  for (const std::string& family : ScreenDevice().FontFamilies()) {
    const std::string installed = platform::LowerCase1252(family);
    if (installed == wanted || installed == standIn) return true;
  }
  return false;
}
int MousePointer() {
  return screenPointer;
}

void SetMousePointer(int pointer) {
  // Setting the same pointer again does not reach the device, so callers may set it repeatedly at
  // no cost.
  if (screenPointer == pointer) return;
  screenPointer = pointer;
  ScreenDevice().ApplyMousePointer(pointer);
}

}  // namespace Screen

namespace App {

std::string Path() {
  return platform::ProgramFolder();
}

std::string EXEName() {
  // With an error_code, read_symlink reports failure instead of throwing, and the fixed name is
  // used.
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("pelmorad") : exe.filename().string();
}

const std::string& Title() {
  return TitleText();
}
void SetTitle(const std::string& title) {
  TitleText() = title;
}
int ThreadID() {
  return static_cast<int>(getpid());
}

bool PrevInstance() {
  // The lock is taken on the first call and held until the process ends.
  static int lockFd = -2;
  static bool other = false;
  if (lockFd != -2) return other;
  std::string folder = platform::RuntimeFolder();
  // Without a runtime folder no lock can be taken, so the program counts as the only one.
  if (folder.empty()) {
    lockFd = -1;
    return other;
  }
  // The descriptor stays open on purpose: closing it would give up the lock. O_CLOEXEC keeps
  // programs started with exec from inheriting it and holding the lock after this process ends,
  // and O_NOFOLLOW makes the open fail if the file name is a symbolic link.
  lockFd = open((folder + "/pelmorad.instance").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // LOCK_NB makes flock return at once instead of waiting for the other process to end. A failed
  // open leaves the answer at false.
  other = lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0;
  return other;
}

}  // namespace App
}  // namespace tk
