// The thumbnails window's page menu: its items mirror the page-list items of the window that
// opened the thumbnails and hand it the selected page.
#include <utility>

#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "slideshow/frmPreview.h"

namespace {

// The extract commands read the preview's page while this lives, however they end.
class PreviewExtractRequested {
 public:
  explicit PreviewExtractRequested(int16_t page) { modProcessProgress::PreviewExtractPages = {true, page}; }
  ~PreviewExtractRequested() { modProcessProgress::PreviewExtractPages = {}; }
  PreviewExtractRequested(const PreviewExtractRequested&) = delete;
  PreviewExtractRequested& operator=(const PreviewExtractRequested&) = delete;
};

constexpr frmPreview::PageCommand kPreviewPageCommands[] = {
    frmPreview::PageCommand::Extract,    frmPreview::PageCommand::ExtractDirectly, frmPreview::PageCommand::Remove,
    frmPreview::PageCommand::DeleteFile, frmPreview::PageCommand::Rename,          frmPreview::PageCommand::RenameAll,
};

}  // namespace

void frmPreview::ShowOver(tk::Form& owner, PageOwner pages) {
  pages_ = std::move(pages);
  Show(tk::vbModal, &owner);
}

tk::Menu& frmPreview::PageItemOf(PageCommand command) {
  return PageListItemOf(*this, command);
}

void frmPreview::WirePageMenu() {
  for (const PageCommand command : kPreviewPageCommands)
    PageItemOf(command).Click = [this, command] { RunPageCommand(command); };
}

void frmPreview::CopyMainPageItems() {
  if (!pages_.itemOf) return;
  for (const PageCommand command : kPreviewPageCommands) {
    const tk::Menu& theirs = pages_.itemOf(command);
    PageItemOf(command).SetCaption(theirs.Caption());
    PageItemOf(command).SetEnabled(theirs.Enabled());
  }
}

void frmPreview::ShowPageMenu(double x, double y) {
  if (modMainStart::PresentationMode || m_bClosing) return;
  PopupMenu(mnuPictures, 0, x, y);
}

// The opener decides whether its item lets the extracting and removing commands run; the
// renaming ones follow this menu's own items.
void frmPreview::RunPageCommand(PageCommand command) {
  if (!pages_.run || modMainStart::PresentationMode) return;
  const int16_t page = m_iSelectedPage;
  switch (command) {
    case PageCommand::Extract:
    case PageCommand::ExtractDirectly: {
      const PreviewExtractRequested requested(page);
      pages_.run(command, page);
      return;
    }
    case PageCommand::Remove:
    case PageCommand::DeleteFile:
      RemoveSelectedPage([this, command](int16_t p) { return pages_.run(command, p); });
      return;
    case PageCommand::Rename:
    case PageCommand::RenameAll:
      if (PageItemOf(command).Enabled()) pages_.run(command, page);
      return;
  }
}

// The selected number stays: the page that moved up into its place is selected, or the nearest
// one before it when the screen now ends earlier.
void frmPreview::RemoveSelectedPage(const std::function<bool(int16_t page)>& remove) {
  const int position = slideshow::PositionInScreen(m_iSelectedPage);
  if (!remove(m_iSelectedPage) || m_bClosing || !IsLoaded()) return;
  LoadPreviewScreen();
  SelectThumbnailAtOrBefore(position);
}
