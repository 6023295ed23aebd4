#include "app/ResourceTimers.h"

#include "app/modEnqueueFromExplorerReceiver.h"
#include "mainwindow/frmMain.h"
#include "slideshow/SlideshowTick.h"
#include "ui/frmResources.h"
#include "viewer/PageFileWatch.h"

namespace app {

void BindResourceTimers(frmResources& resources) {
  resources.tmrCurrentImageUpdated.Timer = [] { viewer::ReloadRewrittenPages(); };
  resources.timerVerImagEncoladas.Timer = [] { timerVerImagEncoladas_Timer(); };
  resources.TimerAutoShow.Timer = [&resources] { slideshow::TimerAutoShow_Timer(resources.TimerAutoShow); };
  // The music strip is the main window's: without one the poll asks nothing and the hider only stops.
  resources.tmrWinampCaption.Timer = [] {
    if (frmMain* main = mainwindow::LoadedMainWindow()) main->tmrWinampCaption_Timer();
  };
  resources.tmrShowTitle.Timer = [&resources] {
    resources.tmrShowTitle.SetEnabled(false);
    if (frmMain* main = mainwindow::LoadedMainWindow()) main->MeterPctWinamp();
  };
}

}  // namespace app
