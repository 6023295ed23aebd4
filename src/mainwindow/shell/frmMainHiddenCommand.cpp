// The hidden command box (the key P) and the two service menu items beside it: comics in the
// running instance, and the way to a new version.
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "core/modWeb.h"
#include "dialogs/frmSC.h"
#include "dialogs/frmSCI.h"
#include "language/CLanguage.h"
#include "mainwindow/CommandFrame.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/shell/HiddenCommands.h"
#include "platform/archivers/RarArchive.h"
#include "platform/toolkit/Clipboard.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEscuchaba.h"

namespace {

using mainwindow::CodeAction;
using mainwindow::PlainWord;
using modMainStart::AppConfig;

constexpr const char* kInstanceTitle = "Listening instance";
constexpr const char* kConfigurationTitle = "Configuration";

void Box(const std::string& text, int icon, const std::string& title) {
  modMainStart::ShowGuardedBox(text, icon, title);
}

void InfoBox(const std::string& text, const std::string& title) {
  Box(text, tk::vbInformation, title);
}

// A clipboard that cannot be had leaves the box to show the text all the same.
void ToClipboard(const std::string& text) {
  core::RunSkipping([&] {
    tk::ClipboardService& clipboard = tk::Clipboard();
    clipboard.Clear();
    clipboard.SetText(text, "");
  });
}

void ClipboardBox(const std::string& text, const std::string& title) {
  // Copied first, so the text is already on the clipboard while the box is open.
  ToClipboard(text);
  InfoBox(text, title);
}

// The font set for every window: the resource window applies it, then each window takes it.
void SwitchFonts(bool programFonts) {
  // The order matters: the flag must be stored before the resource window's load reads it, and the
  // loaded windows are refreshed last so that they pick up the new font.
  cfg::SetFlag(cfg::kOwnFontsSlot, programFonts);
  core::RunSkipping([] { tk::FormOf<frmResources>().Form_Load(); });
  AppLanguage.RefreshLoadedWindows();
}

std::string RarVersionText() {
  std::string version;
  // The assignment happens only if the library call returns, so a failed call leaves the string
  // empty and reads the same as an empty version.
  core::RunSkipping([&] { version = platform::rar::LibraryVersion(); });
  return version.empty() ? "not available" : version;
}

// The receiver stored for later instances: the file's own text where it is kept in a file.
std::string StoredReceiver() {
  // Outside a file the handle is a number and is shown in decimal; otherwise the content is shown
  // just as read, and stays empty if the read supplies nothing.
  if (!modMainStart::HandleInFile) return std::to_string(modEnqueueFromExplorer::ReadActiveWindowHandle());
  std::string content;
  modMainStart::ActiveWindowFile.b_GetFileContent(content);
  return content;
}

// There is no default case: a word added to PlainWord needs its own case here, or typing it does
// nothing.
void RunPlainWord(PlainWord word, frmMain& main) {
  switch (word) {
    case PlainWord::ProgramFonts:
    case PlainWord::SystemFonts:
      SwitchFonts(word == PlainWord::ProgramFonts);
      return;
    case PlainWord::RarVersion:
      InfoBox(RarVersionText(), "RAR library version");
      return;
    case PlainWord::ClockStep:
      InfoBox(std::to_string(modMainStart::TimerStepMs), "Refresh step (ms)");
      return;
    case PlainWord::SplashOff:
      AppConfig.ChangeSetting(cfg::kSplashSlot, "0");
      InfoBox("The splash window is not shown at start.", "Splash window");
      return;
    case PlainWord::SplashOn:
      AppConfig.ChangeSetting(cfg::kSplashSlot, "1");
      InfoBox("The splash window is shown at start.", "Splash window");
      return;
    case PlainWord::HandleFilePath:
      // There is a path to show only where the handle is kept in a file; otherwise the clipboard
      // is left as it was.
      if (modMainStart::HandleInFile) {
        ClipboardBox(modMainStart::ActiveWindowFile.GetPath(), kInstanceTitle);
      } else {
        InfoBox("none", kInstanceTitle);
      }
      return;
    case PlainWord::Handles:
      // Comparing the two shows whether this window is the one that later instances are sent to.
      InfoBox("This: " + std::to_string(main.hWnd()) + " Listening: " + StoredReceiver(), kInstanceTitle);
      return;
  }
}

// The caller has already found the code, so this only acts on it. Picture and Author decode
// code.value just before use; the other actions ignore it, and typed serves Picture alone.
void RunCode(const mainwindow::HiddenCode& code, const std::string& typed) {
  switch (code.action) {
    case CodeAction::Picture:
      tk::FormOf<frmSC>().OpenSecret(typed, modPUC::DecodeString(code.value, false));
      return;
    case CodeAction::Author:
      InfoBox(modPUC::DecodeString(code.value, false), "Author");
      return;
    case CodeAction::Version:
      InfoBox("Pelmorad v2.82 r00", "Version");
      return;
    case CodeAction::ConfigPath:
      ClipboardBox(AppConfig.ConfigFile.GetPath(), kConfigurationTitle);
      return;
    case CodeAction::TempFolder:
      ClipboardBox(modMainStart::TempFolder, "Temp Folder");
      return;
    case CodeAction::PreviousPathsOff:
      // The slot has a negative sense: "1" turns the previous paths off and "0" turns them on.
      AppConfig.ChangeSetting(cfg::kNoStartFolderSlot, "1");
      InfoBox("Do not use previous paths as default paths in dialogs", kConfigurationTitle);
      return;
    case CodeAction::PreviousPathsOn:
      AppConfig.ChangeSetting(cfg::kNoStartFolderSlot, "0");
      InfoBox("Use previous paths as default paths in dialogs", kConfigurationTitle);
      return;
    case CodeAction::NoFilterRotation:
      // Written to a state array and not through ChangeSetting, which is why the message speaks of
      // this session.
      modMainStart::FilterLibraryState[0] = 1;
      InfoBox("Do not use tintrel in this session", kConfigurationTitle);
      return;
    case CodeAction::FilterOnlyRotation:
      modMainStart::FilterLibraryState[1] = 1;
      InfoBox("Rotate only using tintrel in this session", kConfigurationTitle);
      return;
    case CodeAction::AppPath:
      ClipboardBox(tk::App::Path() + "/" + tk::App::EXEName(), "App path");
      return;
  }
}

}  // namespace

