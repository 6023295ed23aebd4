#include "app/ResourceTimers.h"

#include "app/modEnqueueFromExplorerReceiver.h"
#include "slideshow/SlideshowTick.h"
#include "ui/frmResources.h"
#include "viewer/PageFileWatch.h"

namespace app {

void BindResourceTimers(frmResources& resources) {
  resources.tmrCurrentImageUpdated.Timer = [] { viewer::ReloadRewrittenPages(); };
  resources.timerVerImagEncoladas.Timer = [] { modEnqueueFromExplorer::timerVerImagEncoladas_Timer(); };
  resources.TimerAutoShow.Timer = [&resources] { slideshow::TimerAutoShow_Timer(resources.TimerAutoShow); };
}

}  // namespace app
