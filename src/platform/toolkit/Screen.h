#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tk {

struct MonitorInfo {
  int left = 0, top = 0, width = 0, height = 0;  // pixels
  bool primary = false;
  // The part not taken by panels and task bars; a zero size stands for the whole monitor.
  int workLeft = 0, workTop = 0, workWidth = 0, workHeight = 0;
};

// A font of the desktop's, as its settings give it: in points, or in pixels of character height
// where the desktop gives pixels.
struct SystemFont {
  std::string Name;
  double PointSize = 0;  // > 0 when the desktop gives points
  double PixelSize = 0;  // > 0 when it gives pixels instead
  int Weight = 400;      // 1..1000, 700 bold
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int Charset = 0;
};

// What the desktop tells of window captions (SM_CYCAPTION, SM_CXSIZE, in pixels) and its caption
// and message fonts. A caption height of 0 means it told nothing.
struct DesktopMetrics {
  int CaptionHeight = 0;
  int CaptionButtonWidth = 0;
  SystemFont CaptionFont;
  SystemFont MessageFont;
  // The menu bar's height (SM_CYMENU) and the width of a menu's check mark (SM_CXMENUCHECK), in
  // pixels; the classic values unless the style tells others.
  int MenuHeight = 19;
  int MenuCheckWidth = 13;
};

// The screen: its scale, size and monitors, the pointer shown over the whole program, and the
// desktop's caption metrics, fonts and installed font families.
class ScreenService {
 public:
  virtual ~ScreenService() = default;
  virtual double TwipsPerPixelX() = 0;
  virtual double TwipsPerPixelY() = 0;
  virtual std::vector<MonitorInfo> Monitors() = 0;  // the primary first
  virtual void ApplyMousePointer(int pointer) = 0;
  virtual DesktopMetrics Metrics() { return {}; }
  virtual std::vector<std::string> FontFamilies() { return {}; }
};

// A screen of fixed size at 96 dpi (no display, and tests).
class FixedScreen : public ScreenService {
 public:
  explicit FixedScreen(std::vector<MonitorInfo> monitors = {{0, 0, 1920, 1080, true}}, double twipsPerPixel = 15)
      : monitors_(std::move(monitors)), tpp_(twipsPerPixel) {
    for (MonitorInfo& m : monitors_) {
      if (m.workWidth > 0 && m.workHeight > 0) continue;
      m.workLeft = m.left, m.workTop = m.top, m.workWidth = m.width, m.workHeight = m.height;
    }
  }
  double TwipsPerPixelX() override { return tpp_; }
  double TwipsPerPixelY() override { return tpp_; }
  std::vector<MonitorInfo> Monitors() override { return monitors_; }
  void ApplyMousePointer(int pointer) override { appliedPointers_.push_back(pointer); }
  const std::vector<int>& AppliedPointers() const { return appliedPointers_; }
  DesktopMetrics Metrics() override { return metrics_; }
  std::vector<std::string> FontFamilies() override { return families_; }
  void SetMetrics(DesktopMetrics metrics) { metrics_ = std::move(metrics); }
  void SetFontFamilies(std::vector<std::string> families) { families_ = std::move(families); }

 private:
  std::vector<int> appliedPointers_;
  // A classic desktop at 96 dpi with the fonts the program's dependencies install.
  DesktopMetrics metrics_{23, 36, {"Liberation Sans", 9, 0, 700}, {"Liberation Sans", 9, 0, 400}};
  std::vector<std::string> families_{"DejaVu Sans",     "DejaVu Sans Mono",       "DejaVu Serif",    "Liberation Mono",
                                     "Liberation Sans", "Liberation Sans Narrow", "Liberation Serif"};
  std::vector<MonitorInfo> monitors_;
  double tpp_;
};

ScreenService& ScreenDevice();
void SetScreenService(ScreenService* service);

// The screen: its units, size, monitors and the mouse pointer over the whole program.
namespace Screen {
double TwipsPerPixelX();
double TwipsPerPixelY();
double Width();  // twips, the primary monitor
double Height();
// Logical dots per inch (GetDeviceCaps LOGPIXELSX/Y): 1440 / twips per pixel.
int LogPixelsX();
int LogPixelsY();
std::vector<MonitorInfo> Monitors();
DesktopMetrics Metrics();
// Whether a font family is installed, taking the toolkit's stand-ins for Windows names into
// account (case-insensitive).
bool FontInstalled(const std::string& name);
int MousePointer();
void SetMousePointer(int pointer);
}  // namespace Screen

// The running program: its folder, name, title and process.
namespace App {
std::string Path();  // the program folder
std::string EXEName();
const std::string& Title();
void SetTitle(const std::string& title);
int ThreadID();  // the process id
// True when another process of the program runs for this user (it holds the instance lock).
bool PrevInstance();
}  // namespace App

}  // namespace tk
