// The slideshow interval dialog over the real main window with a comic's first page, for a person
// to look at and for the display's own keys: autotime_demo <comic.cbz>
// Shows the dialog modally, printing "box: N" once its loop runs and at each change of its number;
// when it closes, prints the page times and the stored interval (entry 8) it left, and exits.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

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
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "autotime_demo: %s shows no page\n", argv[1]);
    return 1;
  }
  // A script that drives the dialog from outside reads what a click or a key did from these lines.
  frmAutoTime& dialog = tk::FormOf<frmAutoTime>();
  std::string box;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dialog.IsLoaded() || dialog.txtTime.Text() == box) return;
    box = dialog.txtTime.Text();
    std::printf("box: %s\n", box.c_str());
    std::fflush(stdout);
  });
  watch.start(50);
  dialog.Show(tk::vbModal, main);
  watch.stop();
  std::printf("page times:");
  for (size_t page = 1; page < modMainStart::PageShowTimes.size(); ++page)
    std::printf(" %g", modMainStart::PageShowTimes[page]);
  std::printf("\nentry 8: %s\n", modMainStart::AppConfig.Slot(8).c_str());
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
