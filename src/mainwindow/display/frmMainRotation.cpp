// Turning the shown page and every cached page by quarters, and writing a turned page back over
// its file, by hand or automatically.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "mainwindow/display/PageTurning.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowCachedPages.h"
#include "viewer/modViewerState.h"

namespace {

using viewer::CurrentPageRotation;
using viewer::PageCacheSlots;

tintrel_rotate_type DirectionOf(bool clockwise) {
  return clockwise ? TINTREL_ROTATE_QUARTER_CLOCKWISE : TINTREL_ROTATE_QUARTER_ANTICLOCKWISE;
}

// TurnBox clears only the picture of its work box, so this also brings the size back to 1 by 1
// once a run of turns is over.
void EmptyWorkBox(tk::PictureBox& box) {
  box.SetPicture(nullptr);
  box.SetWidth(1);
  box.SetHeight(1);
}

// `box` turned a quarter through PictureRotar2; false (after RotateImage's own warning) leaves it.
bool TurnBox(tk::PictureBox& box, bool clockwise) {
  // The work box is shared by all turns: the result is made there, handed to the box and then
  // dropped, so one turn has to finish before the next starts.
  tk::PictureBox& work = tk::FormOf<frmResources>().PictureRotar2;
  if (!modVisualFunctions::RotateImage(box, work, DirectionOf(clockwise), false, false)) return false;
  box.SetPicture(work.Picture());
  work.SetPicture(nullptr);
  return true;
}

// The state moves on only after the picture has really turned, so mGirada keeps matching what the
// slot holds. A slot without a picture counts as a failed turn, which ends the loop in
// RotateAllPages.
bool TurnSlot(PictureCache& slot, bool clockwise) {
  if (slot.mPictureData == nullptr || !TurnBox(*slot.mPictureData, clockwise)) return false;
  slot.mGirada = mainwindow::TurnedState(slot.mGirada, clockwise);
  return true;
}

// The slot of a shown page, loaded again if it left the cache; -1 when it cannot be loaded.
int SlotOfShownPage(int16_t page, const viewer::ViewSettings& settings) {
  // The page is given as the wanted page and as both ends of the range. Any negative answer
  // becomes -1, so callers need only test the sign.
  const int slot = viewer::GetCachedPage(page, page, page, PageCacheSlots, modMainStart::FileList(), false,
                                         PageRotation::None, viewer::SlotLoadOf(settings));
  return slot < 0 ? -1 : slot;
}

// The caption while pages turn; the caption to put back is returned.
std::string ShowTurning(frmMain& f) {
  f.SetMousePointer(tk::vbHourglass);
  // The caption is copied before the turning text is added, so EndTurning can put it back when no
  // page is on screen. In full screen the caption is left alone by both.
  std::string caption = f.Caption();
  if (!f.m_bFullScreen) f.SetCaption(caption + AppLanguage.GetString("FRM1_TITLEROTATING"));
  return caption;
}

// A turned page is laid out anew (a fitted page takes another zoom): the caption is written from
// what is on screen now, not put back as it was.
void EndTurning(frmMain& f, const std::string& caption) {
  const std::array<int16_t, 2>& shown = modMainStart::CurrentPage;
  if (shown[0] != -1)
    f.SetFrmMainCaption(f.PageNameCaption, false, shown[0], shown[1]);
  else if (!f.m_bFullScreen)
    f.SetCaption(caption);
  f.SetMousePointer(tk::vbDefault);
  tk::FormOf<frmResources>().TimerCursorNull.SetEnabled(true);
}

// The results are language keys, which SaveRotatedPage looks up before showing them. Any code not
// named here, kSaveFailed among them, gets the general saving error.
const char* SaveFailureText(int16_t code) {
  switch (code) {
    case modSaveGDIProperties::kReadOnly:
      return "FRMMSGBOX_READONLYFILE";
    case modSaveGDIProperties::kNotSupported:
      return "FRMMSGBOX_NOTSUPPORTEDFILETOSAVE2";
    default:
      return "FRMMSGBOX_ERRORSAVINGFILE";
  }
}

}  // namespace

void frmMain::WireRotateMenu() {
  const std::pair<tk::Menu*, void (*)(frmMain&)> handlers[] = {
      {&menuGirarHorario, [](frmMain& f) { f.menuGirarHorario_Click(); }},
      {&menuGirarAntihorario, [](frmMain& f) { f.menuGirarAntihorario_Click(); }},
      {&menuGirarTodasiHorario, [](frmMain& f) { f.menuGirarTodasiHorario_Click(); }},
      {&menuGirarTodasAntiHorario, [](frmMain& f) { f.menuGirarTodasAntiHorario_Click(); }},
      {&menuGuardarGirada, [](frmMain& f) { f.menuGuardarGirada_Click(); }},
      {&mnuAutoSaveRotated, [](frmMain& f) { f.mnuAutoSaveRotated_Click(); }},
  };
  for (const auto& [item, run] : handlers) item->Click = [this, run = run] { run(*this); };
}