// The box holds a running slideshow only while it is open; the pointer hider stays off.
void frmMain::ComandoOculto() {
  // The frame lives until the function returns, so it also covers the boxes and windows that a
  // word or code opens.
  mainwindow::CommandFrame frame(*this, {.modalGuard = false, .keepArrow = true});
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  // Remembers whether the slideshow was running, so that one that was off is not started when the
  // box closes.
  const bool held = slideshow.Enabled();
  if (held) slideshow.SetEnabled(false);
  tk::FormOf<frmSCI>().Show(tk::vbModal, this);
  if (held) slideshow.SetEnabled(true);

  // Read only after the modal Show has returned. It is a copy, so a later change to the shared
  // string cannot alter the text being handled.
  const std::string typed = modMainStart::SecretCodeTyped;
  // Plain words are tried first, on the raw text, and win over a code. This branch returns early,
  // so the focus call at the end is reached only by the other outcomes.
  if (const auto word = mainwindow::FindPlainWord(typed)) {
    RunPlainWord(*word, *this);
    return;
  }
  // The typed text is encoded before the lookup, so it is compared with the codes in their encoded
  // form. A null result means no match.
  if (const mainwindow::HiddenCode* code = mainwindow::FindHiddenCode(modPUC::EncodeString(typed))) {
    RunCode(*code, typed);
  } else if (!typed.empty()) {
    // Reached only by text that is neither a word nor a code; an empty entry without a match
    // passes silently.
    Box(AppLanguage.GetString("FRMMSGBOX_WRONGCODE"), tk::vbExclamation, AppLanguage.GetString("ERROR"));
  }
  core::RunSkipping([this] { SetFocus(); });
}

void frmMain::mnuOpenCbInSameInstance_Click() {
  const bool sameInstance = mainwindow::ToggleStored(mnuOpenCbInSameInstance, cfg::kSameInstanceSlot);
  // The timer's handler is called directly, without waiting for its next tick.
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
  const modMainStart::OpenModes mode = modMainStart::OpenMode;
  // The test relies on the enumerators' order: a mode placed between Archive and Video would also
  // count as an open document here.
  if (mode < modMainStart::OpenModes::Archive || mode > modMainStart::OpenModes::Video)
    return;  // nothing, or a list of images
  // With a document open, switching the option on offers this window as the receiver, and
  // switching it off may end the listening. Otherwise only the setting has changed.
  if (sameInstance) {
    modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(hWnd());
  } else {
    modEscuchaba::StopListeningIfSeparateInstances();
  }
}

void frmMain::mnuNewVersion_Click() {
  const bool yes = modMainStart::ShowGuardedBox(AppLanguage.GetString("NEW_PELMORAD_VERSION_CLOSEDOWN"),
                                                tk::vbYesNo | tk::vbExclamation,
                                                AppLanguage.GetString("NEW_PELMORAD_VERSION_TITLE")) == tk::vbYes;
  if (!yes) return;
  // The address is opened before the unload, while the window is still loaded; any answer but Yes
  // has already returned above.
  modWeb::OpenWithShell(modWeb::DownloadWebAddress());
  tk::Unload(*this);
}
