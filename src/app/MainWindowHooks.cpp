/*
 * Carries questions and commands from the core, opener, archive, viewer, splash, hand-off,
 * manager, slideshow and screen-style seams to the main window. Most methods ask LoadedMainWindow
 * afresh on each call and keep no pointer between calls, so a window that is not loaded yet, or is
 * already gone, shows up as null: a query then gives a neutral answer and a command does nothing.
 * A smaller group passes straight to module functions and needs no window. Callers reach these
 * objects through the hook slots, so InstallMainWindowHooks has to run before any of this takes
 * effect.
 */
#include "app/MainWindowHooks.h"

#include "app/modMainStart.h"
#include "app/modMainStartOpen.h"
#include "app/modMainStartReminder.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "manager/frmFileInfoOutput.h"
#include "manager/frmSearchCb.h"
#include "manager/modRatingOnLeave.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Forms.h"
#include "printing/modPrint.h"
#include "ui/frmResources.h"
#include "viewer/ReaderAsks.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modStartViewing.h"
#include "viewer/modViewerState.h"

namespace app {

using mainwindow::LoadedMainWindow;

namespace {

constexpr int kDropNone = 0, kDropManual = 1;

}  // namespace

bool MainWindowCoreHooks::IsAlwaysOnTopChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->mnuSiempreEncima.Checked();
}

// A handle of 0 means that no main window is loaded, so callers have to test for it before using
// the handle.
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
  if (main != nullptr) main->LightButton(main->cmdFilter, active);
}

bool MainWindowCoreHooks::IsShowFileInfoChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->mnuShowFileInfo.Checked();
}

// A minimized main window is maximized first, because it owns the dialog about to open. The dialog
// is modal, so Show returns only once it is closed, and the focus goes back to the main window
// after that. In worker mode the focus is left where it is.
void MainWindowCoreHooks::ShowFileInfoWindow() {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  if (main->WindowState() == tk::vbMinimized) main->SetWindowState(tk::vbMaximized);
  tk::FormOf<frmFileInfoOutput>().Show(tk::vbModal, main);
  if (!modMainStart::WorkerMode) main->SetFocus();
}

void MainWindowCoreHooks::MainWindowUploadlanguage() {
  if (frmMain* main = LoadedMainWindow()) main->Uploadlanguage();
}

// The font is read only when the resource window reports itself loaded. Until then the name is
// empty, which callers must take as "no font known" and not as a font's name.
std::string MainWindowCoreHooks::CommonFontName() {
  frmResources& resources = tk::FormOf<frmResources>();
  return resources.IsLoaded() ? resources.lblFont.Font().Name : std::string();
}

// Without a main window the answer is 0, the same value a caller would then hand back to
// SetMainPointer, which does nothing in that case.
int MainWindowOpenerHooks::MainPointer() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr ? main->MousePointer() : 0;
}

void MainWindowOpenerHooks::SetMainPointer(int pointer) {
  if (frmMain* main = LoadedMainWindow()) main->SetMousePointer(pointer);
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

void MainWindowOpenerHooks::AñadirReciente(const std::string& path) {
  if (frmMain* main = LoadedMainWindow()) main->AñadirReciente(path);
}

bool MainWindowOpenerHooks::IsDoublePageChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->menuDoublePage.Checked();
}

bool MainWindowOpenerHooks::IsAutoShowChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->menuAutoShow.Checked();
}

void MainWindowOpenerHooks::menuAutoShow_Click() {
  if (frmMain* main = LoadedMainWindow()) main->menuAutoShow_Click();
}

// The namespace in front of the call matters: inside this method the bare name would find the
// method itself and recurse without end.
void MainWindowOpenerHooks::StartViewingList(int16_t startPage, bool skipReadAhead) {
  viewer::StartViewingList(startPage, skipReadAhead);
}

void MainWindowOpenerHooks::SavePagePosition() {
  modSearchCache::SavePagePosition();
}

void MainWindowOpenerHooks::CheckAskRating() {
  modRatingOnLeave::CheckAskRating();
}

// The window is handed out as its base tk::Form, and null when none is loaded, so a caller using
// it as an owner must allow for null.
tk::Form* MainWindowArchiveHooks::MainWindow() {
  return LoadedMainWindow();
}

