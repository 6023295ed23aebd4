// Commands of the menus, the pop-ups and the toolbar given while a page is being shown are kept and
// done once the show ends, in turn with the keys (viewer/ReaderAsks.h): none runs inside the show, and
// none is lost. What a command asks of the pages decides how it waits.
#include <functional>
#include <string_view>
#include <utility>

#include "mainwindow/frmMain.h"
#include "platform/toolkit/Input.h"
#include "viewer/ReaderAsks.h"

namespace {

using viewer::AskKind;

struct CommandKind {
  std::string_view control;  // the menu item or button, by name (all elements of an array)
  AskKind kind;
};

// Every other command waits its turn (AskKind::Other).
constexpr CommandKind kCommandKinds[] = {
    {"MenuSiguiente", AskKind::Turn},
    {"MenuAnterior", AskKind::Turn},
    {"MnuPopupSiguiente", AskKind::Turn},
    {"MnuPopupAnterior", AskKind::Turn},
    {"cmdSig", AskKind::Turn},
    {"cmdAnt", AskKind::Turn},
    {"MenuUnaImagen", AskKind::Document},
    {"MenuListaArchivos", AskKind::Document},
    {"MenuDirectorio", AskKind::Document},
    {"MenuAbrirComprimido", AskKind::Document},
    {"MenuAbrirPDF", AskKind::Document},
    {"MenuAbrirVideo", AskKind::Document},
    {"MenuReciente", AskKind::Document},
    {"menuGetBookmark", AskKind::Document},
    {"mnuContinuarUltVisionado", AskKind::Document},
    {"mnuNextCBFile", AskKind::Document},
    {"mnuPrevCBFile", AskKind::Document},
    {"MnuPopupSiguienteCb", AskKind::Document},
    {"MnuPopupAnteriorCb", AskKind::Document},
    {"mnupopupnextcb", AskKind::Document},
    {"mnupopupprevcb", AskKind::Document},
    {"MenuSalir", AskKind::Exit},
    {"menuAutoShow", AskKind::Toggle},
    {"cmdAuto", AskKind::Toggle},
    {"MenuFullScreen", AskKind::Toggle},
    {"cmdFullScreen", AskKind::Toggle},
    {"mnuPopupFullScreen", AskKind::Toggle},
    {"menuDoublePage", AskKind::Toggle},
    {"cmdDoublePage", AskKind::Toggle},
    {"menuDoublePageChangePairs", AskKind::Toggle},
    {"cmdDoublePagePairs", AskKind::Toggle},
    {"MenuMangaDoublePage", AskKind::Toggle},
    {"menuVerLista", AskKind::Toggle},
    {"mnuPopupVerLista", AskKind::Toggle},
    {"mnuNormColor", AskKind::Toggle},
    {"cmdFilter", AskKind::Toggle},
    {"mnuReduceMargin", AskKind::Toggle},
    {"CmdReduceMargin", AskKind::Toggle},
    {"mnuLupaActivate", AskKind::Toggle},
    {"cmdModoZoom", AskKind::Toggle},
};

AskKind KindOf(const tk::Control& control) {
  for (const CommandKind& command : kCommandKinds) {
    if (command.control == control.Name()) return command.kind;
  }
  return AskKind::Other;
}

}  // namespace

void frmMain::PutCommandGate() {
  tk::input::SetCommandGate(
      [this](tk::Control& control, std::function<void()> click) { return KeepCommand(control, std::move(click)); });
}

void frmMain::RemoveCommandGate() {
  tk::input::SetCommandGate(nullptr);
}

bool frmMain::KeepCommand(tk::Control& control, std::function<void()> click) {
  if (control.ParentForm() != this) return false;
  const AskKind kind = KindOf(control);
  // The steps past the last page decide where reading goes: a turn meanwhile does nothing.
  if (kind == AskKind::Turn && endOfArchiveStepsRunning_) return false;
  // A recent entry opens the path it showed when clicked: an opening meanwhile reorders the list.
  if (control.Name() == MenuReciente.Name()) click = RecentEntryAsShown(control.Index());
  // A toggle is the control itself: the same item twice in a row comes to nothing.
  return viewer::KeepInputInTurn(kind, std::move(click), kind == AskKind::Toggle ? &control : nullptr);
}
