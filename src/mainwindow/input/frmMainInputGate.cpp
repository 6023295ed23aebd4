// Every input of the main window and every hand-off meets this gate before any handler runs: while
// the window is busy (viewer::InputWaits) it is kept and done later, once, at the top of the event
// loop, in turn (viewer/ReaderAsks.h); what the input asks of the pages decides how it waits. Menus
// open at once, as the menu bar's do; what is chosen in them is a command like any other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "core/PathOpenerHooks.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "viewer/ReaderAsks.h"

namespace {

using tk::input::Input;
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
    {"mnuNextCBFile", AskKind::Step},
    {"mnuPrevCBFile", AskKind::Step},
    {"MnuPopupSiguienteCb", AskKind::Step},
    {"MnuPopupAnteriorCb", AskKind::Step},
    {"mnupopupnextcb", AskKind::Step},
    {"mnupopupprevcb", AskKind::Step},
    {"MenuSalir", AskKind::Exit},
    // Only switches two runs of which leave everything as it was. The others change more than their
    // tick, and wait their turn: the slideshow ends a presentation and full screen, double page
    // moves to the first page of a pair, the change of pairs moves the last page alone, the page
    // list comes back at its first width, the colour switch ends the limit to comics and a pause,
    // and the margin items and button uncheck or pick the other choice.
    {"MenuFullScreen", AskKind::Toggle},
    {"cmdFullScreen", AskKind::Toggle},
    {"mnuPopupFullScreen", AskKind::Toggle},
    {"MenuMangaDoublePage", AskKind::Toggle},
    {"mnuLupaActivate", AskKind::Toggle},
    {"cmdModoZoom", AskKind::Toggle},
};

// Commands that act on no page (the comic manager, the page list, the music player): they hold no
// page, so a jump or Escape after them stops the show under way as without them.
constexpr std::string_view kCommandsOfNoPage[] = {
    "menuSearch",   "menuVerLista", "mnuPopupVerLista",    "CmdWinampPlay",     "CmdWinampPause",
    "CmdWinampRev", "CmdWinampFw",  "CmdWinampVolumeDown", "CmdWinampVolumeUp",
};

uintptr_t Named(const void* thing) {
  return reinterpret_cast<uintptr_t>(thing);
}

mainwindow::InputAsk CommandAsk(const tk::Control& control) {
  for (const CommandKind& command : kCommandKinds) {
    // A toggle is the control itself: the same item twice in a run of toggles comes to nothing.
    if (command.control == control.Name()) return {command.kind, command.kind == AskKind::Toggle ? Named(&control) : 0};
  }
  const bool ofNoPage = std::find(std::begin(kCommandsOfNoPage), std::end(kCommandsOfNoPage), control.Name()) !=
                        std::end(kCommandsOfNoPage);
  return {.command = !ofNoPage};
}

// The page a left press in the page list shows: that of the row under it.
std::optional<int16_t> RowPage(const tk::ListBox& list, int button, double x, double y) {
  if (button != tk::vbLeftButton) return std::nullopt;
  const int row = list.ItemAt(static_cast<int>(std::lround(x / list.UnitsPerPixelX())),
                              static_cast<int>(std::lround(y / list.UnitsPerPixelY())));
  if (row < 0) return std::nullopt;
  return static_cast<int16_t>(row + 1);
}

// Files dropped or handed over give way to the work under way only when one of them can be opened;
// else their message waits its turn.
mainwindow::InputAsk PathsAsk(const std::vector<std::string>& paths, uintptr_t same) {
  for (const std::string& path : paths) {
    if (core::CurrentPathOpenerHooks().CanOpen(path)) return {AskKind::Document, same};
  }
  return {};
}

// What makes input come again as the same: a hand-off, a drop or the close is each its own.
std::optional<viewer::InputKey> InputKeyOf(const Input& input) {
  if (input.kind == Input::Kind::HandOff || input.kind == Input::Kind::Drop || input.kind == Input::Kind::Close)
    return std::nullopt;
  return viewer::InputKey{.target = input.target,
                          .kind = static_cast<int>(input.kind),
                          .code = input.code,
                          .shift = input.shift,
                          .x = static_cast<int>(std::lround(input.x)),
                          .y = static_cast<int>(std::lround(input.y))};
}

