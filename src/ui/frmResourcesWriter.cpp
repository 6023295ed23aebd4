// The settings writer on the resource window's timer tmrReWriteCfg.
#include "core/AssociationStore.h"
#include "core/modConfigWriter.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Screen.h"
#include "ui/LookPictures.h"
#include "ui/frmResources.h"

void frmResources::tmrReWriteCfg_Timer(const ConfigStore::MergeStep& step) {
  RunConfigWriter(false, step);
}

// The timer's event runs this with timerTick set; code that needs the settings on disk at once
// calls the flush above. So a flush in the first 400 ms after the main window's load (a window
// closed at once) still writes; only the timer's own first tick waits.
void frmResources::RunConfigWriter(bool timerTick, const ConfigStore::MergeStep& step) {
  int32_t interval = timerTick ? tmrReWriteCfg.Interval() : modConfigWriter::kWriterIntervalMs;
  modConfigWriter::WriterTick(
      modMainStart::AppConfig, interval,
      [](bool firstStart) {
        modConfigWriter::RenewAssociations(core::CurrentAssociationStore(), firstStart, tk::App::Path(),
                                           tk::App::EXEName(), LookPictures::DrawProgramIcon);
      },
      step);
  tmrReWriteCfg.SetInterval(interval);
}
