// The main window's file associations: the program becomes the desktop's opener of comic files
// and of image files. Nothing is shown or asked; what cannot be written stays as it was.
#include <initializer_list>

#include "core/AssociationStore.h"
#include "core/ConfigSlotNames.h"
#include "core/Steps.h"
#include "core/modConfigWriter.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Screen.h"
#include "ui/LookPictures.h"

namespace {

// In this order; the running program is taken afresh for every extension.
void RegisterExtensions(std::initializer_list<const char*> extensions) {
  for (const char* extension : extensions) {
    core::RunSkipping([extension] {
      modConfigWriter::RegisterProgramExtension(core::CurrentAssociationStore(), extension, tk::App::Path(),
                                                tk::App::EXEName(), LookPictures::DrawProgramIcon);
    });
  }
}

}  // namespace

void frmMain::WireAssociations() {
  menuAsociarcb.Click = [this] { menuAsociarcb_Click(); };
  menuAsociarImagenes.Click = [this] { menuAsociarImagenes_Click(); };
}

void frmMain::menuAsociarcb_Click() {
  RegisterExtensions({"cbr", "cbz", "cb7", "cbt"});
  modMainStart::AppConfig.ChangeSetting(cfg::kComicsAssociatedSlot, "1");
}

void frmMain::menuAsociarImagenes_Click() {
  RegisterExtensions({"jpeg", "jpe", "jpg", "bmp", "png", "webp", "tif", "jfif"});
}

void frmMain::AssociateAllFiles() {
  menuAsociarImagenes_Click();
  menuAsociarcb_Click();
}
