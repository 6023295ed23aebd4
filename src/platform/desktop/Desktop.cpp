/*
 * Chooses the desktop service that wallpaper and show-desktop requests go to, and implements two
 * services that run no desktop tool: one keeps the wallpaper in a file, the other refuses
 * wallpaper calls. The functions in Wallpaper and Desktop ask CurrentDesktop for the service at
 * each call, so an installed service takes effect at once. With none installed, a service picked
 * from the environment answers. A failure comes back as false with a reason, which the Wallpaper
 * functions hand on to callers that pass a place for it.
 */
#include "platform/desktop/Desktop.h"

#include <cstdlib>
#include <string_view>

#include "platform/Files.h"
#include "platform/desktop/DesktopBackends.h"

namespace platform {
namespace {

// Borrowed: the installer keeps the service alive until another one or nullptr takes its place.
DesktopService* installed = nullptr;

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, which std::string must not be built from; unset and
  // empty read alike.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// PELMORAD_DESKTOP_FILE names a fake desktop's file: the program run from a test sets its
// wallpaper there instead of on the machine's desktop.
DesktopService& OwnDesktop() {
  // Built once, by the first call that finds no service installed; changing either variable
  // afterwards has no effect.
  static const std::unique_ptr<DesktopService> own = [] {
    const std::string fake = Variable("PELMORAD_DESKTOP_FILE");
    if (!fake.empty()) return std::unique_ptr<DesktopService>(std::make_unique<FileDesktop>(fake));
    return MakeDesktopService(Variable("XDG_CURRENT_DESKTOP"));
  }();
  return *own;
}

}  // namespace

DesktopService& CurrentDesktop() {
  return installed != nullptr ? *installed : OwnDesktop();
}

void SetDesktopService(DesktopService* service) {
  installed = service;
}

std::unique_ptr<DesktopService> MakeDesktopService(const std::string& currentDesktop) {
  using desktop::DesktopKind;
  switch (desktop::DesktopKindOf(currentDesktop)) {
    case DesktopKind::Gnome:
      return std::make_unique<desktop::GsettingsDesktop>("org.gnome.desktop.background");
    case DesktopKind::Cinnamon:
      return std::make_unique<desktop::GsettingsDesktop>("org.cinnamon.desktop.background");
    case DesktopKind::Plasma:
      return std::make_unique<desktop::PlasmaDesktop>();
    case DesktopKind::Xfce:
      return std::make_unique<desktop::XfceDesktop>();
    case DesktopKind::Unknown:
      break;
  }
  const std::string named =
      currentDesktop.empty() ? "no desktop is named in XDG_CURRENT_DESKTOP"
                             : "the desktop \"" + currentDesktop + "\" named in XDG_CURRENT_DESKTOP is not supported";
  return std::make_unique<desktop::NoDesktop>(named +
                                              "; the supported desktops are GNOME, Cinnamon, Budgie, "
                                              "KDE Plasma and XFCE");
}

namespace Wallpaper {

bool Get(std::string& style, std::string& path, std::string* reason) {
  std::string why;
  const bool read = CurrentDesktop().GetWallpaper(style, path, why);
  if (!read) {
    // A service may fail without touching its outputs, as NoDesktop does, so the failure values
    // are set here for all of them.
    style = "-1";
    path.clear();
  }
  if (reason != nullptr) *reason = why;
  return read;
}

bool Set(const std::string& style, const std::string& path, std::string* reason) {
  std::string why;
  const bool set = CurrentDesktop().SetWallpaper(style, path, why);
  if (reason != nullptr) *reason = why;
  return set;
}

}  // namespace Wallpaper

namespace Desktop {

void ShowDesktop() {
  CurrentDesktop().ShowDesktop();
}

}  // namespace Desktop

bool FileDesktop::GetWallpaper(std::string& style, std::string& path, std::string& reason) {
  if (!failure.empty()) {
    reason = failure;
    return false;
  }
  std::string text;
  const ReadStatus status = ReadWholeFile(file_, text, 1 << 20);
  if (status == ReadStatus::NotFound) {
    style.clear();
    path.clear();
    return true;
  }
  if (status != ReadStatus::Ok) {
    reason = "cannot read " + file_;
    return false;
  }
  // The lines "2" and "/a.png" give style "2" and path "/a.png", less its final newline. Text with
  // no newline is all style, with an empty path.
  const size_t end = text.find('\n');
  style = text.substr(0, end);
  path = end == std::string::npos ? "" : text.substr(end + 1);
  if (!path.empty() && path.back() == '\n') path.pop_back();
  return true;
}

bool FileDesktop::SetWallpaper(const std::string& style, const std::string& path, std::string& reason) {
  sets.push_back({style, path});
  if (!failure.empty()) {
    reason = failure;
    return false;
  }
  // A style beyond the three leaves the one set before, as the desktops do.
  std::string kept = style;
  if (style != "0" && style != "1" && style != "2") {
    // Style "4" over a file holding "1" writes "1" again with the new path. With no file yet, or
    // an unreadable one, the style line is left empty.
    std::string before, ignored, why;
    kept = GetWallpaper(before, ignored, why) ? before : "";
  }
  if (!WriteFileAtomic(file_, kept + "\n" + path + "\n")) {
    reason = "cannot write " + file_;
    return false;
  }
  return true;
}

namespace desktop {

bool NoDesktop::GetWallpaper(std::string& /*style*/, std::string& /*path*/, std::string& reason) {
  reason = reason_;
  return false;
}

bool NoDesktop::SetWallpaper(const std::string& /*style*/, const std::string& /*path*/, std::string& reason) {
  reason = reason_;
  return false;
}

// Needs no known desktop, so it is still tried where the wallpaper calls are refused.
void NoDesktop::ShowDesktop() {
  ShowDesktopOnX11();
}

}  // namespace desktop

}  // namespace platform