void frmMain::menuGirarHorario_Click() {
  RotateShownPages(true);
}

void frmMain::menuGirarAntihorario_Click() {
  RotateShownPages(false);
}

// The save command is not among these: whether it is available depends on the pages' turn, so
// ApplySaveRotatedRule sets it after the commands come back.
void frmMain::SetRotationCommandsEnabled(bool enabled, bool withRotateAll) {
  for (tk::Menu* item : {&menuGirarAntihorario, &menuGirarHorario}) item->SetEnabled(enabled);
  cmdGirarHorario.SetEnabled(enabled);
  if (!withRotateAll) return;
  for (tk::Menu* item :
       {&menuGirarTodasAntiHorario, &mnuPopupRotateAllCounter, &mnuPopupRotateAll, &menuGirarTodasiHorario})
    item->SetEnabled(enabled);
}

// The turn is made on the cached pictures, and ShowCachedPages then lays the slots out again.
// RotateAllPages calls this once for each quarter it needs.
void frmMain::RotateShownPages(bool a_bClockwise) {
  if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing) return;
  const std::string caption = ShowTurning(*this);
  SetRotationCommandsEnabled(false, true);
  menuGuardarGirada.SetEnabled(false);
  // Pending events run here, which lets the caption and pointer appear. The commands are disabled
  // before it so their menu items cannot start another turn, and the page numbers are read after
  // it because an event may have changed them.
  tk::DoEvents();

  const int16_t first = modMainStart::CurrentPage[0], second = modMainStart::CurrentPage[1];
  const viewer::ViewSettings settings = Settings();
  const int firstSlot = SlotOfShownPage(first, settings);
  // A first page that does not turn leaves the pair as it was, shown again.
  const bool firstTurned = firstSlot >= 0 && TurnSlot(PageCacheSlots[firstSlot], a_bClockwise);
  int secondSlot = -1;
  if (second != -1) {
    // The second slot is looked up even when the first page did not turn, because ShowCachedPages
    // needs both to show the pair.
    secondSlot = SlotOfShownPage(second, settings);
    if (firstTurned && secondSlot >= 0) TurnSlot(PageCacheSlots[secondSlot], a_bClockwise);
  }
  if (firstSlot >= 0) viewer::ShowCachedPages(firstSlot, secondSlot, false, false, false, settings);

  EndTurning(*this, caption);
  SetRotationCommandsEnabled(true, true);
  // The save command was disabled at the start, and the automatic save below goes by its Enabled
  // state, so the rule has to be applied first or nothing would be saved.
  ApplySaveRotatedRule();
  if (!rotateAllRunning_ && mnuAutoSaveRotated.Checked() && menuGuardarGirada.Enabled()) menuGuardarGirada_Click();
  ApplySaveRotatedRule();
}

// The shown pages go first, through the full turn and layout, then the cache slots are turned
// without being shown. Each page takes single quarters until NextTurnTowards has no further step
// to give.
void frmMain::RotateAllPages(PageRotation a_byTarget) {
  if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing || viewer::ShowingPage) return;
  const viewer::ShowsHeldBack turning;
  // Intermediate turns are never written: the user asked for the target, not the steps to it.
  rotateAllRunning_ = true;
  for (auto next = mainwindow::NextTurnTowards(CurrentPageRotation[0], a_byTarget); next;
       next = mainwindow::NextTurnTowards(CurrentPageRotation[0], a_byTarget)) {
    const PageRotation before = CurrentPageRotation[0];
    RotateShownPages(*next);
    // A page that could not be turned keeps its state, and without this stop the same step would
    // be tried for ever.
    if (CurrentPageRotation[0] == before) break;
  }

  const std::string caption = ShowTurning(*this);
  // Only the commands for a single turn go off here; the second argument leaves the rotate-all
  // items as they are.
  SetRotationCommandsEnabled(false, false);
  menuGuardarGirada.SetEnabled(false);
  for (PictureCache& slot : PageCacheSlots) {
    // An empty slot has nothing to turn; its next load sets its state.
    if (slot.mPagNumber == -1) continue;
    // A failed quarter ends the work on this slot only. Its mGirada then records the quarters that
    // did succeed, and the next slot goes on as usual.
    for (auto next = mainwindow::NextTurnTowards(slot.mGirada, a_byTarget); next;
         next = mainwindow::NextTurnTowards(slot.mGirada, a_byTarget))
      if (!TurnSlot(slot, *next)) break;
  }
  EndTurning(*this, caption);
  EmptyWorkBox(tk::FormOf<frmResources>().PictureRotar2);
  SetRotationCommandsEnabled(true, false);
  rotateAllRunning_ = false;
  ApplySaveRotatedRule();
}

