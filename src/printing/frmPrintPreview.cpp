// The print dialog's preview: one sheet at a time as it will print, by the print loop's sheet and
// placement rules, fitted into its frame, with arrows through the sheets of the range.
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/modMainStartState.h"
#include "platform/gdi/Stretch.h"
#include "platform/printing/Printer.h"
#include "printing/PrintDialogRules.h"
#include "printing/frmPrint.h"
#include "printing/modPrint.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"
#include "viewer/PageWindow.h"

namespace {

constexpr double kA4Width = 11906, kA4Height = 16838;

// The whole sheet for the orientation; without an installed printer an A4 one, so the preview
// still shows how the pages will lie.
std::pair<double, double> SheetSize(platform::printing::Printer& printer, bool portrait) {
  if (!printer.DeviceName().empty()) {
    const double width = printer.Width(), height = printer.Height();
    if (width > 0 && height > 0) return {width, height};
  }
  return portrait ? std::pair{kA4Width, kA4Height} : std::pair{kA4Height, kA4Width};
}

// A page of the sheet, or the invalid-picture image where it cannot be had.
void LoadOrPlaceholder(tk::PictureBox& slot, tk::ListBox& pages, int32_t position) {
  slot.SetPicture(nullptr);
  if (!modPrint::LoadSheetPage(slot, pages, position))
    slot.SetPicture(tk::FormOf<frmResources>().ImageFileNotValid.Picture());
}

}  // namespace

bool frmPrint::DoublePreview() {
  return chkUseDouble.Value() == tk::vbChecked && viewer::CurrentViewSettings().doublePage;
}

bool frmPrint::FilterTicked() {
  return chkSoloImpares.Value() == tk::vbChecked || chkSoloPares.Value() == tk::vbChecked;
}

tk::ListBox& frmPrint::PreviewList() {
  frmResources& resources = tk::FormOf<frmResources>();
  return m_iRangeMode == kTypedList ? resources.CustomFileSource : resources.ListFilesToLoad;
}

int32_t frmPrint::LastListIndex() {
  const int32_t parsed = static_cast<int32_t>(m_aiListPages.size());
  return std::min(parsed, tk::FormOf<frmResources>().CustomFileSource.ListCount()) - 1;
}

void frmPrint::RefreshPrintPreview(bool force) {
  if (!m_bFormLoaded || !m_bRefreshAllowed) return;
  const int16_t shownBefore = m_iPreviewPage;
  pctHoja.SetVisible(true);
  const bool pairs = DoublePreview();
  if (!(m_iRangeMode == kTypedList ? FindListPage() : FindRangePage(pairs))) return;
  // Pairs are drawn again every time: the partner may change with the page staying.
  if (pairs || m_iPreviewPage != shownBefore || force) DrawPrintPreview(PreviewList());
}

bool frmPrint::FindRangePage(bool pairs) {
  const int32_t pageCount = modMainStart::FileList().ListCount();
  modPrint::PageRange range;
  switch (m_iRangeMode) {
    case kOnScreen:
      range = OnScreenPages(pairs);
      break;
    case kAllPages:
      range = {1, pageCount};
      break;
    case kFromTo:
      range = {modPrint::BoxNumber(txtDesde.Text()), modPrint::BoxNumber(txtHasta.Text())};
      break;
    default:
      return false;
  }
  cmdSig.SetEnabled(m_iRangeMode != kOnScreen);
  cmdAnt.SetEnabled(m_iRangeMode != kOnScreen);
  m_iPreviewFrom = modPrint::ToInt16(range.from);
  m_iPreviewTo = modPrint::ToInt16(range.to);
  int32_t page = m_iPreviewPage;
  if (page == 0 || page < m_iPreviewFrom) page = m_iPreviewFrom;
  if (page > m_iPreviewTo) page = m_iPreviewTo;
  const bool oddOnly = chkSoloImpares.Value() == tk::vbChecked, evenOnly = chkSoloPares.Value() == tk::vbChecked;
  modPrint::SheetPlan* plan = ViewPlan(pairs);
  m_iPreviewPage = modPrint::ToInt16(
      plan != nullptr ? modPrint::PlannedFilteredPage(*plan, page, oddOnly, evenOnly)
                      : modPrint::FilteredPage(page, m_iPreviewFrom, m_iPreviewTo, pairs, oddOnly, evenOnly));
  return true;
}

// Where the view pairs the pages itself, the pages on screen are what it shows; else the pairing
// gives the partner of the first.
modPrint::PageRange frmPrint::OnScreenPages(bool pairs) {
  const int16_t first = modMainStart::CurrentPage[0], second = modMainStart::CurrentPage[1];
  if (pairs && modPrint::CurrentViewPairs(modPrint::PrintPairingMode))
    return {first, second >= 1 ? static_cast<int32_t>(second) : first};
  return modPrint::OnScreenRange(first, modMainStart::FileList().ListCount(), pairs, modPrint::PrintPairingMode);
}

