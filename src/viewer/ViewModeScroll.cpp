/*
 * Puts the main window's scroll bars in step with a picture whose size or pages have changed. Both
 * entry points go through PlanForPicture, which sets the new ranges, gathers the window's state
 * for PlanScrollBars and stores the new ScrollScale. They then carry the plan out bar by bar,
 * vertical first because the horizontal bar's width depends on whether the vertical one shows.
 * InstantScroll is on while the bars are placed and off when either returns. The music strip is
 * placed once both bars are settled.
 */
#include "viewer/ViewModeScroll.h"

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"
#include "viewer/PageWindow.h"
#include "viewer/ScrollGeometry.h"
#include "viewer/modViewerState.h"

namespace viewer {
namespace {

constexpr int kDragAction = 3;  // the click action that drags the page

// Must run after the new maxima are set and before ScrollScale is replaced, since it reads the
// bars as they now stand and takes the scale as the old one. oldMax stays at its default for the
// caller to fill.
ScrollBarsInput InputOf(PageWindow& main, const ViewSettings& settings, const frmResources& resources) {
  ScrollBarsInput in;
  in.oldScale = ScrollScale;
  in.max = {main.VerticalScrollBar().Max(), main.HorizontalScrollBar().Max()};
  in.value = {main.VerticalScrollBar().Value(), main.HorizontalScrollBar().Value()};
  in.pictureWidth = main.PagePicture().Width();
  in.pictureHeight = main.PagePicture().Height();
  in.viewportWidth = main.Viewport().Width();
  in.viewportHeight = main.Viewport().Height();
  in.centreItem = settings.centreZoom;
  in.viewFlags = ViewFlags;
  const WindowRoom room = main.Room();
  in.toolbarSide = room.toolbarSide;
  in.toolbarDocked = room.toolbarDocked;
  in.vscrollWidth = room.vscrollWidth;
  in.hscrollHeight = room.hscrollHeight;
  in.fullScreen = room.fullScreen;
  // The hidden cursor is recognised by its icon, so this has to be read before a drag cursor
  // replaces that icon.
  in.hiddenCursor = main.PagePicture().MouseIcon() == resources.ImageCursorNull.MouseIcon();
  in.leftButtonDrags = modMainStart::MouseClickActions[0] == kDragAction;
  return in;
}

// Without a value the bar keeps the one it has, and without show its visibility stays as it was;
// it is not hidden.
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
ScrollPlan PlanForPicture(PageWindow& main, const ViewSettings& settings, const frmResources& resources) {
  // Taken before SetMax overwrites them; the plan needs the old ranges beside the new ones.
  const std::array<int, 2> oldMax{main.VerticalScrollBar().Max(), main.HorizontalScrollBar().Max()};
  const ScrollMaxima maxima = ScrollMaximaOf(ui::ScreenWidthTwips(), ui::ScreenHeightTwips(),
                                             main.PagePicture().Width(), main.PagePicture().Height());
  main.VerticalScrollBar().SetMax(maxima.vertical);
  main.HorizontalScrollBar().SetMax(maxima.horizontal);
  ScrollBarsInput in = InputOf(main, settings, resources);
  in.oldMax = oldMax;
  const ScrollPlan plan = PlanScrollBars(in);
  ScrollScale = plan.scale;
  return plan;
}

void FitBarBesideOthers(PageWindow& main) {
  const WindowRoom room = main.Room();
  // The bar gets what its visible neighbours leave: 15000 less a 255 bar and a 3000 panel is
  // 11745, and a hidden neighbour takes nothing.
  main.HorizontalScrollBar().SetWidth(room.scaleWidth -
                                      (main.VerticalScrollBar().Visible() ? main.VerticalScrollBar().Width() : 0) -
                                      (room.panelVisible ? room.panelWidth : 0));
}

// The window moves the picture to where the bar stands.
void MoveToBar(PageWindow& main, bool vertical) {
  main.Notice({.stage = PagesNotice::Stage::BarSet, .vertical = vertical});
}

// The window puts the music strip beside the bars where they now are.
void StripBesideBars(PageWindow& main) {
  main.Notice({.stage = PagesNotice::Stage::BarsPlaced});
}

// A bar of pages just shown goes to its start value; when it stands there already no change event
// comes, so the window is told to move the picture itself.
void StartAt(PageWindow& main, bool vertical, int value, const BarPlan& plan) {
  tk::ScrollBar& bar = vertical ? main.VerticalScrollBar() : main.HorizontalScrollBar();
  bar.SetEnabled(true);
  if (bar.Value() == value)
    MoveToBar(main, vertical);
  else
    bar.SetValue(value);
  if (plan.show) bar.SetVisible(true);
}

}  // namespace

void SetUpScrollBarsAfterViewChange(PageWindow& main, const ViewSettings& settings, int& pointerToRestore) {
  frmResources& resources = tk::FormOf<frmResources>();
  const ScrollPlan plan = PlanForPicture(main, settings, resources);
  modMainStart::InstantScroll = true;

  if (plan.vertical.scrolls) {
    StartScrolling(main.VerticalScrollBar(), plan.vertical);
    // Sent whether or not the value changed, unlike in StartAt: the plan may leave the value as it
    // is, and then no change event would move the picture.
    MoveToBar(main, true);
  } else {
    if (plan.defaultPointer) pointerToRestore = tk::vbDefault;
    main.PagePicture().SetTop(plan.vertical.centredAt);
    HideBar(main.VerticalScrollBar());
  }
  if (plan.horizontal.scrolls) {
    StartScrolling(main.HorizontalScrollBar(), plan.horizontal);
    FitBarBesideOthers(main);
    MoveToBar(main, false);
  } else {
    HideBar(main.HorizontalScrollBar());
    main.PagePicture().SetLeft(plan.horizontal.centredAt);
  }
  StripBesideBars(main);

  if (plan.dragCursor) {
    // Replaces the default pointer chosen above when the plan asks for both. The icon is set
    // before SyncroPointers is handed the picture.
    pointerToRestore = tk::vbCustom;
    main.PagePicture().SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    resources.SyncroPointers(main.PagePicture(), main.Viewport());
  }
  modMainStart::InstantScroll = false;
}

void SetUpScrollBarsForShownPages(PageWindow& main, const ViewSettings& settings, bool restoreScroll) {
  frmResources& resources = tk::FormOf<frmResources>();
  const ScrollPlan plan = PlanForPicture(main, settings, resources);
  modMainStart::InstantScroll = true;

  if (plan.vertical.scrolls) {
    const int value = ShownPagesScrollValue(main.VerticalScrollBar().Max(), restoreScroll, SavedScrollPos[0],
                                            settings.centreZoom[0], false);
    StartAt(main, true, value, plan.vertical);
  } else {
    // Set on the picture at once, as this function has no pointerToRestore to hand back; the drag
    // cursor below still wins.
    if (plan.defaultPointer) main.PagePicture().SetMousePointer(tk::vbDefault);
    HideBar(main.VerticalScrollBar());
    main.PagePicture().SetTop(plan.vertical.centredAt);
  }
  if (plan.horizontal.scrolls) {
    // Only this bar can start at its far end. The flag comes from the configuration, not from
    // settings.rightToLeft, which orders the pages of a pair.
    const int value = ShownPagesScrollValue(main.HorizontalScrollBar().Max(), restoreScroll, SavedScrollPos[1],
                                            settings.centreZoom[1], cfg::Flag(cfg::kRightToLeftSlot));
    StartAt(main, false, value, plan.horizontal);
    FitBarBesideOthers(main);
  } else {
    HideBar(main.HorizontalScrollBar());
    main.PagePicture().SetLeft(plan.horizontal.centredAt);
  }
  StripBesideBars(main);
  modMainStart::InstantScroll = false;

  if (plan.dragCursor) {
    main.PagePicture().SetMouseIcon(resources.ImageHandCursor2.MouseIcon());
    main.PagePicture().SetMousePointer(tk::vbCustom);
    resources.SyncroPointers(main.PagePicture(), main.Viewport());
  }
}

}  // namespace viewer
