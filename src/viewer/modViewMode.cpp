// The layout on the main window's controls; the arithmetic is ZoomGeometry's and ScrollGeometry's.
#include "viewer/modViewMode.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Units.h"
#include "ui/frmResources.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/ViewModeScroll.h"
#include "viewer/ViewerHooks.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modComposePages.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

double Number(int slot, double fallback) {
  const std::optional<double> value = modMainStart::NumberOf(modMainStart::Setting(slot));
  return value && std::isfinite(*value) ? *value : fallback;
}

bool ShowsPair(frmMain& main) {
  return modMainStart::CurrentPage[1] != -1 && main.menuDoublePage.Checked();
}

bool PairShown() {
  frmMain* main = mainwindow::LoadedMainWindow();
  return main != nullptr && ShowsPair(*main);
}

ContentBox ContentOf(frmMain& main) {
  ShownPages pages;
  if (tk::PictureBox* first = ShownPictures[0]) {
    pages.width0 = first->Width();
    pages.height0 = first->Height();
  }
  if (tk::PictureBox* second = ShownPictures[1]) {
    pages.width1 = second->Width();
    pages.height1 = second->Height();
  }
  pages.pair = ShowsPair(main);
  pages.stackedItem = main.menuDoublePageV.Checked();
  const PageRotation turn = CurrentPageRotation[0];
  pages.quarterTurn = turn == PageRotation::QuarterClockwise || turn == PageRotation::QuarterAnticlockwise;
  pages.gap = main.menudoublepagseparation.Checked();
  pages.sameSize = modMainStart::Setting(cfg::kSameHeightSlot) == "1";
  return ArrangePages(pages);
}

WindowRoom RoomOf(frmMain& main) {
  WindowRoom room;
  room.scaleWidth = main.ScaleWidth();
  room.scaleHeight = main.ScaleHeight();
  room.windowHeight = main.Height();
  room.toolbarDocked = modMainStart::ToolbarFixed;
  room.toolbarSide = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot));
  room.frameWidth = main.frmControles.Width();
  room.frameHeight = main.frmControles.Height();
  room.fullScreen = main.m_bFullScreen;
  room.menuBarShown = main.MenuArchivo.Visible();
  room.panelShown = main.pct_FPVisible;
  room.panelWidth = main.pct_FP.Width();
  room.vscrollWidth = main.VScroll1.Width();
  room.hscrollHeight = main.HScroll1.Height();
  return room;
}

LayoutRequest RequestOf(frmMain& main, int32_t command, const ContentBox& box) {
  LayoutRequest r;
  r.command = command;
  r.box = box;
  r.area = AvailableAreaOf(RoomOf(main));
  r.settings.enlargeLimited = modMainStart::Setting(cfg::kEnlargeSlot) == "0";
  r.settings.enlargeLimit = Number(cfg::kEnlargeLimitSlot, 200) / 100;
  r.settings.lineJumpPercent = Number(cfg::kLineJumpSizeSlot, 150);
  r.settings.keepAspect = main.menuPermitirDeformarAlAjustar.Checked();
  r.settings.fullScreen = main.m_bFullScreen;
  // Before the main window's load has measured them, the toolkit's own largest extent.
  r.limits.maxControlWidth = MaxControlWidth > 0 ? MaxControlWidth : tk::kMaxExtentTwips;
  r.limits.maxControlHeight = MaxControlHeight > 0 ? MaxControlHeight : tk::kMaxExtentTwips;
  r.limits.twipsPerPixelX = tk::TwipsPerPixelX();
  r.limits.twipsPerPixelY = tk::TwipsPerPixelY();
  r.checked = {main.menuVerAmbos.Checked(), main.MenuVerAlto.Checked(), main.MenuVerAncho.Checked(),
               main.MenuVerSalto.Checked()};
  r.before.zoom = ZoomFactor;
  r.before.fitWidthZoom = FitWidthZoom;
  r.before.fitBothZoom = FitBothZoom;
  r.before.pictureWidth = main.ImageVisible.Width();
  r.before.pictureHeight = main.ImageVisible.Height();
  return r;
}

void LightWhenKnown(tk::CommandButton& button, const std::optional<bool>& lit, uint32_t plain) {
  if (lit) button.SetBackColor(*lit ? frmResources::GetColorActivado(plain) : plain);
}

void Check(tk::Menu& item, const std::optional<bool>& checked) {
  if (checked) item.SetChecked(*checked);
}

void ShowIndicators(frmMain& main, const Indicators& i) {
  const uint32_t plain = main.cmdSig.BackColor();
  LightWhenKnown(main.cmdAjustar, i.fitWidthLit, plain);
  LightWhenKnown(main.cmdAjustarAmbos, i.fitPageLit, plain);
  LightWhenKnown(main.cmd100, i.actualSizeLit, plain);
  Check(main.MenuVerAncho, i.widthChecked);
  Check(main.MenuVerAlto, i.heightChecked);
  Check(main.menuVerAmbos, i.pageChecked);
  Check(main.MenuVerSalto, i.lineJumpChecked);
  Check(main.MenuVista100, i.actualSizeChecked);
}

