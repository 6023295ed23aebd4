#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/desktop/Desktop.h"

// The desktops' own services behind DesktopService, and the plain texts they are built from.
namespace platform::desktop {

enum class DesktopKind { Gnome, Cinnamon, Plasma, Xfce, Unknown };

// The first name of the ":"-separated list that is known, case aside: GNOME and Budgie (which keeps
// GNOME's background settings), Cinnamon (X-Cinnamon), KDE, XFCE.
DesktopKind DesktopKindOf(const std::string& currentDesktop);

// "file://" and the path with every byte outside the unreserved set and "/" as %XX, so the address
// holds no quote, blank or backslash; and back (an address that is no file address gives "").
std::string FileUri(const std::string& path);
std::string PathOfUri(const std::string& uri);

// Plasma's image wallpaper on every desktop: FillMode 0 stretched, 6 centred, 3 tiled (none for
// another style), the image cleared first so that a rewritten file of the same name is read again.
std::string PlasmaSetScript(const std::string& style, const std::string& uri);
// Prints the first desktop's FillMode and Image, one per line.
std::string PlasmaGetScript();

// The time left of one call to the desktop, shared by the programs and bus calls it makes.
class Deadline {
 public:
  explicit Deadline(int ms = kDesktopCallMs);
  // At least 1 ms, so a late step still fails quickly instead of waiting without a bound.
  int LeftMs() const;

 private:
  std::chrono::steady_clock::time_point end_;
};

// gsettings on a background schema: picture-uri (and picture-uri-dark where the schema has it),
// picture-options stretched, centered or wallpaper. GNOME, Budgie and Cinnamon keep their picture
// when the same address is set again, so an unchanged address is reset first: a rewritten file
// then shows on all three.
class GsettingsDesktop : public DesktopService {
 public:
  explicit GsettingsDesktop(std::string schema) : schema_(std::move(schema)) {}
  bool GetWallpaper(std::string& style, std::string& path, std::string& reason) override;
  bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) override;
  void ShowDesktop() override;

 private:
  std::string schema_;
};

// xfconf-query on every monitor's and workspace's backdrop of xfce4-desktop: last-image and
// image-style 3 stretched, 1 centred, 2 tiled. xfdesktop too keeps a picture set again under the
// same name, so such a backdrop is emptied first.
class XfceDesktop : public DesktopService {
 public:
  bool GetWallpaper(std::string& style, std::string& path, std::string& reason) override;
  bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) override;
  void ShowDesktop() override;
};

// KDE Plasma's shell (org.kde.PlasmaShell.evaluateScript on the session bus).
class PlasmaDesktop : public DesktopService {
 public:
  bool GetWallpaper(std::string& style, std::string& path, std::string& reason) override;
  bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) override;
  void ShowDesktop() override;
};

// No desktop we know: every wallpaper call fails with the reason.
class NoDesktop : public DesktopService {
 public:
  explicit NoDesktop(std::string reason) : reason_(std::move(reason)) {}
  bool GetWallpaper(std::string& style, std::string& path, std::string& reason) override;
  bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) override;
  void ShowDesktop() override;

 private:
  std::string reason_;
};

// EWMH's _NET_SHOWING_DESKTOP asked of the window manager on X11; nothing elsewhere.
void ShowDesktopOnX11();

}  // namespace platform::desktop

namespace platform::desktop {

// Runs a desktop program found on PATH with its arguments within the deadline; its output (standard
// output and error joined) in `output`. False with the reason when it is missing (`missing` says
// what installs it), fails or overruns.
bool RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& missing,
             const Deadline& deadline, std::string& output, std::string& reason);

// The output's last line that is not blank, trimmed.
std::string LastLine(const std::string& output);

}  // namespace platform::desktop
