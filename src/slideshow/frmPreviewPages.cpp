// The thumbnails window's page menu: its items mirror the main window's page-list items and hand
// the selected page to the main window's commands.
#include "containers/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "slideshow/frmPreview.h"
#include "ui/MainWindowControls.h"

namespace {

frmMain* MainForm() {
  ui::MainWindowControls* main = ui::MainWindow();
  return main != nullptr ? dynamic_cast<frmMain*>(&main->MainForm()) : nullptr;
}

// The extract commands read the preview's page while this lives, however they end.
class PreviewExtractRequested {
 public:
  explicit PreviewExtractRequested(int16_t page) { modProcessProgress::PreviewExtractPages = {true, page}; }
  ~PreviewExtractRequested() { modProcessProgress::PreviewExtractPages = {}; }
  PreviewExtractRequested(const PreviewExtractRequested&) = delete;
  PreviewExtractRequested& operator=(const PreviewExtractRequested&) = delete;
};

}  // namespace

void frmPreview::CopyMainPageItems() {
  frmMain* main = MainForm();
  if (main == nullptr) return;
  const std::pair<tk::Menu*, tk::Menu*> items[] = {
      {&menuListFPExtraer, &main->menuListFPExtraer},
      {&menuListFPExtraerDirect, &main->menuListFPExtraerDirect},
      {&menuListFPEliminar, &main->menuListFPEliminar},
      {&menuListFPBorrarDelDisco, &main->menuListFPBorrarDelDisco},
      {&menuListFPRenameImage, &main->menuListFPRenameImage},
      {&menuListFPRenameImageAll, &main->menuListFPRenameImageAll},
  };
  for (const auto& [mine, theirs] : items) {
    mine->SetCaption(theirs->Caption());
    mine->SetEnabled(theirs->Enabled());
  }
}

void frmPreview::ShowPageMenu(double x, double y) {
  if (modMainStart::PresentationMode || m_bClosing) return;
  PopupMenu(mnuPictures, 0, x, y);
}

void frmPreview::RunPageCommand(PageCommand command) {
  frmMain* main = MainForm();
  if (main == nullptr || modMainStart::PresentationMode) return;
  const int16_t page = m_iSelectedPage;
  switch (command) {
    case PageCommand::Extract: {
      const PreviewExtractRequested requested(page);
      if (main->menuExtraerACarpeta.Enabled()) main->menuExtraerACarpeta_Click();
      return;
    }
    case PageCommand::ExtractDirectly: {
      const PreviewExtractRequested requested(page);
      main->menuListFPExtraerDirect_click();
      return;
    }
    case PageCommand::Remove:
      if (main->menuListFPEliminar.Enabled())
        RemoveSelectedPage([main](int16_t p) { main->menuListFPEliminarSub(false, true, p); });
      return;
    case PageCommand::DeleteFile:
      if (main->menuListFPBorrarDelDisco.Enabled())
        RemoveSelectedPage([main](int16_t p) { main->menuListFPBorrarDelDiscoSub(false, true, p); });
      return;
    case PageCommand::Rename:
      if (menuListFPRenameImage.Enabled()) main->menuListFPRenameImageSub(true, false, true, page);
      return;
    case PageCommand::RenameAll:
      if (menuListFPRenameImageAll.Enabled()) main->menuListFPRenameImageSub(true, true, true, page);
      return;
  }
}

// The selected number stays: the page that moved up into its place is selected, or the nearest
// one before it when the screen now ends earlier.
void frmPreview::RemoveSelectedPage(const std::function<void(int16_t page)>& remove) {
  const int position = slideshow::PositionInScreen(m_iSelectedPage);
  remove(m_iSelectedPage);
  if (m_bClosing || !IsLoaded()) return;
  LoadPreviewScreen();
  SelectThumbnailAtOrBefore(position);
}
