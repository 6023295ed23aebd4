#pragma once

#include <functional>
#include <vector>

#include "core/modShortcutKeys.h"
#include "mainwindow/NavigationFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "support/OpenModes.h"

// The main window over an archive while a show waits for its page's file (as an outside program's
// wait lets events run): the reader's input, played as the display delivers it, meets the window's
// input gate there.
class DuringShowTest : public NavigationTest {
 protected:
  // `pages` pages, page 1 on screen, the page commands on; each show is noted as it settles.
  NavigationMain& Open(int pages = 10) {
    modShortcutKeys::BuildShortcutTables();
    NavigationMain& form = OpenDocument(pmtest::kArchive, pages);
    for (tk::Menu* item : {&form.MenuSiguiente, &form.MenuAnterior}) item->SetEnabled(true);
    showSettled = [this](const HeardShow& show) { shows.push_back(show); };
    return form;
  }
  // Turns to page 2, and while its file is extracted runs `during`.
  void TurnWhile(NavigationMain& form, std::function<void()> during) {
    extractors.during = [this, during] {
      extractors.during = nullptr;
      tk::DoEvents();
      during();
    };
    tk::input::Command(form.MenuSiguiente);
  }
  static void Press(frmMain& form, int key, int shift = 0) { tk::input::KeyDown(form, key, shift); }
  std::vector<int> ShownPages() const {
    std::vector<int> pages;
    for (const HeardShow& show : shows) pages.push_back(show.first);
    return pages;
  }

  std::vector<HeardShow> shows;
};
