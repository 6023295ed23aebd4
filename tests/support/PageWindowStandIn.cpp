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

PageWindowStandIn* LoadedStandIn() {
  return dynamic_cast<PageWindowStandIn*>(viewer::AttachedPageWindow());
}

}  // namespace

PageWindowStandIn::PageWindowStandIn() {
  MenuVer.SetVisible(false);
  pctNumeroImagen.SetVisible(false);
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

std::string PageWindowStandIn::GetFileNameCaption(int16_t NumPag, int16_t NumPagDouble) {
  const std::string first = PageFileName(NumPag);
  return NumPagDouble == -1 ? first : first + "-" + PageFileName(NumPagDouble);
}

void PageWindowStandIn::SetFrmMainCaption(const std::string& FileName, bool bLoading, int16_t PagNumber,
                                          int16_t PagNumberDouble) {
  Record("SetFrmMainCaption", {FileName, Flag(bLoading), std::to_string(PagNumber), std::to_string(PagNumberDouble)});
  SetCaption(FileName);
}

void PageWindowStandIn::SetFullScreenNumeroImagen(bool b_loading) {
  Record("SetFullScreenNumeroImagen", {Flag(b_loading)});
}

void PageWindowStandIn::SelectPagesInListFP(int16_t first, int16_t second) {
  Record("SelectPagesInListFP", {std::to_string(first), std::to_string(second)});
}

void PageWindowStandIn::LightButton(tk::Control& button, bool lit) {
  Record("LightButton", {button.Name(), Flag(lit)});
}

void PageWindowStandIn::RecargarLupa(bool force) {
  Record("RecargarLupa", {Flag(force)});
}

void StandInViewMenuHooks::MarginCropSwitchedOff() {
  PageWindowStandIn* main = LoadedStandIn();
  if (main == nullptr) return;
  main->CmdReduceMargin.SetBackColor(main->cmdSig.BackColor());
  main->ItemOf(ui::MainMenuItem::mnuReduceMargin).SetChecked(false);
  main->ItemOf(ui::MainMenuItem::mnuReduceMarginOnlyCb).SetChecked(false);
}

}  // namespace pmtest
