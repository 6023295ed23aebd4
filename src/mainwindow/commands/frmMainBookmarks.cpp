// The nine bookmarks of the File menu: setting one on the shown page, opening one and clearing
// them, and the two menus that show them.
#include <string>

#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/Steps.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "mainwindow/commands/Bookmarks.h"
#include "mainwindow/frmMain.h"
#include "manager/frmDeleteBookmark.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

using mainwindow::BookmarkDocumentSlot;
using mainwindow::BookmarkPageSlot;

}  // namespace

void frmMain::WireBookmarkMenus() {
  // File names may hold "&", which is no access-key mark here.
  MenuSetBookmark.Wire([this](tk::Menu& item, int index) {
    item.SetLiteralCaption(true);
    item.Click = [this, index] { MenuSetBookmark_Click(index); };
  });
  menuGetBookmark.Wire([this](tk::Menu& item, int index) {
    item.SetLiteralCaption(true);
    item.Click = [this, index] { menuGetBookmark_Click(index); };
  });
  menuBorrarBookmarks.Click = [this] { menuBorrarBookmarks_Click(); };
}

// Lines another copy set meanwhile replace this copy's. Nothing is marked changed here: only
// what a command then changes is written, so a declined or cancelled command never writes the
// lines it read over a later change of another copy.
bool frmMain::ReadBookmarksBack() {
  return modMainStart::AppConfig.RefreshSlots(BookmarkDocumentSlot(0), BookmarkPageSlot(mainwindow::kBookmarks - 1));
}

void frmMain::MenuSetBookmark_Click(int Index) {
  core::RunSkipping([this] { ReadBookmarksBack(); });
  const std::string& held = modMainStart::Setting(BookmarkDocumentSlot(Index));
  if (!held.empty()) {
    const std::string question = AppLanguage.GetString("FRMMSGBOX_OVERWRITEBOOKMARK");
    const int answer =
        modMainStart::ShowGuardedBox(question + modManageFiles::GetFileName(held) + "?",
                                     tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2, question + "?");
    if (answer != tk::vbYes) return;
  }
  const std::string document = modMainStart::OpenMode == modMainStart::OpenModes::Pdf ? modMainStart::SourceDocumentPath
                                                                                      : modMainStart::FileList().Tag();
  modMainStart::AppConfig.ChangeSetting(BookmarkDocumentSlot(Index), document);
  // In double page the pair's first page.
  modMainStart::AppConfig.ChangeSetting(BookmarkPageSlot(Index), std::to_string(modMainStart::CurrentPage[0]));
  ActualizarBookmarks();
  core::RunSkipping([] { tk::FormOf<frmResources>().tmrReWriteCfg_Timer(); });
}

// Opened from the lines in memory, as this copy last read them.
void frmMain::menuGetBookmark_Click(int Index) {
  const std::string document = modMainStart::Setting(BookmarkDocumentSlot(Index));
  if (modManageFiles::PathExists(document)) {
    const int16_t page = mainwindow::BookmarkStartPage(modMainStart::Setting(BookmarkPageSlot(Index)));
    core::CurrentPathOpenerHooks().OpenPath(document, true, false, modMainStart::kLastPath, page, false);
    return;
  }
  modMainStart::ShowGuardedBox(document + AppLanguage.GetString("FRMMSGBOX_NOTFOUND"), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
}

void frmMain::menuBorrarBookmarks_Click() {
  bool anySet = false;
  core::RunSkipping([&] {
    if (!ReadBookmarksBack()) return;
    for (int k = 0; k < mainwindow::kBookmarks; ++k)
      anySet = anySet || !modMainStart::Setting(BookmarkDocumentSlot(k)).empty();
  });
  ActualizarBookmarks();
  if (anySet) {
    frmResources& resources = tk::FormOf<frmResources>();
    ImageVisible.SetMousePointer(tk::vbArrow);
    resources.TimerCursorNull.SetEnabled(false);
    const bool slideshowRan = resources.TimerAutoShow.Enabled();
    if (slideshowRan) resources.TimerAutoShow.SetEnabled(false);
    tk::FormOf<frmDeleteBookmark>().Show(tk::vbModal, this);
    if (slideshowRan) resources.TimerAutoShow.SetEnabled(true);
  }
  if (!modMainStart::WorkerMode) core::RunSkipping([this] { SetFocus(); });
  ActualizarBookmarks();
}

void frmMain::ActualizarBookmarks() {
  core::RunSkipping([this] { menuBorrarBookmarks.SetVisible(false); });
  for (int k = 0; k < mainwindow::kBookmarks; ++k) {
    const std::string& document = modMainStart::Setting(BookmarkDocumentSlot(k));
    const std::string caption = mainwindow::BookmarkCaption(k, document, modMainStart::Setting(BookmarkPageSlot(k)));
    tk::Menu& set = MenuSetBookmark[k];
    tk::Menu& open = menuGetBookmark[k];
    core::RunSkipping([&] {
      if (document.empty()) {
        open.SetVisible(false);
        set.SetCaption(caption);
        set.SetVisible(true);
        return;
      }
      menuBorrarBookmarks.SetVisible(true);
      for (tk::Menu* item : {&set, &open}) {
        item->SetVisible(false);
        item->SetCaption(caption);
        item->SetVisible(true);
      }
    });
  }
}