// The two directions exclude each other. With anticlockwise on, choosing clockwise clears the
// other pair of ticks, stores "1" and turns the pages to the clockwise quarter; choosing clockwise
// again stores "0" and brings them back to no turn.
void frmMain::SwitchRotateAll(tk::Menu& item, tk::Menu& popup, tk::Menu& other, tk::Menu& otherPopup,
                              const char* stored, PageRotation target) {
  // RotateAllPages refuses while a page is being shown, so leaving before any change keeps the
  // ticks and the setting in step with the pages.
  if (viewer::ShowingPage) return;
  viewer::SavedScrollPos = {0, 0};
  // The ticks change before the pages turn because ApplySaveRotatedRule, called during the turn,
  // reads them.
  item.SetChecked(!item.Checked());
  popup.SetChecked(item.Checked());
  if (item.Checked()) {
    other.SetChecked(false);
    otherPopup.SetChecked(false);
    modMainStart::AppConfig.ChangeSetting(cfg::kRotateAllSlot, stored);
    RotateAllPages(target);
  } else {
    modMainStart::AppConfig.ChangeSetting(cfg::kRotateAllSlot, "0");
    RotateAllPages(PageRotation::None);
  }
}

// The stored text and the target go together: "1" with the clockwise quarter here, "2" with the
// anticlockwise one below.
void frmMain::menuGirarTodasiHorario_Click() {
  SwitchRotateAll(menuGirarTodasiHorario, mnuPopupRotateAll, menuGirarTodasAntiHorario, mnuPopupRotateAllCounter, "1",
                  PageRotation::QuarterClockwise);
}

void frmMain::menuGirarTodasAntiHorario_Click() {
  SwitchRotateAll(menuGirarTodasAntiHorario, mnuPopupRotateAllCounter, menuGirarTodasiHorario, mnuPopupRotateAll, "2",
                  PageRotation::QuarterAnticlockwise);
}

void frmMain::ApplySaveRotatedRule() {
  const bool turnAll = menuGirarTodasiHorario.Checked() || menuGirarTodasAntiHorario.Checked();
  menuGuardarGirada.SetEnabled(mainwindow::SaveRotatedAvailable(CurrentPageRotation[0], CurrentPageRotation[1],
                                                                modMainStart::CurrentPage[1] != -1,
                                                                modMainStart::OpenMode, turnAll));
}

void frmMain::menuGuardarGirada_Click() {
  if (modMainStart::OpenMode == modMainStart::OpenModes::Nothing) return;
  const std::array<int16_t, 2> pages = modMainStart::CurrentPage;
  const viewer::ViewSettings settings = Settings();
  // Both slots are looked up before either page is written. A single page has -1 as its second
  // number and is passed over in the loop.
  const std::array<int, 2> slots{SlotOfShownPage(pages[0], settings),
                                 pages[1] != -1 ? SlotOfShownPage(pages[1], settings) : -1};
  // One answer serves both pages, since it comes from settings that apply to the whole view:
  // colour normalising, margin cropping and the ASCII view.
  const bool cleanCache = mainwindow::CachedPictureIsClean(
      mnuNormColor.Checked(), modVisualFunctions::MarginCropWanted(), menuToASCII.Checked());
  for (int index = 0; index < 2; ++index)
    if (pages[index] != -1) SaveShownPage(index, slots[index], cleanCache);
  ApplySaveRotatedRule();
}

