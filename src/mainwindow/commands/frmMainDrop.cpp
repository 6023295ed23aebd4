// Files dropped on the main window: the window, the toolbar, the viewport, the page, the
// magnifier's picture and the page list take drops, and every one of them opens the files the
// same way. Dropped images gather into one list, dropped folders are read with their sub-folders,
// and an archive replaces what is open.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/FlagRaised.h"
#include "core/OpenPathSource.h"
#include "core/PathOpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/commands/PageCommandsShared.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Dialogs.h"

namespace {

constexpr int kDropNone = 0, kDropManual = 1;

}  // namespace

void frmMain::WireDrops() {
  using Handler = void (frmMain::*)(const tk::DropData&, int, int, double, double);
  const std::pair<tk::Control*, Handler> targets[] = {
      {this, &frmMain::Form_OLEDragDrop},
      {&frmControles, &frmMain::frmControles_OLEDragDrop},
      {&pctImageVisible, &frmMain::pctImageVisible_OLEDragDrop},
      {&ImageVisible, &frmMain::ImageVisible_OLEDragDrop},
      {&ImageLupa, &frmMain::ImageLupa_OLEDragDrop},
      {&List_FP, &frmMain::List_FP_OLEDragDrop},
      {&pctLupa, &frmMain::pctLupa_OLEDragDrop},
  };
  for (const auto& [target, handler] : targets) {
    target->SetOLEDropMode(target == &pctLupa ? kDropNone : kDropManual);
    target->OLEDragDrop = [this, handler = handler](const tk::DropData& data, int button, int shift, double x,
                                                    double y) { (this->*handler)(data, button, shift, x, y); };
  }
}

// All but the last path are queued; the last shows at once. Only a single comic opens at its
// remembered page; from the second path on, folders add to the list the first one began.
void frmMain::Form_OLEDragDrop(const tk::DropData& Data, int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
  const std::vector<std::string>& files = Data.Files;
  const size_t n = files.size();
  if (n == 0) return;
  try {
    modMainStart::QueuedOpenPage = static_cast<int16_t>(modMainStart::FileList().ListCount() + 1);
    // The opener leaves the queued page to the drop while it runs.
    core::FlagRaised running(modMainStart::DropInProgress);
    const int16_t startPage = n == 1 ? mainwindow::GetSavedPage(files.front()) : int16_t{1};
    for (size_t i = 0; i + 1 < n; ++i)
      core::CurrentPathOpenerHooks().OpenPath(files[i], true, false, modMainStart::kMorePathsMayFollow, 1, i > 0);
    core::CurrentPathOpenerHooks().OpenPath(files.back(), true, false, modMainStart::kLastPath, startPage, n > 1);
  } catch (const std::exception& error) {
    modMainStart::ShowGuardedBox(error.what(), tk::vbExclamation);
  } catch (...) {
  }
}

void frmMain::frmControles_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}

void frmMain::pctImageVisible_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}

void frmMain::ImageVisible_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}

void frmMain::ImageLupa_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}

void frmMain::List_FP_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}

// The magnifier's frame takes no drops; its handler is there all the same.
void frmMain::pctLupa_OLEDragDrop(const tk::DropData& Data, int Button, int Shift, double X, double Y) {
  Form_OLEDragDrop(Data, Button, Shift, X, Y);
}