void MainWindowArchiveHooks::StopAutoShow() {
  mainwindow::StopAutoShow();
}

// Asked of the class and not of a window object, so the question itself fetches no search window
// here.
bool MainWindowArchiveHooks::PreviewListingAbandoned(int32_t searchIndex) {
  return frmSearchCb::PreviewListingAbandoned(searchIndex);
}

bool MainWindowArchiveHooks::ShowsLastFolder() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->b_show_last_folder;
}

void MainWindowArchiveHooks::SetQuickExtractCaption(const std::string& caption) {
  if (frmMain* main = LoadedMainWindow()) main->menuListFPExtraerDirect.SetCaption(caption);
}

void MainWindowHandOffHooks::RaiseMainWindow() {
  if (frmMain* main = LoadedMainWindow()) main->BringToFront();
}

void MainWindowHandOffHooks::FocusMainWindow() {
  if (frmMain* main = LoadedMainWindow()) main->SetFocus();
}

// Paths are refused from the moment an exit is waiting. This does not depend on the main window
// being loaded.
bool MainWindowHandOffHooks::TakesPaths() {
  return !viewer::ExitWaiting();
}

tk::Form* MainWindowManagerHooks::MainWindow() {
  return LoadedMainWindow();
}

// Switches all the controls that DropTargets lists together, so the window never takes drops on
// one of them and refuses them on another. A control left out of that list is not touched here.
void MainWindowManagerHooks::SetDropsAccepted(bool accepted) {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  for (tk::Control* target : main->DropTargets()) target->SetOLEDropMode(accepted ? kDropManual : kDropNone);
}

void MainWindowManagerHooks::ShowArrowPointer() {
  if (frmMain* main = LoadedMainWindow()) main->ImageVisible.SetMousePointer(tk::vbArrow);
}

void MainWindowManagerHooks::FocusMainWindow() {
  if (frmMain* main = LoadedMainWindow()) main->SetFocus();
}

void MainWindowManagerHooks::SetOpenFileSearched(const std::string& path) {
  if (frmMain* main = LoadedMainWindow()) main->m_sOpenFileSearched = path;
}

// Entry i of the result is element i of menuGetBookmark, indexes 0 to 8, with its caption first
// and its visibility second. Hidden items are included, so the positions stay aligned with the
// menu. The array's size drives the loop, so menuGetBookmark needs an element for each index if
// the size ever grows.
std::array<manager::ManagerHooks::BookmarkItem, 9> MainWindowManagerHooks::BookmarkItems() {
  std::array<BookmarkItem, 9> items;
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    items[static_cast<size_t>(i)] = {main->menuGetBookmark[i].Caption(), main->menuGetBookmark[i].Visible()};
  }
  return items;
}

void MainWindowManagerHooks::ActualizarBookmarks() {
  if (frmMain* main = LoadedMainWindow()) main->ActualizarBookmarks();
}

void MainWindowManagerHooks::RefreshPageList() {
  if (frmMain* main = LoadedMainWindow()) main->FP_ActualizarListBox(modMainStart::FileList());
}

// Order matters: the name is rebuilt and stored in PageNameCaption first, because the title is
// then made from that stored text. Both entries of CurrentPage go along, so with pages 4 and 5
// shown as a pair, 4 and 5 are passed to both calls.
void MainWindowManagerHooks::RefreshCaption() {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  const auto& shown = modMainStart::CurrentPage;
  main->PageNameCaption = main->GetFileNameCaption(shown[0], shown[1]);
  main->SetFrmMainCaption(main->PageNameCaption, false, shown[0], shown[1]);
}

// Without a window the base class supplies the text. The call names ManagerHooks explicitly, since
// an unqualified one would be dispatched back to this override and never end.
std::string MainWindowManagerHooks::BookmarkMenuCaption() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr ? main->menuGBookmark.Caption() : ManagerHooks::BookmarkMenuCaption();
}

std::string MainWindowManagerHooks::DeleteBookmarksCaption() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr ? main->menuBorrarBookmarks.Caption() : ManagerHooks::DeleteBookmarksCaption();
}

