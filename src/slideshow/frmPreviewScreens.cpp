// The thumbnails window's screens: loading one, selecting a cell, and the enlarged view under the
// pointer.
#include <algorithm>
#include <string>

#include "core/Steps.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "slideshow/PreviewControls.h"
#include "slideshow/frmPreview.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"

namespace {

constexpr double kEnlargement = 1.8;

int FirstPageOf(int16_t screen) {
  return slideshow::kPreviewCells * screen + 1;
}

slideshow::Rect PlaceOf(const tk::Control& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// Counts a load while it lasts, however it ends.
class Counted {
 public:
  explicit Counted(int32_t& count) : count_(count) {}
  ~Counted() { ++count_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  int32_t& count_;
};

// Counts a load as running while it lasts.
class Running {
 public:
  explicit Running(int32_t& count) : count_(count) { ++count_; }
  ~Running() { --count_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  int32_t& count_;
};

}  // namespace

// Labels first, then the pictures one by one; the loader lets events run while it reads and decodes
// a picture, and so does every fourth page, after which a newer load, closing the window or the
// program's end ends this one.
void frmPreview::LoadPreviewScreen() {
  m_iHoverIndex = -1;
  HideEnlargedView();
  // A load under way (this one runs inside its wait) gives up the picture it waits for.
  if (m_lLoadsEnded < m_lLoadsStarted) platform::RequestGiveUp();
  const int32_t pass = ++m_lLoadsStarted;
  const platform::GiveUpScope mayGiveUp;
  const Counted ended(m_lLoadsEnded);
  core::RunSkipping([&] {
    for (int k = 0; k < slideshow::kPreviewCells; ++k) {
      Label1[k].SetVisible(false);
      Picture1[k].SetVisible(false);
      Picture1[k].SetPicture(nullptr);
    }
    const int32_t first = FirstPageOf(m_iScreen);
    int32_t last = first + slideshow::kPreviewCells - 1;
    const int32_t count = modMainStart::FileList().ListCount();
    cmdSig.SetEnabled(last < count);
    last = std::min(last, count);
    cmdAnt.SetEnabled(m_iScreen != 0);
    txtPagina.SetCaption(slideshow::RangeText(first, last, m_sPageFormat));
    ShowLabels(first, last);
    if (modMainStart::PresentationMode) ShowTimeBoxes(first, last);
    const int32_t requested =
        slideshow::RequestedPixels(m_lCellWidth, m_lCellHeight, 1, tk::TwipsPerPixelX(), tk::TwipsPerPixelY());
    for (int32_t page = first; page <= last; ++page) {
      const int k = page - first;
      // Each screen starts from the sized cell, not from the last screen's fit.
      const slideshow::Rect slot = CellSlot(k);
      Picture1[k].Move(slot.left, slot.top, slot.width, slot.height);
      const bool found = LoadIntoSource(page, requested);
      // The loader may let events run: a newer load, or closing, may have begun meanwhile, and
      // the cell is no longer this load's to draw.
      if (PassOver(pass)) return;
      if (found) DrawThumbnail(k);
      Picture1[k].Refresh();
      if (page % 4 == 0) {
        tk::DoEvents();
        if (PassOver(pass)) return;
      }
    }
  });
}

bool frmPreview::PassOver(int32_t pass) const {
  return m_lLoadsStarted != pass || m_bClosing || !IsLoaded() || platform::EndRequested();
}

void frmPreview::ShowLabels(int32_t first, int32_t last) {
  for (int32_t page = first; page <= last; ++page) {
    const int k = page - first;
    tk::Label& label = Label1[k];
    if (modMainStart::PresentationMode) {
      label.SetCaption(std::to_string(page) + ":");
    } else {
      label.SetCaption(std::to_string(page));
      MarkLabel(k, page == m_iSelectedPage);
    }
    label.SetVisible(true);
    label.Refresh();
  }
}

bool frmPreview::LoadIntoSource(int32_t page, int32_t requestedPixels) {
  modMainStart::IFileList& list = modMainStart::FileList();
  if (page < 1 || page > list.ListCount()) return false;
  // Thumbnails are never filtered: the loader filters only what it decodes at full size.
  return modVisualFunctions::LoadPageImage(
             pctSource, list.List(page - 1), list.Tag(),
             modVisualFunctions::ForOpenDocument(viewer::WithViewSettings(
                 {.thumbnailSize = requestedPixels, .applyFilters = true, .workBox = &PicturePrevRotarAux},
                 viewer::CurrentViewSettings(), false)))
      .found;
}

// The page fitted into its cell, which keeps its horizontal centre and its bottom edge.
void frmPreview::DrawThumbnail(int k) {
  tk::PictureBox& cell = Picture1[k];
  const slideshow::Size fit =
      slideshow::FitThumbnail(pctSource.Width(), pctSource.Height(), m_lCellWidth, m_lCellHeight);
  const slideshow::Rect slot = CellSlot(k);
  if (fit.width > 0 && fit.height > 0)
    cell.Move(slot.left + (slot.width - fit.width) / 2, slot.top + slot.height - fit.height, fit.width, fit.height);
  slideshow::DrawStretched(cell, pctSource.Picture());
  pctSource.SetPicture(nullptr);
  cell.SetVisible(true);
}

void frmPreview::MarkLabel(int k, bool marked) {
  tk::Label& label = Label1[k];
  label.SetForeColor(marked ? tk::vbInactiveCaptionText : tk::vbButtonText);
  label.SetBackColor(marked ? tk::vbActiveTitleBar : tk::vbButtonFace);
  label.SetBorderStyle(marked ? 1 : 0);
  Picture1[k].SetTabStop(marked);
}

void frmPreview::Picture1_Click(int k) {
  if (modMainStart::PresentationMode || m_bClosing) return;
  MarkLabel(k, true);
  const int before = m_iSelectedPage - FirstPageOf(m_iScreen);
  if (before == k) return;
  if (before >= 0 && before < slideshow::kPreviewCells) MarkLabel(before, false);
  m_iSelectedPage = static_cast<int16_t>(FirstPageOf(m_iScreen) + k);
}

// The cell of n, or the nearest shown one before it (the last screen may end earlier).
void frmPreview::SelectThumbnailAtOrBefore(int n) {
  core::RunSkipping([&] {
    for (int k = std::min(n, slideshow::kPreviewCells - 1); k >= 0; --k) {
      if (!Picture1[k].Visible()) continue;
      Picture1_Click(k);
      Picture1[k].SetFocus();
      return;
    }
  });
}

void frmPreview::TrackPointerOverThumbnails(double x, double y) {
  for (int k = 0; k < slideshow::kPreviewCells; ++k) {
    const tk::PictureBox& cell = Picture1[k];
    if (!cell.Visible()) continue;
    if (!(cell.Left() < x && x < cell.Left() + cell.Width() && cell.Top() < y && y < cell.Top() + cell.Height()))
      continue;
    m_iHoverIndex = static_cast<int16_t>(k);
    const int32_t page = FirstPageOf(m_iScreen) + k;
    if (pctBig.Tag() == std::to_string(page)) return;
    pctBig.SetTag(std::to_string(page));
    ShowEnlargedPage(page, k);
    return;
  }
  HideEnlargedView();
}

// Gives up when the pointer has moved on to another page while the page loaded, or the window
// began closing then: it waits for this load, but nothing more is drawn.
void frmPreview::ShowEnlargedPage(int32_t page, int k) {
  const Running running(m_lEnlargedLoads);
  const int32_t requested =
      slideshow::RequestedPixels(m_lCellWidth, m_lCellHeight, kEnlargement, tk::TwipsPerPixelX(), tk::TwipsPerPixelY());
  if (!LoadIntoSource(page, requested)) return;
  tk::DoEvents();
  if (m_bClosing || pctBig.Tag() != std::to_string(page)) return;
  const slideshow::Size view =
      slideshow::FitEnlarged(pctSource.Width(), pctSource.Height(), m_lCellWidth, m_lCellHeight);
  const slideshow::Rect place = slideshow::PlaceEnlarged(k, view, PlaceOf(Picture1[k]), ScaleWidth(), ScaleHeight());
  pctBig.Move(place.left, place.top, place.width, place.height);
  slideshow::DrawStretched(pctBig, pctSource.Picture());
  pctSource.SetPicture(nullptr);
  pctBig.SetVisible(true);
  pctBig.Refresh();
}

void frmPreview::HideEnlargedView() {
  if (pctBig.Visible()) {
    pctBig.SetVisible(false);
    pctBig.SetPicture(nullptr);
    pctBig.Cls();
  }
  pctBig.SetTag("");
}