modPrint::SheetPlan* frmPrint::ViewPlan(bool pairs) {
  if (!pairs || m_iRangeMode == kTypedList) return nullptr;
  const auto range = std::make_tuple<int32_t, int32_t, std::string>(m_iPreviewFrom, m_iPreviewTo,
                                                                    std::string(modPrint::PrintPairingMode));
  if (!m_viewPlan || m_viewPlanRange != range) {
    modPrint::ViewPairs viewPairs = modPrint::CurrentViewPairs(modPrint::PrintPairingMode);
    if (!viewPairs) return nullptr;
    m_viewPlan.emplace(m_iPreviewFrom, m_iPreviewTo, modPrint::PrintPairingMode, std::move(viewPairs));
    m_viewPlanRange = range;
  }
  return &*m_viewPlan;
}

// The list is read again from its box; the page shown stays when the list still holds it.
bool frmPrint::FindListPage() {
  ui::ParsePageList(txtInputPages.Text(), m_aiListPages);
  if (tk::FormOf<frmResources>().CustomFileSource.ListCount() == 0) {
    ShowPageNotValid();
    return false;
  }
  const auto found = std::find(m_aiListPages.begin(), m_aiListPages.end(), m_iPreviewPage);
  m_iListIndex = found == m_aiListPages.end() ? 0 : static_cast<int32_t>(found - m_aiListPages.begin());
  const int32_t last = LastListIndex();
  cmdAnt.SetEnabled(last > 0 && m_iListIndex > 0);
  cmdSig.SetEnabled(last > 0 && m_iListIndex < last);
  m_iPreviewPage = modPrint::ToInt16(m_aiListPages[static_cast<size_t>(m_iListIndex)]);
  return true;
}

// Anything that goes wrong leaves the invalid-picture image in the preview, and the arrows free.
void frmPrint::DrawPrintPreview(tk::ListBox& pages) {
  m_bDrawingPreview = true;
  platform::printing::CurrentPrinter().SetOrientation(OptionVertical.Value() ? platform::printing::kPortrait
                                                                             : platform::printing::kLandscape);
  bool drawn = false;
  try {
    drawn = DrawSheet(pages);
  } catch (...) {
    drawn = false;
  }
  frmResources& resources = tk::FormOf<frmResources>();
  if (!drawn) Imagen.SetPicture(resources.ImageFileNotValid.Picture());
  for (int slot = 0; slot < 3; ++slot) modPrint::EmptySlot(resources.PictureImprimir[slot]);
  m_bDrawingPreview = false;
}

bool frmPrint::DrawSheet(tk::ListBox& pages) {
  const auto [width, height] = SheetSize(platform::printing::CurrentPrinter(), OptionVertical.Value());
  const modPrint::Sheet sheet = ShowSheetPages();
  tk::ControlArray<tk::PictureBox>& slots = tk::FormOf<frmResources>().PictureImprimir;
  LoadOrPlaceholder(slots[0], pages, sheet.first);
  if (sheet.second != 0)
    LoadOrPlaceholder(slots[1], pages, sheet.second);
  else
    modPrint::EmptySlot(slots[1]);
  modPrint::ComposeSheet(slots[0], sheet.second != 0 ? &slots[1] : nullptr, slots[2]);
  return PaintSheet(slots[2], width, height);
}

modPrint::Sheet frmPrint::ShowSheetPages() {
  const bool pairs = DoublePreview();
  m_iPreviewPage2 = -1;
  modPrint::Sheet positions;
  modPrint::Arrows arrows;
  if (m_iRangeMode == kTypedList) {
    // A typed list pairs each entry with the next, whatever their numbers.
    const int32_t last = LastListIndex();
    if (m_iListIndex < 0 || m_iListIndex > last) return positions;
    m_iPreviewPage = modPrint::ToInt16(m_aiListPages[static_cast<size_t>(m_iListIndex)]);
    positions.first = m_iListIndex + 1;
    if (pairs && m_iListIndex < last) {
      m_iPreviewPage2 = modPrint::ToInt16(m_aiListPages[static_cast<size_t>(m_iListIndex) + 1]);
      positions.second = m_iListIndex + 2;
    }
    arrows = modPrint::ListArrows(m_iListIndex, last, positions.second != 0);
  } else {
    if (pairs) {
      modPrint::SheetPlan* plan = ViewPlan(pairs);
      const std::optional<size_t> index = plan != nullptr ? plan->IndexOf(m_iPreviewPage) : std::nullopt;
      const modPrint::Sheet sheet =
          index ? *plan->At(*index)
                : modPrint::SheetFor(m_iPreviewPage, m_iPreviewFrom, m_iPreviewTo, modPrint::PrintPairingMode);
      m_iPreviewPage = modPrint::ToInt16(sheet.first);
      if (sheet.second != 0) m_iPreviewPage2 = modPrint::ToInt16(sheet.second);
    }
    positions = {m_iPreviewPage, std::max<int32_t>(m_iPreviewPage2, 0)};
    arrows = modPrint::RangeArrows(m_iPreviewPage, m_iPreviewPage2, m_iPreviewFrom, m_iPreviewTo);
  }
  txtPagina.SetText(std::to_string(m_iPreviewPage) +
                    (m_iPreviewPage2 > 0 ? "-" + std::to_string(m_iPreviewPage2) : std::string()));
  cmdAnt.SetEnabled(arrows.previous);
  cmdSig.SetEnabled(arrows.next);
  return positions;
}