// Uses ProgramMainWindow and not LoadedMainWindow, with no test for null: this is the step that
// brings the window up, so it cannot give up because none is loaded yet.
void MainWindowSplashHooks::ShowMainWindow() {
  ProgramMainWindow().Show();
}

void MainWindowSplashHooks::SetMainWindowEnabled(bool enabled) {
  if (frmMain* main = LoadedMainWindow()) main->SetEnabled(enabled);
}

void MainWindowSplashHooks::FocusMainWindow() {
  if (frmMain* main = LoadedMainWindow()) main->SetFocus();
}

void MainWindowSplashHooks::menuSearch_Click() {
  if (frmMain* main = LoadedMainWindow()) main->menuSearch_Click();
}

// The app:: prefix picks the free function. Without it the name would resolve to this member and
// call itself forever; the same holds for the two forwards that follow.
void MainWindowSplashHooks::AfterStartStep1() {
  app::AfterStartStep1();
}

void MainWindowSplashHooks::ShowNewVersionReminder() {
  app::ShowNewVersionReminder();
}

void MainWindowSplashHooks::AfterStartStep2() {
  app::AfterStartStep2();
}

// Reads modPrint's flag directly, so the answer is the same whether or not a main window is
// loaded.
bool MainWindowViewerHooks::PrintSettingsSaved() {
  return modPrint::PrintSettingsSaved;
}

void MainWindowViewerHooks::ResetPrintRange() {
  modPrint::ResetPrintRange();
}

bool MainWindowSlideshowHooks::IsAutoShowChecked() {
  frmMain* main = LoadedMainWindow();
  return main != nullptr && main->menuAutoShow.Checked();
}

void MainWindowSlideshowHooks::MenuSiguiente_Click() {
  if (frmMain* main = LoadedMainWindow()) main->MenuSiguiente_Click();
}

void MainWindowSlideshowHooks::SaltoDeLinea() {
  if (frmMain* main = LoadedMainWindow()) main->SaltoDeLinea();
}

void MainWindowScreenStyleHooks::UpdateCustomizedConf(int16_t NewType, bool ChangeBackColour) {
  if (frmMain* main = LoadedMainWindow()) main->UpdateCustomizedConf(NewType, ChangeBackColour);
}

// The menu bar and the popup menu each have an item for the same setting, so both are ticked
// together; changing one alone would make the two menus disagree.
void MainWindowScreenStyleHooks::SetAutomaticBackColourChecked(bool checked) {
  frmMain* main = LoadedMainWindow();
  if (main == nullptr) return;
  main->menuCambiarColorAutomatic.SetChecked(checked);
  main->mnuPopupCambiarColorAutomatic.SetChecked(checked);
}

// The objects are function-local statics because the slots are given their addresses: they must
// outlive every call made through a slot. They are built on the first call, and a further call
// installs the same objects again.
void InstallMainWindowHooks() {
  static MainWindowCoreHooks core;
  static MainWindowOpenerHooks opener;
  static MainWindowArchiveHooks archive;
  static MainWindowViewerHooks viewer;
  static MainWindowSplashHooks splash;
  static MainWindowHandOffHooks handOff;
  static MainWindowManagerHooks comicManager;
  static MainWindowSlideshowHooks slideshow;
  static MainWindowScreenStyleHooks screenStyle;
  static ProgramPathOpener paths;
  // The template argument, a base class, decides which slot is filled. The locals core, viewer and
  // slideshow share their names with namespaces, but a name before :: is looked up only among
  // namespaces and types, so these lines still mean the namespaces.
  core::HookSlot<core::CoreHooks>::Install(&core);
  core::HookSlot<core::HandOffHooks>::Install(&handOff);
  core::HookSlot<core::OpenerHooks>::Install(&opener);
  core::HookSlot<containers::ArchiveHooks>::Install(&archive);
  core::HookSlot<viewer::ViewerHooks>::Install(&viewer);
  core::HookSlot<ui::SplashHooks>::Install(&splash);
  core::HookSlot<manager::ManagerHooks>::Install(&comicManager);
  core::HookSlot<slideshow::SlideshowHooks>::Install(&slideshow);
  core::HookSlot<ui::ScreenStyleHooks>::Install(&screenStyle);
  core::HookSlot<core::PathOpenerHooks>::Install(&paths);
}

}  // namespace app
