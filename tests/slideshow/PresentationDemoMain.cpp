// The thumbnails window in presentation mode, the player playing it and the time editor over the
// real main window with a comic, saved as pictures for a person to look at:
// xvfb-run build/bin/presentation_demo samples/sample.cbz tests/slideshow
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ProgressDemoSupport.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmPreview.h"
#include "slideshow/frmPreviewPres.h"
#include "support/ComicWindow.h"
#include "viewer/modShowPage.h"

namespace {

// The player picture is taken kSettleMs plus kPlayMs, about 4 seconds, after the preview window is
// requested, because the second timer is started inside the first one's callback.
constexpr int kSettleMs = 1500, kPlayMs = 2500;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: presentation_demo <comic.cbz> <folder>\n");
    return 2;
  }
  // The folder is created before the comic is opened. The local copy keeps its path for the
  // cleanup at the end, whatever happens to TempFolder in between.
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  frmMain* main = pmtest::OpenComicWindow(argv[1], 900, 640);
  if (main == nullptr || !viewer::ShowPage(1, {.a_bNoLookBehind = true})) {
    std::fprintf(stderr, "presentation_demo: %s shows no page\n", argv[1]);
    return 1;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]) + "/";
  const int32_t count = modMainStart::FileList().ListCount();
  // Pages count from 1, so the list has one entry more than there are pages and entry 0 goes
  // unused. Page 1 gets a time of its own to stand out from the others in the picture.
  modMainStart::PageShowTimes.assign(static_cast<size_t>(count) + 1, 1);
  modMainStart::PageShowTimes[1] = 2.5;
  bool saved = true;

  modMainStart::PresentationMode = true;
  // The timer has to be armed before Show, which blocks until the window closes; the callback then
  // runs inside that modal loop.
  QTimer::singleShot(kSettleMs, [&] {
    frmPreview& preview = tk::FormOf<frmPreview>();
    saved &= progressdemo::SaveWindow(preview, folder + "presentation-preview.png");
    // This timer too comes before cmdPreview.Click, which opens the player modally. Its callback
    // closes the player, and only then does the click on cmdAceptar end the preview window.
    QTimer::singleShot(kPlayMs, [&] {
      frmPreviewPres& player = tk::FormOf<frmPreviewPres>();
      saved &= progressdemo::SaveWindow(player, folder + "presentation-player.png");
      player.cmdClose.Click();
    });
    preview.cmdPreview.Click();
    preview.cmdAceptar.Click();
  });
  tk::FormOf<frmPreview>().Show(tk::vbModal, main);
  modMainStart::PresentationMode = false;

  // The same player form now opens as the time editor, so PresentationMode is switched off first.
  // A duration of -1 stands for the default of 3 seconds; page 1 has its own 1.5.
  modMainStart::VideoTimeSetMode = true;
  modMainStart::VideoDefaultDuration = 3;
  modMainStart::VideoPageDurations.assign(static_cast<size_t>(count) + 1, -1);
  modMainStart::VideoPageDurations[1] = 1.5;
  QTimer::singleShot(kSettleMs, [&] {
    frmPreviewPres& editor = tk::FormOf<frmPreviewPres>();
    saved &= progressdemo::SaveWindow(editor, folder + "presentation-time-editor.png");
    editor.cmdClose.Click();
  });
  tk::FormOf<frmPreviewPres>().Show(tk::vbModal, main);
  modMainStart::VideoTimeSetMode = false;

  pmtest::CloseComicWindow();
  if (!work.empty()) modManageFiles::DeleteFolderTree(work, true);
  // A picture that fails to save does not stop the later ones, but it turns the exit code into 1.
  return saved ? 0 : 1;
}
