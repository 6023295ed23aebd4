#include "viewer/ViewModeScroll.h"

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/LayoutGeometry.h"
#include "viewer/ScrollGeometry.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

constexpr int kDragAction = 3;  // the click action that drags the page

ScrollBarsInput InputOf(frmMain& main, const frmResources& resources) {
  ScrollBarsInput in;
  in.oldScale = ScrollScale;
  in.max = {main.VScroll1.Max(), main.HScroll1.Max()};
  in.value = {main.VScroll1.Value(), main.HScroll1.Value()};
  in.pictureWidth = main.ImageVisible.Width();
  in.pictureHeight = main.ImageVisible.Height();
  in.viewportWidth = main.pctImageVisible.Width();
  in.viewportHeight = main.pctImageVisible.Height();
  in.centreItem = {main.menuVCentrarZoom.Checked(), main.menuHCentrarZoom.Checked()};
  in.viewFlags = ViewFlags;
  in.toolbarSide = viewer::ToolbarSideOf(modMainStart::AppConfig.Slot(cfg::kToolbarSideSlot));
  in.toolbarDocked = modMainStart::ToolbarFixed;
  in.vscrollWidth = main.VScroll1.Width();
  in.hscrollHeight = main.HScroll1.Height();
  in.fullScreen = main.m_bFullScreen;
  in.hiddenCursor = main.ImageVisible.MouseIcon() == resources.ImageCursorNull.MouseIcon();
  in.leftButtonDrags = modMainStart::MouseClickActions[0] == kDragAction;
  return in;
}

void StartScrolling(tk::ScrollBar& bar, const BarPlan& plan) {
  if (plan.value) bar.SetValue(*plan.value);
  bar.SetEnabled(true);
  if (plan.show) bar.SetVisible(true);
}

void HideBar(tk::ScrollBar& bar) {
  bar.SetVisible(false);
  bar.SetEnabled(false);
}

// The bars' ranges for the picture's size and ScrollScale; a lower maximum may move a bar's value
// (and run its handler) before the new scales are known.
ScrollPlan PlanForPicture(frmMain& main, const frmResources& resources) {
  const std::array<int, 2> oldMax{main.VScroll1.Max(), main.HScroll1.Max()};
  const ScrollMaxima maxima =
      ScrollMaximaOf(ScreenWidthTwips(), ScreenHeightTwips(), main.ImageVisible.Width(), main.ImageVisible.Height());
  main.VScroll1.SetMax(maxima.vertical);
  main.HScroll1.SetMax(maxima.horizontal);
  ScrollBarsInput in = InputOf(main, resources);
  in.oldMax = oldMax;
  const ScrollPlan plan = PlanScrollBars(in);
  ScrollScale = plan.scale;
  return plan;
}

void FitBarBesideOthers(frmMain& main) {
  main.HScroll1.SetWidth(main.ScaleWidth() - (main.VScroll1.Visible() ? main.VScroll1.Width() : 0) -
                         (main.pct_FP.Visible() ? main.pct_FP.Width() : 0));
}

// A bar of pages just shown goes to its start value; when it stands there already no change event
// comes, so the handler moves the picture itself.
void StartAt(tk::ScrollBar& bar, int value, const BarPlan& plan, void (ViewerHooks::*handler)()) {
  bar.SetEnabled(true);
  if (bar.Value() == value)
    (CurrentViewerHooks().*handler)();
  else
    bar.SetValue(value);
  if (plan.show) bar.SetVisible(true);
}

}  // namespace

void SetUpScrollBarsAfterViewChange(frmMain& main, int& pointerToRestore) {
  frmResources& resources = tk::FormOf<frmResources>();
  ViewerHooks& hooks = CurrentViewerHooks();
  const ScrollPlan plan = PlanForPicture(main, resources);
  modMainStart::InstantScroll = true;

  if (plan.vertical.scrolls) {
    StartScrolling(main.VScroll1, plan.vertical);
    hooks.VScroll1_Scroll();
  } else {
    if (plan.defaultPointer) pointerToRestore = tk::vbDefault;
    main.ImageVisible.SetTop(plan.vertical.centredAt);
    HideBar(main.VScroll1);
  }
  if (plan.horizontal.scrolls) {
    StartScrolling(main.HScroll1, plan.horizontal);
    FitBarBesideOthers(main);
    hooks.HScroll1_Scroll();
  } else {
    HideBar(main.HScroll1);
    main.ImageVisible.SetLeft(plan.horizontal.centredAt);
  }
  hooks.AjustarPosicionPctWinamp();

  if (plan.dragCursor) {
    pointerToRestore = tk::vbCustom;
    main.ImageVisible.SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    resources.SyncroPointers();
  }
  modMainStart::InstantScroll = false;
}

void SetUpScrollBarsForShownPages(frmMain& main, bool restoreScroll) {
  frmResources& resources = tk::FormOf<frmResources>();
  const ScrollPlan plan = PlanForPicture(main, resources);
  modMainStart::InstantScroll = true;

  if (plan.vertical.scrolls) {
    const int value = ShownPagesScrollValue(main.VScroll1.Max(), restoreScroll, SavedScrollPos[0],
                                            main.menuVCentrarZoom.Checked(), false);
    StartAt(main.VScroll1, value, plan.vertical, &ViewerHooks::VScroll1_Scroll);
  } else {
    if (plan.defaultPointer) main.ImageVisible.SetMousePointer(tk::vbDefault);
    HideBar(main.VScroll1);
    main.ImageVisible.SetTop(plan.vertical.centredAt);
  }
  if (plan.horizontal.scrolls) {
    const int value =
        ShownPagesScrollValue(main.HScroll1.Max(), restoreScroll, SavedScrollPos[1], main.menuHCentrarZoom.Checked(),
                              modMainStart::AppConfig.Slot(cfg::kRightToLeftSlot) == "1");
    StartAt(main.HScroll1, value, plan.horizontal, &ViewerHooks::HScroll1_Scroll);
    FitBarBesideOthers(main);
  } else {
    HideBar(main.HScroll1);
    main.ImageVisible.SetLeft(plan.horizontal.centredAt);
  }
  CurrentViewerHooks().AjustarPosicionPctWinamp();
  modMainStart::InstantScroll = false;

  if (plan.dragCursor) {
    main.ImageVisible.SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    main.ImageVisible.SetMousePointer(tk::vbCustom);
    resources.SyncroPointers();
  }
}

}  // namespace viewer
