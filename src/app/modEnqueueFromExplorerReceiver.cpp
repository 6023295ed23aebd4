#include "app/modEnqueueFromExplorerReceiver.h"

#include "app/modMainStartOpen.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"

namespace modEnqueueFromExplorer {
namespace {

constexpr int32_t kAnswer = 0;
constexpr int32_t kMoreMayFollow = 1;  // OpenPath's source: the image queue gathers the paths

}  // namespace

int32_t ReceivePathFromInstance(const std::string& path) {
  modMainStart::OpenedFromExplorer = true;
  modMainStart::OpenPath(path, false, true, kMoreMayFollow, mainwindow::GetSavedPage(path), false);
  // A queued open clears the flag itself when the queue timer shows it.
  if (!tk::FormOf<frmResources>().timerVerImagEncoladas.Enabled()) modMainStart::OpenedFromExplorer = false;
  return kAnswer;
}

bool ListenAsViewer() {
  return ListenForHandOffs([](const std::string& path) { ReceivePathFromInstance(path); });
}

}  // namespace modEnqueueFromExplorer
