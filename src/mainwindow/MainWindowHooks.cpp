/*
 * Answers questions and requests from lower parts of the program by passing them to the main
 * window. Apart from a few calls that go to the settings or to manager modules, the methods look
 * the window up anew through LoadedMainWindow and keep no pointer, so it may be loaded or unloaded
 * between calls. Without a window, questions give false, 0 or nullptr and requests do nothing.
 * InstallMainWindowHooks has to run before the hook slots lead here.
 */
#include "mainwindow/MainWindowHooks.h"

#include "core/modMainStartState.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/frmMain.h"
#include "manager/modRatingOnLeave.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"

namespace mainwindow {
namespace {

// The slot of colour normalisation, set without its changed flag.
constexpr int kNormColorSlot = 86;

}  // namespace

frmMain* LoadedMainWindow() {
  // Goes through the toolkit's list of forms and tests the real type of each one; the first
  // frmMain found is the answer.
  for (tk::Form* form : tk::Forms()) {
    if (auto* main = dynamic_cast<frmMain*>(form)) return main;
  }
  return nullptr;
}

bool MainWindowCoreHooks::IsAlwaysOnTopChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->mnuSiempreEncima.Checked();
}

core::WindowHandle MainWindowCoreHooks::MainWindow() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr ? main->hWnd() : 0;
}

bool MainWindowCoreHooks::IsNormColorChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->mnuNormColor.Checked();
}

void MainWindowCoreHooks::SetNormColorChecked(bool checked) {
  if (frmMain* main = LoadedMainWindow()) main->mnuNormColor.SetChecked(checked);
}

void MainWindowCoreHooks::ShowFilterButtonActive(bool active) {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  // The plain colour is read from cmdSig, not from cmdFilter, which may already carry the active
  // colour; so a repeated call with true does not build on its own result.
  const uint32_t plain = main->cmdSig.BackColor();
  main->cmdFilter.SetBackColor(active ? standins::GetColorActivado(plain) : plain);
}

void MainWindowCoreHooks::SetNormColorSettingQuietly(bool on) {
  modMainStart::AppConfig.Slot(kNormColorSlot) = std::string(on ? "1" : "0");
}

bool MainWindowCoreHooks::IsShowFileInfoChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->mnuShowFileInfo.Checked();
}

int MainWindowOpenerHooks::MainPointer() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr ? main->ImageVisible.MousePointer() : 0;
}

void MainWindowOpenerHooks::SetMainPointer(int pointer) {
  if (frmMain* main = LoadedMainWindow()) main->ImageVisible.SetMousePointer(pointer);
}

bool MainWindowOpenerHooks::IsFullScreen() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->m_bFullScreen;
}

void MainWindowOpenerHooks::SetMainCaption(const std::string& caption) {
  if (frmMain* main = LoadedMainWindow()) main->SetCaption(caption);
}

void MainWindowOpenerHooks::ShowFullNumberLoading() {
  if (frmMain* main = LoadedMainWindow()) main->ShowFullNumberLoading();
}

void MainWindowOpenerHooks::SavePagePosition() {
  modSearchCache::SavePagePosition();
}

void MainWindowOpenerHooks::CheckAskRating() {
  modRatingOnLeave::CheckAskRating();
}

tk::Form* MainWindowArchiveHooks::MainWindow() {
  // The conversion to the toolkit's base form needs the full definition of frmMain; a null pointer
  // stays null.
  return LoadedMainWindow();
}

bool MainWindowViewerHooks::IsTurnAllClockwiseChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->menuGirarTodasiHorario.Checked();
}

bool MainWindowViewerHooks::IsTurnAllAnticlockwiseChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->menuGirarTodasAntiHorario.Checked();
}

void InstallMainWindowHooks() {
  // Static because the slots are given addresses, so the objects must outlive this call. A second
  // call installs the same objects again.
  static MainWindowCoreHooks core;
  static MainWindowOpenerHooks opener;
  static MainWindowArchiveHooks archive;
  static MainWindowViewerHooks viewer;
  core::HookSlot<core::CoreHooks>::Install(&core);
  core::HookSlot<core::OpenerHooks>::Install(&opener);
  core::HookSlot<containers::ArchiveHooks>::Install(&archive);
  core::HookSlot<viewer::ViewerHooks>::Install(&viewer);
}

}  // namespace mainwindow
