#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/surface/Font.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/FirstWindow.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Units.h"

namespace tk {
namespace {

DialogService* installedDialogs = nullptr;
ClipboardService* installedClipboard = nullptr;
ScreenService* installedScreen = nullptr;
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

std::string& TitleText() {
  static std::string title = "Pelmorad";
  return title;
}

}  // namespace

DialogService& Dialogs() {
  if (installedDialogs != nullptr) return *installedDialogs;
  // A run asked to end once started has nobody to answer a box either, nor has an ending session.
  if (auto* backend = detail::ActiveBackend();
      backend != nullptr && !platform::QuitAfterStartRequested() && !SessionEnding()) {
    return backend->Dialogs();
  }
  static HeadlessDialogs headless;
  return headless;
}

void SetDialogService(DialogService* service) {
  installedDialogs = service;
}

int DefaultMsgBoxResult(int buttons) {
  static const int kButtons[6][3] = {{vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
                                     {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                     {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
  int set = std::clamp(buttons & 7, 0, 5);
  int defaultButton = std::clamp((buttons & 0x300) >> 8, 0, 2);
  return kButtons[set][defaultButton];
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  return Dialogs().MsgBox(prompt, buttons, title.empty() ? App::Title() : title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  std::string text = defaultText;
  return Dialogs().InputBox(prompt, title.empty() ? App::Title() : title, text) ? text : std::string();
}

ClipboardService& Clipboard() {
  if (installedClipboard != nullptr) return *installedClipboard;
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
  return monitors.empty() ? 0 : monitors.front().width * TwipsPerPixelX();
}

double Height() {
  auto monitors = ScreenDevice().Monitors();
  return monitors.empty() ? 0 : monitors.front().height * TwipsPerPixelY();
}

int LogPixelsX() {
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
  if (folder.empty()) {
    lockFd = -1;
    return other;
  }
  lockFd = open((folder + "/pelmorad.instance").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  other = lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0;
  return other;
}

}  // namespace App
}  // namespace tk
