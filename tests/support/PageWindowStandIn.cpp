#include "support/PageWindowStandIn.h"

#include "core/modMainStartState.h"
#include "core/modManageFiles.h"

namespace pmtest {

namespace {

std::string Flag(bool on) {
  return on ? "true" : "false";
}

std::string PageFileName(int16_t page) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  return page >= 1 && page <= list.ListCount() ? modManageFiles::GetFileName(list.List(page - 1)) : "";
}

}  // namespace

PageWindowStandIn::PageWindowStandIn() {
  MenuVer.SetVisible(false);
  pctLupa.SetVisible(false);
}

std::vector<std::string> PageWindowStandIn::CallsOf(const std::string& routine) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (call.starts_with(routine + "(")) found.push_back(call);
  }
  return found;
}

void PageWindowStandIn::ClickItem(ui::MainMenuItem item) {
  Record("ClickItem", {std::to_string(static_cast<int>(item))});
}

void PageWindowStandIn::Record(const std::string& routine, const std::vector<std::string>& arguments) {
  std::string call = routine + "(";
  for (size_t i = 0; i < arguments.size(); ++i) call += (i > 0 ? ", " : "") + arguments[i];
  calls.push_back(call + ")");
}

tk::CommandButton& PageWindowStandIn::ToolbarButtonOf(ui::ToolbarButton button) {
  return frmMainStandIn::ToolbarButtonOf(button);
}

tk::Menu& PageWindowStandIn::ItemOf(ui::MainMenuItem item) {
  return mnuItem[static_cast<int>(item)];
}

void PageWindowStandIn::Notice(const viewer::PagesNotice& notice) {
  using Stage = viewer::PagesNotice::Stage;
  const std::vector<std::string> pages{std::to_string(notice.first), std::to_string(notice.second)};
  switch (notice.stage) {
    case Stage::Chosen:
      keptCaption_ = Caption();
      Record("Chosen", pages);
      break;
    case Stage::Loading:
      pagesName_ = PageFileName(notice.first);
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
      SetCaption(pagesName_);
      Record("Settled", notice.takeFocus ? std::vector<std::string>{pagesName_, pages[0], pages[1], "focus"}
                                         : std::vector<std::string>{pagesName_, pages[0], pages[1]});
      break;
    case Stage::ArchiveGone:
      Record("ArchiveGone");
      break;
    case Stage::MarginCropOff:
      Record("MarginCropOff");
      break;
  }
}

void PageWindowStandIn::LightButton(tk::Control& button, bool lit) {
  Record("LightButton", {button.Name(), Flag(lit)});
}

void PageWindowStandIn::RecargarLupa(bool force) {
  Record("RecargarLupa", {Flag(force)});
}

}  // namespace pmtest