// The sheet fitted into the frame, and the picture placed on it as it will print, smaller by the
// same scale.
bool frmPrint::PaintSheet(tk::PictureBox& composed, double sheetWidth, double sheetHeight) {
  const tk::PictureRef source = composed.Picture();
  if (!source || source->Empty()) return false;
  const modPrint::Placement placed = modPrint::PlacePicture(composed.Width(), composed.Height(), sheetWidth,
                                                            sheetHeight, false, modPrint::BoxNumber(txtZoom.Text()));
  const modPrint::SheetInFrame shown =
      modPrint::FitSheetInFrame(sheetWidth, sheetHeight, frmMarco.Width(), frmMarco.Height());
  if (pctHoja.Width() != shown.width || pctHoja.Height() != shown.height) pctHoja.SetVisible(false);
  pctHoja.Move(shown.left, shown.top, shown.width, shown.height);

  Imagen.SetVisible(false);
  const double width = placed.width * shown.scale, height = placed.height * shown.scale;
  const bool centre = chkCentrar.Value() != tk::vbUnchecked;
  Imagen.Move(centre ? modPrint::CentredOffset(pctHoja.ScaleWidth(), width) : 0,
              centre ? modPrint::CentredOffset(pctHoja.ScaleHeight(), height) : 0, width, height);
  Imagen.SetPicture(nullptr);
  tk::Bitmap32& canvas = Imagen.Image();
  // A picture smaller than a pixel at this scale leaves the sheet empty.
  if (!canvas.Empty() && !gdi::StretchBltRetrying(canvas, 0, 0, canvas.Width(), canvas.Height(), *source, 0, 0,
                                                  source->Width(), source->Height(), gdi::HALFTONE))
    return false;
  Imagen.SetPicture(Imagen.ImagePicture());
  Imagen.Refresh();
  Imagen.SetVisible(true);
  pctHoja.SetVisible(true);
  return true;
}

void frmPrint::cmdAnt_Click() {
  ArrowClicked(false);
}

void frmPrint::cmdSig_Click() {
  ArrowClicked(true);
}

// The arrows skip the sheet a filter leaves out; a drawing under way keeps them still.
void frmPrint::ArrowClicked(bool next) {
  if (m_bDrawingPreview) return;
  const bool pairs = DoublePreview();
  if (m_iRangeMode == kTypedList) {
    const int32_t index = modPrint::ListArrowIndex(m_iListIndex, LastListIndex(), pairs, next);
    if (index < 0) return;
    m_iListIndex = index;
  } else {
    modPrint::SheetPlan* plan = ViewPlan(pairs);
    const int32_t page =
        plan != nullptr ? modPrint::PlannedArrowPage(*plan, m_iPreviewPage, FilterTicked(), next)
                        : modPrint::RangeArrowPage(m_iPreviewPage, m_iPreviewPage2 > 0, pairs, FilterTicked(), next);
    if (page < m_iPreviewFrom || page > m_iPreviewTo) return;
    m_iPreviewPage = modPrint::ToInt16(page);
  }
  DrawPrintPreview(PreviewList());
}

// The indicator never keeps the focus.
void frmPrint::txtPagina_GotFocus() {
  cmdSig.SetFocus();
}

// The arrows take their picture's size, one on each side of the indicator.
void frmPrint::SizeArrows() {
  tk::PictureBox& measure = tk::FormOf<frmResources>().PictureTamañoControles;
  measure.SetPicture(cmdSig.Picture());
  const double width = measure.Width(), height = measure.Height();
  for (tk::CommandButton* arrow : {&cmdSig, &cmdAnt}) {
    arrow->SetWidth(width);
    arrow->SetHeight(height);
  }
  cmdSig.SetLeft(txtPagina.Left() + txtPagina.Width() + 0.1 * width);
  cmdAnt.SetLeft(txtPagina.Left() - 1.1 * width);
}
