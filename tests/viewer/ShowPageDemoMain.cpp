// Opens a comic in the real main window, shows page 1 and then page 2 at fit width, and saves a
// picture of the window after each for a person to look at:
// showpage_demo <comic.cbz> <page-1.png> <page-2.png>
// The list is started the way a new list starts (empty slots, nothing on screen), since the
// program's own start of a list comes with its own part of the page engine.
#include <QApplication>
#include <QImage>
#include <cstdio>

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

namespace {

QImage Grab(const tk::Form& form) {
  for (int i = 0; i < 20; ++i) tk::WaitForEvents(10);
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

// The window has no frame in the picture: its caption goes to standard output.
bool ShowAndSave(frmMain& main, int16_t page, const viewer::ShowPageOptions& options, const char* out) {
  if (!viewer::ShowPage(page, options)) return false;
  std::printf("page %d: \"%s\"\n", page, main.Caption().c_str());
  return Grab(main).save(out);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: showpage_demo <comic.cbz> <page-1.png> <page-2.png>\n");
    return 2;
  }
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || modMainStart::FileList().ListCount() < 2) {
    std::fprintf(stderr, "showpage_demo: %s gave fewer than two pages\n", argv[1]);
    return 1;
  }

  const bool first = ShowAndSave(*main, 1, {.a_bNoLookBehind = true}, argv[2]);
  const bool second = ShowAndSave(*main, 2, {}, argv[3]);
  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  return first && second ? 0 : 1;
}
