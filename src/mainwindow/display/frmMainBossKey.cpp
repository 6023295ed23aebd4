// The boss key, which hides what is being read in one keystroke, and the probes of how large a
// picture control can be made. The layout pass undoes the boss key when the window comes back.
#include <functional>
#include <string>

#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/win32/LocaleInfo.h"
#include "ui/frmResources.h"
#include "ui/modSetIcon.h"

namespace {

constexpr double kProbeStep = 1000;
// The toolkit stops every control at its largest extent; the bound only guards against one that
// would not stop growing.
constexpr int kMaxProbeRounds = 1000;

// Today in the user's short-date form.
std::string TodayText() {
  const auto today = modMainStart::ParseFileDate(modMainStart::NowForFile(false));
  return today ? platform::FormatDateTime(*today, modMainStart::GetShortDateFormat("")) : std::string();
}

// Grows the control a step at a time until it stops growing; the largest extent read back.
int32_t ProbeExtent(tk::Control& probe, double (tk::Control::*extent)() const, void (tk::Control::*setExtent)(double)) {
  probe.SetVisible(false);
  (probe.*setExtent)(kProbeStep);
  double reached = 0;
  for (int round = 0; round < kMaxProbeRounds; ++round) {
    reached = modMainStart::RoundHalfToEven((probe.*extent)());
    (probe.*setExtent)((probe.*extent)() + kProbeStep);
    if (!((probe.*extent)() > reached)) break;
  }
  (probe.*setExtent)(kProbeStep);
  return static_cast<int32_t>(reached);
}

}  // namespace

void frmMain::OcultarPrograma() {
  frmResources& resources = tk::FormOf<frmResources>();
  const std::function<void()> steps[] = {
      [this, &resources] {
        if (resources.TimerAutoShow.Enabled()) menuAutoShow_Click();
      },
      [this] {
        if (m_bFullScreen) PantallaCompleta(false);
      },
      [this] {
        pctImageVisible.SetVisible(false);
        pctImageVisible.Refresh();
        tk::DoEvents();
      },
      [this] { SetWindowState(tk::vbMinimized); },
      [this, &resources] { SetIcon(resources.ExcelIcon.Picture()); },
      [this] { m_bProgramaOculto = true; },
      // The task bar shows the new icon only once the program's own are gone.
      [this] { modSetIcon::DestroyIcons(m_hBigIcon, m_hSmallIcon); },
      [this] { SetCaption(TodayText()); },
  };
  for (const auto& step : steps) core::RunSkipping(step);
}

int32_t frmMain::GetMaxControlWidth() {
  return ProbeExtent(tk::FormOf<frmResources>().ImageAuxWidthMax, &tk::Control::Width, &tk::Control::SetWidth);
}

int32_t frmMain::GetMaxControlHeight() {
  return ProbeExtent(tk::FormOf<frmResources>().ImageAuxWidthMax, &tk::Control::Height, &tk::Control::SetHeight);
}