void Apply(frmMain& main, const LayoutOutcome& out) {
  main.ImageVisible.SetWidth(out.view.pictureWidth);
  main.ImageVisible.SetHeight(out.view.pictureHeight);
  ZoomFactor = out.view.zoom;
  FitWidthZoom = out.view.fitWidthZoom;
  FitBothZoom = out.view.fitBothZoom;
  ViewFlags = out.viewFlags;
  ShowIndicators(main, out.indicators);
  main.MenuAumentar.SetEnabled(out.zoomInEnabled);
  main.cmdZoomMas.SetEnabled(out.zoomInEnabled);
  main.MenuReducir.SetEnabled(out.zoomOutEnabled);
  main.cmdZoomMenos.SetEnabled(out.zoomOutEnabled);
}

bool ShowsHiddenCursor(const tk::Control& page, const frmResources& resources) {
  return page.MousePointer() == tk::vbCustom && page.MouseIcon() == resources.ImageCursorNull.MouseIcon();
}

struct Pointers {
  int window = tk::vbDefault, page = tk::vbDefault;
};

// The hourglass while the layout runs; a page that hides the cursor keeps it hidden.
Pointers ShowBusy(frmMain& main, frmResources& resources) {
  const Pointers saved{main.MousePointer(), main.ImageVisible.MousePointer()};
  main.SetMousePointer(tk::vbHourglass);
  resources.TimerCursorNull.SetEnabled(false);
  if (!ShowsHiddenCursor(main.ImageVisible, resources)) {
    main.ImageVisible.SetMousePointer(tk::vbHourglass);
    resources.SyncroPointers();
  }
  return saved;
}

// The placeholder takes the picture's place, colour and pointer while the picture is rebuilt.
void CoverPicture(frmMain& main, frmResources& resources) {
  tk::PictureBox& page = main.ImageVisible;
  tk::PictureBox& placeholder = resources.ImageMousePointerAux;
  placeholder.SetLeft(page.Left());
  placeholder.SetTop(page.Top());
  placeholder.SetWidth(page.Width());
  placeholder.SetHeight(page.Height());
  placeholder.SetBackColor(main.BackColor());
  placeholder.SetVisible(true);
  placeholder.SetMousePointer(page.MousePointer());
  placeholder.SetMouseIcon(page.MouseIcon());
  page.SetVisible(false);
  page.SetPicture(nullptr);
}

void RestorePointers(frmMain& main, frmResources& resources, const Pointers& pointers) {
  main.SetMousePointer(pointers.window);
  main.ImageVisible.SetMousePointer(pointers.page);
  resources.SyncroPointers();
  resources.TimerCursorNull.SetEnabled(true);
}

void LayOut(frmMain& main, int32_t command) {
  const ContentBox box = ContentOf(main);
  PageScaleFactors = box.pageScale;
  if (ZoomBusy) return;
  ZoomBusy = true;
  ViewFlags = {false, false};
  if (main.WindowState() == tk::vbMinimized) return;
  frmResources& resources = tk::FormOf<frmResources>();
  Pointers pointers = ShowBusy(main, resources);
  CoverPicture(main, resources);
  try {
    Apply(main, LayOutView(RequestOf(main, command, box)));
    if (command != kRelayout) SetUpScrollBarsAfterViewChange(main, pointers.page);
    RecomposeVisibleImage();
    CurrentViewerHooks().RecargarLupa(true);
  } catch (...) {
    // A failed step must not leave the hourglass up and the cursor hider off; the caller still
    // shows whatever picture the layout left.
  }
  RestorePointers(main, resources, pointers);
}

}  // namespace

void ApplyViewMode(int32_t command) {
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main == nullptr) return;
  try {
    LayOut(*main, command);
  } catch (...) {
    // The caller clears ZoomBusy and shows the picture as after any layout.
  }
}

void RecomposeVisibleImage() {
  frmMain* main = mainwindow::LoadedMainWindow();
  if (main == nullptr) return;
  SetAutoBackColour();
  ComposeVisibleImage(main->ImageVisible, ZoomFactor[0], ZoomFactor[1]);
}

void ComposeVisibleImage(tk::PictureBox& target, double zx, double zy) {
  ResizeAndComposePages(PairShown(), ShownPictures, target, zx, zy, PageScaleFactors[0], PageScaleFactors[1], false);
}

void ComposeVisibleRegion(tk::PictureBox& target, double zx, double zy, const ComposeRegion& region) {
  ComposePagesRegion(PairShown(), ShownPictures, target, zx, zy, PageScaleFactors[0], PageScaleFactors[1], region);
}

}  // namespace viewer
