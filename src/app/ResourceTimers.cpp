#include "app/ResourceTimers.h"

#include <functional>

#include "app/modEnqueueFromExplorerReceiver.h"
#include "containers/modUn7Zip.h"
#include "exports/modSetDesktop.h"
#include "imaging/modConvertToASCII.h"
#include "mainwindow/frmMain.h"
#include "slideshow/SlideshowTick.h"
#include "ui/frmResources.h"
#include "viewer/PageFileWatch.h"

namespace app {
namespace {

// A tick on the main window's controls; without a main window the timer only stops.
template <class Tick>
std::function<void()> OnMainWindow(tk::TimerControl& timer, Tick tick) {
  return [&timer, tick] {
    if (frmMain* main = mainwindow::LoadedMainWindow())
      tick(*main);
    else
      timer.SetEnabled(false);
  };
}

}  // namespace

void BindResourceTimers(frmResources& resources) {
  resources.tmrCurrentImageUpdated.Timer = [] { viewer::ReloadRewrittenPages(); };
  resources.timerVerImagEncoladas.Timer = [] { timerVerImagEncoladas_Timer(); };
  resources.TimerAutoShow.Timer = [&resources] { slideshow::TimerAutoShow_Timer(resources.TimerAutoShow); };
  // The music strip is the main window's: without one the poll asks nothing and the hider only stops.
  resources.tmrWinampCaption.Timer = [] {
    if (frmMain* main = mainwindow::LoadedMainWindow()) main->tmrWinampCaption_Timer();
  };
  resources.TimerCursorNull.Timer = OnMainWindow(resources.TimerCursorNull, [&resources](frmMain& main) {
    resources.TimerCursorNull_Timer(main.ImageVisible, main.pctImageVisible, main.m_bModoZoom);
  });
  resources.timerAutoHidePagFullSc.Timer = OnMainWindow(resources.timerAutoHidePagFullSc, [&resources](frmMain& main) {
    resources.timerAutoHidePagFullSc_Timer(main.pctNumeroImagen);
  });
  // The window counts the unloader's ticks; the library it frees is the program's. The timer stops
  // only after the free, so a free that throws is tried again on the next tick.
  resources.tmrUnloadASCII.Timer = [&resources] {
    if (!resources.tmrUnloadASCII_Timer()) return;
    modConvertToASCII::UnloadASCIILibrary();
    resources.tmrUnloadASCII.SetEnabled(false);
  };
  resources.tmrUpdateDesktopCover.Timer = [&resources] {
    modSetDesktop::UpdateAutoWallpaper(true, false);
    resources.tmrUpdateDesktopCover.SetEnabled(false);
  };
  resources.tmrUnpackRun.Timer = [&resources] {
    if (!modUn7Zip::PollRun()) resources.tmrUnpackRun.SetEnabled(false);
  };
  resources.tmrShowTitle.Timer = [&resources] {
    resources.tmrShowTitle.SetEnabled(false);
    if (frmMain* main = mainwindow::LoadedMainWindow()) main->MeterPctWinamp();
  };
}

}  // namespace app
