// The thumbnails window's page menu: its items mirror the main window's page-list items and hand
// the selected page to the main window's commands.
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "slideshow/frmPreview.h"
#include "ui/MainWindowItems.h"

namespace {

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
  ui::MainWindowItems* main = ui::MainItems();
  if (main == nullptr) return;
  using ui::MainMenuItem;
  const std::pair<tk::Menu*, MainMenuItem> items[] = {
      {&menuListFPExtraer, MainMenuItem::menuListFPExtraer},
      {&menuListFPExtraerDirect, MainMenuItem::menuListFPExtraerDirect},
      {&menuListFPEliminar, MainMenuItem::menuListFPEliminar},
      {&menuListFPBorrarDelDisco, MainMenuItem::menuListFPBorrarDelDisco},
      {&menuListFPRenameImage, MainMenuItem::menuListFPRenameImage},
      {&menuListFPRenameImageAll, MainMenuItem::menuListFPRenameImageAll},
  };
  for (const auto& [mine, theirs] : items) {
    mine->SetCaption(main->ItemOf(theirs).Caption());
    mine->SetEnabled(main->ItemOf(theirs).Enabled());
  }
}

void frmPreview::ShowPageMenu(double x, double y) {
  if (modMainStart::PresentationMode || m_bClosing) return;
  PopupMenu(mnuPictures, 0, x, y);
}

void frmPreview::RunPageCommand(PageCommand command) {
  ui::MainWindowItems* main = ui::MainItems();
  if (main == nullptr || modMainStart::PresentationMode) return;
  using ui::MainMenuItem;
  const int16_t page = m_iSelectedPage;
  switch (command) {
    case PageCommand::Extract: {
      const PreviewExtractRequested requested(page);
      if (main->ItemOf(MainMenuItem::menuExtraerACarpeta).Enabled()) main->ClickItem(MainMenuItem::menuExtraerACarpeta);
      return;
    }
    case PageCommand::ExtractDirectly: {
      const PreviewExtractRequested requested(page);
      main->ClickItem(MainMenuItem::menuListFPExtraerDirect);
      return;
    }
    case PageCommand::Remove:
      if (main->ItemOf(MainMenuItem::menuListFPEliminar).Enabled())
        RemoveSelectedPage([main](int16_t p) { main->menuListFPEliminarSub(false, true, p); });
      return;
    case PageCommand::DeleteFile:
      if (main->ItemOf(MainMenuItem::menuListFPBorrarDelDisco).Enabled())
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