// A key let go or a character that nothing of the window acts on: while the window waits it is let
// go at once, and never stands in the queue.
bool MeansNothing(const Input& input, const tk::Form& form) {
  if (input.kind == Input::Kind::KeyUp)
    return !frmMain::KeyUpActs(input.code, input.shift) && (input.target == &form || !input.target->KeyUp);
  if (input.kind == Input::Kind::KeyPress) return !tk::input::TakesCharacter(*input.target, input.code);
  return false;
}

}  // namespace

void frmMain::PutInputGate() {
  tk::input::SetInputGate(
      [this](const Input& input, std::function<void()> deliver) { return KeepInput(input, std::move(deliver)); });
}

void frmMain::RemoveInputGate() {
  tk::input::SetInputGate(nullptr);
}

frmMain::InputAsk frmMain::PressAsk(const tk::Control& target, int Button, double X, double Y) {
  if (&target == &ImageVisible || &target == &pctImageVisible || &target == &ImageTrans || &target == &pctLupa ||
      &target == &ImageLupa)
    return PagePressAsk(target, Button, X, Y);
  // A press in the page list shows its row: the page of the row under a left press.
  if (&target == &List_FP) return {.kind = AskKind::Jump, .page = RowPage(List_FP, Button, X, Y)};
  // The "+" label's pop-up, and the music strip's on the right button.
  if (&target == &cmdListActions) return {.opensMenu = true};
  if ((&target == &LblWinamptitulo || &target == &imgWinamp) && Button == tk::vbRightButton) return {.opensMenu = true};
  return ToolbarPressAsk(target, Button);
}

frmMain::InputAsk frmMain::AskOf(const Input& input) {
  switch (input.kind) {
    case Input::Kind::KeyDown:
      return KeyAsk(input.code, input.shift);
    case Input::Kind::Press:
      return PressAsk(*input.target, input.code, input.x, input.y);
    case Input::Kind::Drag:
      return {AskKind::Follow, Named(input.target)};
    case Input::Kind::Wheel:
      return {AskKind::Turn};
    case Input::Kind::Command:
      return CommandAsk(*input.target);
    case Input::Kind::Drop:
      return PathsAsk(input.files, 0);
    case Input::Kind::Close:
      return {AskKind::Exit};
    case Input::Kind::HandOff:
      return PathsAsk(input.files, input.sender.Token());
    default:
      return {AskKind::Follow};
  }
}

// A path handed over is always kept: the copy that sent it is answered first, and a dialog it may
// open must not hold that copy.
bool frmMain::KeepInput(const Input& input, std::function<void()> deliver) {
  const bool handOff = input.kind == Input::Kind::HandOff;
  if (!handOff && (input.target == nullptr || input.target->ParentForm() != this)) return false;
  const InputAsk ask = AskOf(input);
  if (ask.opensMenu && !tk::MenuOpen()) return false;
  if (!handOff && !viewer::InputWaits(input.ofRunningPress)) return false;
  if (MeansNothing(input, *this)) return true;
  // The steps past the last page decide where reading goes: a turn meanwhile does nothing.
  if (ask.kind == AskKind::Turn && endOfArchiveStepsRunning_) return true;
  // Escape stops a folder being listed at once, though the rest of what it does waits its turn; a
  // release while the list's press shows its page ends the press (no drag follows).
  if (ask.kind == AskKind::Stop) modMainStart::FolderLoadCancelled = true;
  if (input.kind == Input::Kind::Release && input.target == &List_FP && input.ofRunningPress) bListMouseUp = true;
  // A recent entry opens the path it showed when clicked: an opening meanwhile reorders the list.
  if (input.kind == Input::Kind::Command && input.target->Name() == MenuReciente.Name())
    deliver = RecentEntryAsShown(input.target->Index());
  // A page-list command acts on the rows it was asked on, its own: it is never a repeat.
  const bool listCommand = input.kind == Input::Kind::Command && input.target->Container() == &MenuListFPPopUp;
  if (listCommand) deliver = ListCommandAsAsked(std::move(deliver));
  viewer::KeepAsk(ask.kind, std::move(deliver),
                  {.same = ask.same,
                   .page = ask.page,
                   .input = listCommand ? std::nullopt : InputKeyOf(input),
                   .command = ask.command});
  return true;
}
