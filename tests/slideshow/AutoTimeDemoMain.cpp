// The slideshow interval dialog over the real main window with a comic's first page, for a person
// to look at and for the display's own keys: autotime_demo <comic.cbz>
// Shows the dialog modally; when it closes, prints the page times and the stored interval (entry
// 8) it left, and exits.
#include <QApplication>
#include <cstdio>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmAutoTime.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: autotime_demo <comic.cbz>\n");
    return 2;
  }
  const std::string work = modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMTEMP", true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "autotime_demo: %s shows no page\n", argv[1]);
    return 1;
  }
  tk::FormOf<frmAutoTime>().Show(tk::vbModal, main);
  std::printf("page times:");
  for (size_t page = 1; page < modMainStart::PageShowTimes.size(); ++page)
    std::printf(" %g", modMainStart::PageShowTimes[page]);
  std::printf("\nentry 8: %s\n", modMainStart::AppConfig.Slot(8).c_str());
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
