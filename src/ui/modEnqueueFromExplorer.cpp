#include "ui/modEnqueueFromExplorer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/HandOffHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "platform/instance/HandOffListener.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/instance/StartClaim.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"

namespace modEnqueueFromExplorer {

bool MainWindowHooked = false;

namespace {

// The latest start that handed a path in.
platform::StartIdentity LatestSender;

// The receiver's file, bound for the hidden command box; "" when the copies cannot meet.
std::string BindReceiverFile() {
  const std::string path = platform::ReceiverFilePath();
  modMainStart::HandleInFile = !path.empty();
  if (!path.empty() && modMainStart::ActiveWindowFile.GetPath() != path) {
    modMainStart::ActiveWindowFile.b_SetPath(path, false, false);
  }
  return path;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The number a text begins with; 0 when it begins with none or it does not fit a handle.
core::WindowHandle LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  int64_t value = 0;
  const bool read = std::from_chars(text.data() + i, text.data() + text.size(), value).ec == std::errc();
  return read ? static_cast<core::WindowHandle>(value) : 0;
}

void WriteHandle(core::WindowHandle h) {
  if (!BindReceiverFile().empty()) platform::WriteReceiverFile(std::to_string(h));
}

}  // namespace

core::WindowHandle ReadActiveWindowHandle() {
  if (BindReceiverFile().empty()) return 0;
  return LeadingNumber(platform::ReadReceiverFile());
}

core::WindowHandle GetRunningInstanceWindow() {
  return platform::AnotherInstanceRunning() ? ReadActiveWindowHandle() : 0;
}

void StoreActiveWindowHandle(core::WindowHandle h) {
  modMainStart::HandleRegistered = true;
  if (ReadActiveWindowHandle() != h) WriteHandle(h);
  // Copies that wait to start may hand their paths over now.
  platform::ReleaseStartClaim();
}

void StoreActiveWindowHandleIfNone(core::WindowHandle h) {
  modMainStart::HandleRegistered = true;
  const core::WindowHandle stored = ReadActiveWindowHandle();
  if (stored != 0 && (stored == h || platform::IsWindow(stored))) return;
  WriteHandle(h);
}

void ClearActiveWindowHandle(core::WindowHandle h) {
  modMainStart::HandleRegistered = false;
  if (ReadActiveWindowHandle() != h) return;
  // "0" first: should the removal fail, the file still names no receiver.
  platform::WriteReceiverFile("0");
  platform::RemoveReceiverFile();
}

void BringMainToFront() {
  core::CoreHooks& main = core::CurrentCoreHooks();
  core::HandOffHooks& hooks = core::CurrentHandOffHooks();
  if (!main.IsWindowMinimized(main.MainWindow()) && modMainStart::OpenedFromExplorer && !main.IsAlwaysOnTopChecked()) {
    hooks.RaiseMainWindow();
  }
  tk::DoEvents();
  if (!modMainStart::WorkerMode) hooks.FocusMainWindow();
}

platform::HandOffResult SendPathToInstance(core::WindowHandle h, const std::string& path) {
  return h > 0 ? platform::SendHandOff(h, path) : platform::HandOffResult::NotTaken;
}

bool ListenForHandOffs(PathReceiver receive) {
  BindReceiverFile();
  // The path is queued once the sender has its answers: opening it may show a dialog or a message
  // that waits for the user, and the later start must not wait with it. The path meets the
  // window's input gate like the reader's own input.
  return platform::StartHandOffListener({[] { return MainWindowHooked && core::CurrentHandOffHooks().TakesPaths(); },
                                         [receive](const std::string& path, const platform::StartIdentity& sender) {
                                           PassToWindow(path, sender, receive);
                                         }});
}

void StopListeningForHandOffs() {
  platform::StopHandOffListener();
}

void PassToWindow(const std::string& path, const platform::StartIdentity& sender, const PathReceiver& receive) {
  if (!platform::BeganBefore(sender, LatestSender)) LatestSender = sender;
  tk::input::HandOff(path, LatestSender, [receive, path, sender] { receive(path, sender); });
}

}  // namespace modEnqueueFromExplorer
