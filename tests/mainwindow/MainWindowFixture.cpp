/*
 * Puts the program's global state back to a known start around a main window test and supplies the
 * steps such tests share. Construction and destruction run the same reset, in which the windows go
 * first, because their closing still works on the settings and the viewer state cleared after
 * them. Language and settings are then prepared on the emptied state, so a test that needs other
 * settings writes its slots after construction.
 */
#include "mainwindow/MainWindowFixture.h"

#include "core/ConfigSlotNames.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/Process.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace {

void DestroyWindowsReleasingTheGuard() {
  tk::DestroyAllForms();
  modEscuchaba::ResetModalGuard();
  // The last press names a control just destroyed; a new control at its address would take the
  // next press for the second of a double click.
  tk::input::Reset();
}

void ResetAll() {
  DestroyWindowsReleasingTheGuard();
  modMainStart::ResetCoreState();
  viewer::ResetViewerState();
  // The slots point into the resource window just destroyed.
  viewer::PageCacheSlots.fill(PictureCache{});
}

}  // namespace

MainWindowTest::MainWindowTest() {
  tk::SetScreenService(&screen);
  ResetAll();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"MS Sans Serif", 0.5});
}

MainWindowTest::~MainWindowTest() {
  // The windows' closing below runs for real: it must not set the wallpaper from a test's pages.
  SetSlot(cfg::kAutoWallpaperSlot, "0");
  ResetAll();
  // The service was given the address of this fixture's own member, which dies right after this
  // body. It is withdrawn once the windows that may ask for it are gone.
  tk::SetScreenService(nullptr);
}

void MainWindowTest::DestroyWindows() {
  DestroyWindowsReleasingTheGuard();
}

void MainWindowTest::SetSlot(int slot, const std::string& text) {
  modMainStart::AppConfig.Slot(slot) = text;
}

const std::string& MainWindowTest::Slot(int slot) {
  return modMainStart::AppConfig.Slot(slot);
}

void MainWindowTest::ClearDirty() {
  modMainStart::AppConfig.ConfigDirty.assign(modMainStart::AppConfig.ConfigDirty.size(), false);
  modMainStart::AppConfig.ConfigChanged = false;
}

tk::Menu& MainWindowTest::Item(frmMain& form, const std::string& name, int index) {
  for (tk::Control* control : form.Controls()) {
    auto* menu = dynamic_cast<tk::Menu*>(control);
    if (menu != nullptr && menu->Name() == name && menu->Index() == index) return *menu;
  }
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller still needs a valid
  // reference; the static item outlives the call.
  ADD_FAILURE() << "no menu item " << name << "(" << index << ")";
  static tk::Menu none(nullptr, "none");
  return none;
}

void MainWindowTest::SizeForViews(frmMain& form) {
  SetSlot(70, "1");
  modMainStart::ToolbarFixed = false;
  form.SetWindowState(tk::vbNormal);
  form.SetWidth(12000);
  form.SetHeight(9000);
  form.Form_Resize();
  form.ImageVisible.SetVisible(true);
}

// The shown pictures are pointers into the resource window. LoadMain destroys all windows, so a
// page has to be shown after the load, not before it.
void MainWindowTest::ShowPage(double width, double height) {
  frmResources& resources = tk::FormOf<frmResources>();
  resources.pctSourceComputeRatio.SetWidth(width);
  resources.pctSourceComputeRatio.SetHeight(height);
  viewer::ShownPictures = {&resources.pctSourceComputeRatio, &resources.pctFreePicture};
}

std::string MainWindowTest::ZipArchive(const std::string& path,
                                       const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::string sources = pmtest::FreshFolder("entries");
  platform::ProcessRequest request;
  request.program = "zip";
  request.arguments = {"-q", "-X", path};
  request.workingFolder = sources;
  // Entries are named relative to the working folder, so the archive stores the bare names, and
  // the order of the arguments is the order of the entries.
  for (const auto& [name, bytes] : entries) {
    pmtest::WriteFile(sources + "/" + name, bytes);
    request.arguments.push_back(name);
  }
  platform::WaitOptions wait;
  wait.timeoutMs = 60000;
  EXPECT_TRUE(platform::RunProcess(request, wait).Succeeded()) << path;
  return path;
}
