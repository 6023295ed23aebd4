// The hidden code box and picture window over the real main window with a comic's first page, for a
// person to look at and for the display's own keys, until the main window's hidden command box
// opens them:
//   dialogs_demo <comic.cbz> code | picture <typed text> <code id>
// Shows the window modally; when it closes, the code box prints "typed: " and what it stored, and
// the program exits.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "containers/modMultiThreadingExtract.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/frmSC.h"
#include "dialogs/frmSCI.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

namespace {

// False for a window name it does not know.
bool ShowWindow(int argc, char** argv, frmMain& main) {
  const std::string window = argv[2];
  if (window == "code") {
    tk::FormOf<frmSCI>().Show(tk::vbModal, &main);
    std::printf("typed: %s\n", modMainStart::SecretCodeTyped.c_str());
  } else if (window == "picture" && argc == 5) {
    tk::FormOf<frmSC>().OpenSecret(argv[3], argv[4]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: dialogs_demo <comic.cbz> code | picture <typed> <id>\n");
    return 2;
  }
  // The background worker is the program beside this one: a copy of this demo would take the
  // worker's arguments for a comic to open.
  modMultiThreadingExtract::WorkerProgram =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pelmorad").string();
  const std::string work = modMainStart::TempFolder = modManageFiles::CreateTempFolder("PMTEMP", true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "dialogs_demo: %s shows no page\n", argv[1]);
    return 1;
  }
  const bool shown = ShowWindow(argc, argv, *main);
  if (!shown) std::fprintf(stderr, "dialogs_demo: no window \"%s\"\n", argv[2]);
  std::fflush(stdout);
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return shown ? 0 : 2;
}
