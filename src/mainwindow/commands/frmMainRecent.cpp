// The recent-file list of the File menu: adding a path, reopening an entry, clearing the list and
// the switch that stops it from being kept.
#include <functional>
#include <string>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/commands/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

// Runs the timer's handler directly, so the settings do not wait for its next tick.
void WriteSettingsNow() {
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
}

}  // namespace

void frmMain::WireRecentMenu() {
  MenuReciente.Wire([this](tk::Menu& item, int index) {
    // File names may hold "&", which is no access-key mark here.
    item.SetLiteralCaption(true);
    // The index is captured by value, so each item keeps its own entry number; the path is looked
    // up only at the click.
    item.Click = [this, index] { MenuReciente_Click(index); };
  });
  menuBorrarRecientes.Click = [this] { menuBorrarRecientes_Click(); };
  mnuDoNotSaveRecent.Click = [this] { mnuDoNotSaveRecent_Click(); };
}

void frmMain::FillRecentMenu() {
  ShowRecentEntries();
  // Entries are kept without gaps from slot 0, so an empty first slot means an empty list, with
  // nothing to clear.
  if (!modMainStart::Setting(mainwindow::RecentSlot(0)).empty()) return;
  menuBorrarRecientes.SetVisible(false);
  menuBarra1d.SetVisible(false);
}

void frmMain::ShowRecentEntries() {
  int filled = 0;
  for (; filled < mainwindow::kRecentEntries; ++filled) {
    const std::string& path = modMainStart::Setting(mainwindow::RecentSlot(filled));
    // The first empty slot ends the list. With slots 0 to 2 filled, filled stops at 3 and the loop
    // below hides the items from 3 on.
    if (path.empty()) break;
    tk::Menu& item = MenuReciente[filled];
    core::RunSkipping([&] {
      item.SetVisible(false);
      item.SetCaption(mainwindow::RecentCaption(path));
      item.SetVisible(true);
    });
  }
  for (int k = filled; k < mainwindow::kRecentEntries; ++k) {
    core::RunSkipping([&] {
      MenuReciente[k].SetVisible(false);
      MenuReciente[k].SetCaption("");
    });
  }
}

void frmMain::AñadirReciente(const std::string& a_sRuta) {
  ConfigStore& config = modMainStart::AppConfig;
  if (cfg::Flag(cfg::kDoNotSaveRecentSlot) || a_sRuta.empty()) return;
  // Unreadable, the file leaves the entries in memory as the base.
  core::RunSkipping([&] {
    using mainwindow::RecentSlot;
    // Reading the slots again first builds the new list on what the settings file holds now, not
    // on an older copy in memory.
    config.RefreshSlots({{RecentSlot(0), RecentSlot(9)}, {RecentSlot(10), RecentSlot(mainwindow::kRecentEntries - 1)}});
  });
  mainwindow::RecentList entries;
  // All entries are copied out before any is written back, because adding a path at the front
  // shifts the others and would overwrite slots still to be read.
  for (int k = 0; k < mainwindow::kRecentEntries; ++k) entries[k] = modMainStart::Setting(mainwindow::RecentSlot(k));
  entries = mainwindow::PutRecentFirst(std::move(entries), a_sRuta);
  for (int k = 0; k < mainwindow::kRecentEntries; ++k) config.ChangeSetting(mainwindow::RecentSlot(k), entries[k]);
  ShowRecentEntries();
  core::RunSkipping(WriteSettingsNow);
  core::RunSkipping([this] {
    // FillRecentMenu hides both when the list is empty; now there is an entry to clear.
    menuBorrarRecientes.SetVisible(true);
    menuBarra1d.SetVisible(true);
  });
}

void frmMain::MenuReciente_Click(int Index) {
  OpenRecent(modMainStart::Setting(mainwindow::RecentSlot(Index)));
}

// Captures the path itself, unlike MenuReciente_Click, which reads the slot when clicked. If the
// list is reordered before the function runs, it still opens the file the user saw.
std::function<void()> frmMain::RecentEntryAsShown(int Index) {
  return [this, path = modMainStart::Setting(mainwindow::RecentSlot(Index))] { OpenRecent(path); };
}

void frmMain::OpenRecent(const std::string& path) {
  if (modManageFiles::PathExists(path)) {
    // A folder opens again with its subfolders.
    core::CurrentPathOpenerHooks().OpenPath(path, true, false, modMainStart::kLastPath, mainwindow::GetSavedPage(path),
                                            false);
    return;
  }
  // A path that no longer exists is only reported; its entry stays in the list.
  modMainStart::ShowGuardedBox("\"" + path + "\"" + AppLanguage.GetString("FRMMSGBOX_NOTFOUND"), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
}

void frmMain::menuBorrarRecientes_Click() {
  ClearRecentFiles();
}

// Both ways the list is emptied.
void frmMain::mnuDoNotSaveRecent_Click() {
  mainwindow::ToggleStored(mnuDoNotSaveRecent, cfg::kDoNotSaveRecentSlot);
  ClearRecentFiles();
}

// The slots are blanked as well as the items, since ShowRecentEntries would otherwise bring the
// old paths back.
void frmMain::ClearRecentFiles() {
  for (int k = 0; k < mainwindow::kRecentEntries; ++k) {
    modMainStart::AppConfig.ChangeSetting(mainwindow::RecentSlot(k), "");
    core::RunSkipping([&] {
      MenuReciente[k].SetCaption("");
      MenuReciente[k].SetVisible(false);
    });
  }
  menuBorrarRecientes.SetVisible(false);
  menuBarra1d.SetVisible(false);
  // Written at once, so the cleared paths do not linger in the settings file until the timer's
  // turn.
  core::RunSkipping(WriteSettingsNow);
}
