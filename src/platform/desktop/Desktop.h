#pragma once

#include <memory>
#include <string>
#include <vector>

// The desktop's wallpaper and its "show the desktop" command. Styles are the program's texts: "0"
// stretched, "1" centred, "2" tiled. The wallpaper goes over the desktop's own tools, chosen by
// XDG_CURRENT_DESKTOP: gsettings for GNOME, Cinnamon and Budgie, the shell's script call on the
// session bus for KDE Plasma, xfconf-query for XFCE. Every call is bounded (kDesktopCallMs in
// all), so no caller waits longer for a desktop that does not answer. Tests install a fake.
// A run with PELMORAD_DESKTOP_FILE set (the test sandbox, the program-driving scripts) keeps its
// wallpaper in that file (FileDesktop), never on the machine's desktop.
namespace platform {

inline constexpr int kDesktopCallMs = 5000;

class DesktopService {
 public:
  virtual ~DesktopService() = default;
  // The wallpaper set now: its style and file ("" when none). A style the desktop has beyond the
  // three (zoomed, scaled, spanned...) leaves `style` as it was and still succeeds. On failure
  // style is "-1", path "" and `reason` says why.
  virtual bool GetWallpaper(std::string& style, std::string& path, std::string& reason) = 0;
  // Makes the file the wallpaper, with the style when it is one of the three (else only the file).
  // The desktop shows the file as it is now even when its name is the one set before.
  virtual bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) = 0;
  // Minimises every window to show the desktop, where the display has such a command (X11).
  virtual void ShowDesktop() = 0;
};

// The service in force: the desktop's own unless a test installed another.
DesktopService& CurrentDesktop();
// Installs a service (not owned); nullptr restores the desktop's own.
void SetDesktopService(DesktopService* service);

class ScopedDesktop {
 public:
  explicit ScopedDesktop(DesktopService& service) { SetDesktopService(&service); }
  ~ScopedDesktop() { SetDesktopService(nullptr); }
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;
};

// The desktop's own service for a XDG_CURRENT_DESKTOP value (a ":"-separated list, the first
// known name deciding); one that fails every wallpaper call with its reason when none is known.
std::unique_ptr<DesktopService> MakeDesktopService(const std::string& currentDesktop);

// The calls through the service in force.
namespace Wallpaper {
bool Get(std::string& style, std::string& path, std::string* reason = nullptr);
bool Set(const std::string& style, const std::string& path, std::string* reason = nullptr);
}  // namespace Wallpaper
namespace Desktop {
void ShowDesktop();
}  // namespace Desktop

// A fake desktop for tests and for runs that must not touch the real one: the wallpaper's style
// and path kept as two lines in a file, every Set recorded, ShowDesktop counted, and a failure on
// request. A missing file reads as no wallpaper (style "", path "").
class FileDesktop : public DesktopService {
 public:
  explicit FileDesktop(std::string file) : file_(std::move(file)) {}
  bool GetWallpaper(std::string& style, std::string& path, std::string& reason) override;
  bool SetWallpaper(const std::string& style, const std::string& path, std::string& reason) override;
  void ShowDesktop() override { ++showDesktopCalls; }

  struct SetCall {
    std::string style, path;
  };
  std::vector<SetCall> sets;  // including the refused ones
  int showDesktopCalls = 0;
  std::string failure;  // not empty: every call fails with this reason

 private:
  std::string file_;
};

}  // namespace platform