// Writes shown page `index` (held in cache slot `slot`) from the cached picture when it is the page
// as decoded, else from a clean load turned by what the file still lacks. A failed write leaves the
// page turned, so the save can be repeated.
void frmMain::SaveShownPage(int index, int slot, bool cleanCache) {
  const int16_t page = modMainStart::CurrentPage[index];
  // This is a reference, so when SaveRotatedPage sets it to None after a write, the stored state
  // changes and the last step of this method sees it.
  PageRotation& rotation = CurrentPageRotation[index];
  if (slot < 0) return;
  PictureCache& cache = PageCacheSlots[slot];
  if (rotation != PageRotation::None && cleanCache) {
    SaveRotatedPage(page, *cache.mPictureData, rotation, cache.mPlaceholder);
  } else if (rotation != PageRotation::None) {
    frmResources& resources = tk::FormOf<frmResources>();
    tk::PictureBox& fresh = resources.PictureImprimir[0];
    const modMainStart::IFileList& list = modMainStart::FileList();
    // Page numbers start at 1 and list entries at 0, so page 5 is read from entry 4.
    if (modVisualFunctions::LoadPageImage(fresh, list.List(page - 1), list.Tag(),
                                          modVisualFunctions::ForOpenDocument({}))
            .found) {
      // The picture is tested as loaded, before TurnBox replaces it, and the answer is carried
      // along to the save.
      const bool placeholder = modVisualFunctions::IsPlaceholderPicture(fresh);
      PageRotation unsaved = mainwindow::TurnStillUnsaved(rotation, cache.mGiradaOriginal);
      // This starts false when the file lacks no turn, so nothing is written. One failed quarter
      // also makes it false and skips the rest, which keeps a half-turned page out of the file.
      bool turned = unsaved != PageRotation::None;
      for (bool clockwise : mainwindow::TurnsForDifference(unsaved)) turned = turned && TurnBox(fresh, clockwise);
      if (turned) {
        // The local value is passed, not the page's own state, which is cleared only once the
        // write has reported success by setting this to None.
        SaveRotatedPage(page, fresh, unsaved, placeholder || cache.mPlaceholder);
        if (unsaved == PageRotation::None) rotation = PageRotation::None;
      }
    }
    // Both shared boxes are emptied on every way through this branch, also when the load or a turn
    // failed.
    EmptyWorkBox(fresh);
    EmptyWorkBox(resources.PictureRotar2);
  }
  // The cached picture now equals the file.
  if (rotation == PageRotation::None) cache.mGiradaOriginal = cache.mGirada = PageRotation::None;
}

// Success is told only through a_byRotation, which becomes None; each other way out leaves it
// unchanged, and the caller takes that as not saved.
void frmMain::SaveRotatedPage(int16_t a_iPage, tk::PictureBox& a_pctPicture, PageRotation& a_byRotation,
                              bool placeholder) {
  // A placeholder stands where the real page could not be had, so writing it would replace the
  // user's file with the wrong picture.
  if (placeholder || modVisualFunctions::IsPlaceholderPicture(a_pctPicture)) return;
  namespace save = modSaveGDIProperties;
  const std::string path = modMainStart::FileList().List(a_iPage - 1);
  const std::string written = save::ConvertedImageName(path, save::kKeepFormat);
  // Starting from failure means a foreign file, for which no save is tried, ends in the same
  // message as a failed write.
  int16_t code = save::kSaveFailed;
  // A JPEG beside a HEIC page that this run did not write is someone else's file.
  const bool foreign = written != path && modManageFiles::PathExists(written) && !turnedJpegsWritten_.contains(written);
  if (!foreign) code = save::SaveImageConverted(a_pctPicture, path, path, true, save::kKeepFormat);
  if (code == save::kSaved) {
    a_byRotation = PageRotation::None;
    // The name is remembered so that a later save of the same page may write over its own JPEG
    // instead of taking it for a foreign one.
    if (written != path) turnedJpegsWritten_.insert(written);
    return;
  }
  // With automatic saving on, a failure stays silent; otherwise a file that cannot be written
  // would bring up a box at each turn.
  if (mnuAutoSaveRotated.Checked()) return;
  modMainStart::ShowGuardedBox(AppLanguage.GetString(SaveFailureText(code)), tk::vbExclamation,
                               AppLanguage.GetString("ERROR"));
}

void frmMain::mnuAutoSaveRotated_Click() {
  // Only switching on asks, since from then on files are overwritten without a further question.
  // No is the default button, and any answer but Yes changes nothing.
  if (!mnuAutoSaveRotated.Checked()) {
    const int answer = modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_RESAVEIMAGES"),
                                                    tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2,
                                                    AppLanguage.GetString("FRMMAIN_AUTOSAVEROTATED"));
    if (answer != tk::vbYes) return;
  }
  mnuAutoSaveRotated.SetChecked(!mnuAutoSaveRotated.Checked());
  menuGuardarGirada.SetVisible(!mnuAutoSaveRotated.Checked());
  cfg::SetFlag(cfg::kSaveRotatedSlot, mnuAutoSaveRotated.Checked());
  // Pages already turned when the option comes on are written at once. The save command is hidden
  // by now, but its Enabled state still tells whether there is something to save.
  if (mnuAutoSaveRotated.Checked() && menuGuardarGirada.Enabled()) menuGuardarGirada_Click();
}
