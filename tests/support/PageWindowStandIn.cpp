/*
 * Plays the window that the page engine talks to and turns the engine's notices and list steps
 * into text entries in `calls`. Notice also moves the caption through a show: Chosen keeps the old
 * one, Loading and Settled set the pages' name, and Abandoned brings the old one back. Room
 * answers from the test's own value or from the controls as they stand.
 */
#include "support/PageWindowStandIn.h"

#include <array>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "viewer/LayoutGeometry.h"

namespace pmtest {

namespace {

// Pages count from 1 and list entries from 0: in a list of 5, page 5 reads entry 4, while pages 0
// and 6 give an empty name.
std::string PageFileName(int16_t page) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  return page >= 1 && page <= list.ListCount() ? modManageFiles::GetFileName(list.List(page - 1)) : "";
}

}  // namespace

PageWindowStandIn::PageWindowStandIn() {
  pctLupa.SetVisible(false);
}

viewer::WindowRoom PageWindowStandIn::Room() {
  // A room set by the test wins whole; none of its fields is then filled in from the controls.
  if (room) return *room;
  return {.scaleWidth = ScaleWidth(),
          .scaleHeight = ScaleHeight(),
          .windowHeight = Height(),
          .toolbarDocked = modMainStart::ToolbarFixed,
          .toolbarSide = viewer::ToolbarSideOf(modMainStart::Setting(cfg::kToolbarSideSlot)),
          .frameWidth = frmControles.Width(),
          .frameHeight = frmControles.Height(),
          .panelShown = pct_FPVisible,
          .panelVisible = pct_FP.Visible(),
          .panelWidth = pct_FP.Width(),
          .vscrollWidth = VScroll1.Width(),
          .hscrollHeight = HScroll1.Height()};
}

std::vector<std::string> PageWindowStandIn::CallsOf(const std::string& routine) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    // The bracket makes the whole name match: asking for "Bar" finds neither "BarSet(vertical)"
    // nor "BarsPlaced()".
    if (call.starts_with(routine + "(")) found.push_back(call);
  }
  return found;
}

void PageWindowStandIn::Record(const std::string& routine, const std::vector<std::string>& arguments) {
  std::string call = routine + "(";
  for (size_t i = 0; i < arguments.size(); ++i) call += (i > 0 ? ", " : "") + arguments[i];
  calls.push_back(call + ")");
}

tk::CommandButton& PageWindowStandIn::ToolbarButtonOf(ui::ToolbarButton button) {
  // The qualified name calls the base's version; without it this override would call itself
  // without end.
  return frmMainStandIn::ToolbarButtonOf(button);
}

void PageWindowStandIn::Notice(const viewer::PagesNotice& notice) {
  using Stage = viewer::PagesNotice::Stage;
  const std::vector<std::string> pages{std::to_string(notice.first), std::to_string(notice.second)};
  switch (notice.stage) {
    case Stage::Chosen:
      // Must be read before Loading replaces the caption, or Abandoned would have nothing older to
      // put back.
      keptCaption_ = Caption();
      Record("Chosen", pages);
      break;
    case Stage::Loading:
      pagesName_ = PageFileName(notice.first);
      // A second page of -1 means a single page, so pages 4 and -1 are named by page 4's file
      // alone.
      if (notice.second != -1) pagesName_ += "-" + PageFileName(notice.second);
      SetCaption(pagesName_);
      Record("Loading", {pagesName_, pages[0], pages[1]});
      break;
    case Stage::NotLoaded:
      Record("NotLoaded", pages);
      break;
    case Stage::Abandoned:
      SetCaption(keptCaption_);
      Record("Abandoned");
      break;
    case Stage::Shown:
      Record("Shown", pages);
      break;
    case Stage::Settled:
      // Uses the name made at Loading rather than asking the list again, so a list changed in
      // between does not alter it.
      SetCaption(pagesName_);
      Record("Settled", notice.takeFocus ? std::vector<std::string>{pagesName_, pages[0], pages[1], "focus"}
                                         : std::vector<std::string>{pagesName_, pages[0], pages[1]});
      break;
    case Stage::ArchiveGone:
      Record("ArchiveGone");
      break;
    case Stage::LaidOut:
      Record("LaidOut");
      break;
    case Stage::BarSet:
      Record("BarSet", {notice.vertical ? "vertical" : "horizontal"});
      break;
    case Stage::BarsPlaced:
      Record("BarsPlaced");
      break;
    case Stage::Composed:
      Record("Composed");
      break;
    case Stage::ListChanged:
      Record("ListChanged");
      break;
    case Stage::MarginCropOff:
      Record("MarginCropOff");
      break;
  }
}

void PageWindowStandIn::StartList(const viewer::ListStart& step) {
  // In the order of viewer::ListStart::Step.
  constexpr std::array<const char*, 4> kSteps = {"Reset", "Prepare", "Commands", "FirstShowOver"};
  // The step's number indexes the table, so a step added or moved in the enum needs the same
  // change here; a fifth would read past the end.
  Record("StartList", {kSteps[static_cast<size_t>(step.step)], step.firstList ? "first" : "later"});
}

}  // namespace pmtest
