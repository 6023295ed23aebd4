// The hidden picture window over the real main window with a comic's first page, for a person to
// look at and for the display's own keys, for any id (also one that no code leads to):
//   dialogs_demo <comic.cbz> <typed text> <code id>
// Shows the window modally; when it closes the program exits.
#include <QApplication>
#include <cstdio>
#include <string>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmSC.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: dialogs_demo <comic.cbz> <typed> <id>\n");
    return 2;
  }
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "dialogs_demo: %s shows no page\n", argv[1]);
    return 1;
  }
  tk::FormOf<frmSC>().OpenSecret(argv[2], argv[3]);
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return 0;
}
