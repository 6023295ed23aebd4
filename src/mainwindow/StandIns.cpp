#include "mainwindow/StandIns.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/modEnqueueFromExplorer.h"
#include "core/modMainStartState.h"

namespace standins {

int32_t GetMaxTitleForm(tk::Form& /*form*/) {
  return 999999999;
}

std::string FitFormTitle(tk::Form& /*form*/, int32_t /*width*/, const std::string& name, const std::string& pages,
                         const std::string& shown, const std::string& /*reserved*/) {
  return name + pages + shown;
}

void HideFocusRects(intptr_t /*window*/) {}

void SetButtonIcons() {}

bool SetIcon(intptr_t /*window*/, intptr_t& /*bigIcon*/, intptr_t& /*smallIcon*/) {
  return false;
}

// Blue or cyan, or red or light red where those would be too close to the plain colour.
uint32_t GetColorActivado(uint32_t color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const bool light = static_cast<int>(0.222 * r + 0.707 * g + 0.071 * b) > 80;
  const uint32_t candidate = light ? 0xFFFF00u : 0xFF0000u;
  const int cr = candidate & 0xFF, cg = (candidate >> 8) & 0xFF, cb = (candidate >> 16) & 0xFF;
  const int distance = std::abs(cr - r) + std::abs(cg - g) + std::abs(cb - b);
  if (distance >= 280) return candidate;
  return light ? 0x8080FFu : 0x0000FFu;
}

void KeepInsideDesktop(int32_t left, int32_t top, int32_t /*width*/, int32_t /*height*/, int32_t& outLeft,
                       int32_t& outTop) {
  outLeft = left;
  outTop = top;
}

void ApplyViewMode(int16_t /*command*/) {}

std::string GetExifDate(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return "";
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "";
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return "";
  return text;
}

void HookMainWindow(intptr_t /*window*/) {
  modEnqueueFromExplorer::MainWindowHooked = true;
}

void HookPictureBoxMouse(intptr_t /*window*/, intptr_t& /*savedProcedure*/) {}

void WriteSettingsNow() {
  if (modMainStart::AppConfig.ConfigChanged) modMainStart::AppConfig.MergeChanges();
}

}  // namespace standins
