#pragma once

#include <string>
#include <vector>

namespace tk {

struct MonitorInfo {
  int left = 0, top = 0, width = 0, height = 0;  // pixels
  bool primary = false;
  // The part not taken by panels and task bars; a zero size stands for the whole monitor.
  int workLeft = 0, workTop = 0, workWidth = 0, workHeight = 0;
};

// The screen: its scale, size and monitors, and the pointer shown over the whole program.
class ScreenService {
 public:
  virtual ~ScreenService() = default;
  virtual double TwipsPerPixelX() = 0;
  virtual double TwipsPerPixelY() = 0;
  virtual std::vector<MonitorInfo> Monitors() = 0;  // the primary first
  virtual void ApplyMousePointer(int pointer) = 0;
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

 private:
  std::vector<int> appliedPointers_;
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
