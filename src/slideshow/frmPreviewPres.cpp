// The presentation player and the image-time editor: load, showing a page through the source
// slots, the tick, the keys and the editor's time box.
#include "slideshow/frmPreviewPres.h"

#include <algorithm>

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/win32/LocaleInfo.h"
#include "slideshow/NumberBox.h"
#include "slideshow/PreviewControls.h"
#include "slideshow/PreviewLayout.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"

namespace {

// This is the player's time resolution: Timer1 fires about ten times a second, so 30 ticks stand
// for 3 seconds.
constexpr int kTickMs = 100;
constexpr double kPreviewPresClientWidth = 2490, kPreviewPresClientHeight = 3450;
constexpr int kTypedTimeLength = 7;
constexpr uint32_t kOwnTimeColour = 0xFF0000;  // blue, 0x00BBGGRR
constexpr uint32_t kDefaultTimeColour = 0;

int32_t ListedPageCount() {
  return modMainStart::FileList().ListCount();
}

// An empty tag means the slot holds no page, and 0 can stand for that because pages count from 1.
// Tags must hold nothing but a page number, since std::stoi throws on text without one.
int32_t TagPage(const tk::PictureBox& slot) {
  return slot.Tag().empty() ? 0 : std::stoi(slot.Tag());
}

}  // namespace

frmPreviewPres::frmPreviewPres() : Form("frmPreviewPres") {
  ui::SetFixedDialogStyle(*this);
  // The designed outer size left no room for the close button under our frames: the client area
  // is sized to hold every control.
  SetWidth(kPreviewPresClientWidth + FrameWidth());
  SetHeight(kPreviewPresClientHeight + FrameHeight());
  PictureContainer.Move(120, 60, 2240, 2295);
  PictureContainer.SetBorderStyle(0);
  Picture1.SetScaleMode(tk::vbPixels);
  Picture1.SetAutoRedraw(true);
  Picture1.SetBorderStyle(0);
  for (tk::CommandButton* button : {&cmdAnt, &cmdSig}) button->SetStyle(tk::vbButtonGraphical);
  Label1.Move(600, 2400, 1400, 240);
  Label1.SetAlignment(tk::vbCenter);
  slideshow::SetBold(Label1, true);
  txtTime.Move(850, 2670, 900, 285);
  txtTime.SetAlignment(tk::vbCenter);
  txtTime.SetLocked(true);
  cmdClose.Move(720, 3030, 1140, 340);
  Timer1.SetInterval(kTickMs);
  Timer1.SetEnabled(false);
  Load = [this] { Form_Load(); };
  Unload = [this](int&) { m_bUnloading = true; };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  cmdAnt.Click = [this] { cmdAnt_Click(); };
  cmdSig.Click = [this] { cmdSig_Click(); };
  cmdClose.Click = [this] { tk::Unload(*this); };
  Timer1.Timer = [this] { Timer1_Timer(); };
  txtTime.KeyPress = [this](int& KeyAscii) { txtTime_KeyPress(KeyAscii); };
  txtTime.KeyUp = [this](int&, int) { txtTime_KeyUp(); };
  txtTime.LostFocus = [this] { txtTime_LostFocus(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

// This is read from the shared flag at each call, so switching VideoTimeSetMode while the window
// is open would change what the keys, the box and the timer do.
bool frmPreviewPres::Editing() const {
  return modMainStart::VideoTimeSetMode;
}

void frmPreviewPres::Uploadlanguage() {
  SetCaption(AppLanguage.GetString(Editing() ? "FRMVIDEO_CUSTOMIZETIMESET" : "FRMPREVIEWPRESENTATION"));
  cmdClose.SetCaption(AppLanguage.GetString(Editing() ? "OK" : "CLOSE"));
  txtTime.SetToolTipText(Editing() ? AppLanguage.GetString("SETTIMETOZEROTOHIDE") : "");
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

// The unloading flag is cleared first: left over from an earlier closing of the same object, it
// would stop the first showing halfway and keep the time box from storing. The page format and the
// empty slots must be ready before the last line shows page 1, because drawing uses both.
void frmPreviewPres::Form_Load() {
  m_bUnloading = false;
  Timer1.SetEnabled(!Editing());
  txtTime.SetLocked(!Editing());
  txtTime.SetTabStop(Editing());
  Uploadlanguage();
  m_sPageFormat = slideshow::PageNumberFormat(ListedPageCount());
  PlaceArrowButtons();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  for (int s = 0; s < slideshow::kPlayerSlots; ++s) {
    if (s > 0) pctSource.Load(s);
    tk::PictureBox& slot = pctSource[s];
    slot.SetScaleMode(tk::vbPixels);
    // The slot takes its picture's size, which DrawPlayerPage later reads as the page's
    // proportions.
    slot.SetAutoSize(true);
    slot.SetBorderStyle(0);
    slot.SetVisible(false);
    slot.SetTag("");
  }
  modToFlat::ToFlat(Controls(), 1, hWnd());
  m_iPlayerPage = 1;
  ShowPlayerPage(1);
}

// The arrows take the size of the next arrow's picture and stand centred on the time box's row,
// at the display area's edges.
void frmPreviewPres::PlaceArrowButtons() {
  slideshow::SizeArrowButtons(cmdAnt, cmdSig);
  // Half the height difference is taken off the box's top. A 405 high button beside the 285 high
  // box at 2670 starts at 2610, so both share a middle line.
  for (tk::CommandButton* button : {&cmdSig, &cmdAnt})
    button->SetTop(txtTime.Top() - (button->Height() - txtTime.Height()) / 2);
  cmdAnt.SetLeft(PictureContainer.Left());
  cmdSig.SetLeft(PictureContainer.Left() + PictureContainer.Width() - cmdSig.Width());
}

// The timer stops first, so that no tick turns the page while pictures load or events run. The
// button states come from m_iPlayerPage and not from n, so callers set that member before calling.
void frmPreviewPres::ShowPlayerPage(int32_t n) {
  Timer1.SetEnabled(false);
  const int32_t count = ListedPageCount();
  const slideshow::PlayerButtons buttons =
      slideshow::PlayerButtonStates(m_iPlayerPage, count, Editing(), modMainStart::PresentationLoop);
  cmdSig.SetEnabled(buttons.next);
  cmdAnt.SetEnabled(buttons.previous);
  if (n >= 1 && n <= count) {
    const int slot = GetPlayerSourceSlot(n, n);
    // A page whose picture can't be had leaves the display blank, but the steps below still run,
    // so a playing presentation goes on to the next page.
    if (slot == -1) {
      Picture1.SetPicture(nullptr);
      Picture1.Cls();
    } else {
      DrawPlayerPage(slot);
      // Drawing ends with an event round in which the window may be closed. Going on would load
      // pictures into its slots and start the timer again.
      if (m_bUnloading || !IsLoaded()) return;
    }
  }
  // The nearest neighbours are loaded first, the next page before the previous one. Failures are
  // ignored here, because a page that didn't load leaves no tag and is tried again when it is
  // asked for.
  for (int32_t step : {1, -1, 2, -2}) GetPlayerSourceSlot(slideshow::WrappedPage(n + step, count), n);
  // The count restarts after the loading ahead, so the time spent on neighbours isn't taken from
  // the page's own showing time.
  m_lPlayerTicks = 0;
  if (!Editing()) Timer1.SetEnabled(true);
}

// Returns the slot that holds page n, loading the page into it if needed, or -1 when no slot is
// chosen or the picture isn't found. The page being shown is passed along so that the choice of
// slot can take it into account.
int frmPreviewPres::GetPlayerSourceSlot(int32_t n, int32_t shown) {
  slideshow::PlayerSlotPages pages{};
  for (int s = 0; s < slideshow::kPlayerSlots; ++s) pages[s] = TagPage(pctSource[s]);
  const int32_t count = ListedPageCount();
  const int s = slideshow::ChoosePlayerSlot(pages, n, shown, count);
  if (s == -1 || pages[s] == n) return s;
  modMainStart::IFileList& list = modMainStart::FileList();
  // The longer side of the display area in pixels bounds the request. At 15 twips per pixel the
  // 2240 by 2295 area gives 149.3 and 153, so 153 is asked for.
  const int32_t size = static_cast<int32_t>(
      std::max(PictureContainer.Width() / tk::TwipsPerPixelX(), PictureContainer.Height() / tk::TwipsPerPixelY()));
  if (!modVisualFunctions::LoadPageImage(
           pctSource[s], list.List(n - 1), list.Tag(),
           modVisualFunctions::ForOpenDocument(viewer::WithViewSettings({.thumbnailSize = size, .applyFilters = true},
                                                                        viewer::CurrentViewSettings(), false)))
           .found)
    return -1;
  // The tag is written only after a successful load, because later calls take a matching tag as
  // proof that the page is already there.
  pctSource[s].SetTag(std::to_string(n));
  return s;
}

void frmPreviewPres::DrawPlayerPage(int slot) {
  tk::PictureBox& source = pctSource[slot];
  const double areaWidth = PictureContainer.Width(), areaHeight = PictureContainer.Height();
  const double sourceWidth = source.Width(), sourceHeight = source.Height();
  double width = areaWidth, height = areaHeight;
  if (sourceWidth > 0 && sourceHeight > 0) {
    // The larger ratio marks the side that limits the fit. A 3000 by 4000 source in the 2240 by
    // 2295 area gives about 1.34 and 1.74, so the height stays 2295, the width becomes 1721 and
    // the left margin 260. A source without a size fills the whole area.
    const float widthRatio = static_cast<float>(sourceWidth / areaWidth);
    const float heightRatio = static_cast<float>(sourceHeight / areaHeight);
    if (widthRatio >= heightRatio)
      height = std::round(areaWidth * sourceHeight / sourceWidth);
    else
      width = std::round(areaHeight * sourceWidth / sourceHeight);
  }
  Picture1.SetVisible(false);
  Picture1.Move(std::round((areaWidth - width) / 2), std::round((areaHeight - height) / 2), width, height);
  slideshow::DrawStretched(Picture1, source.Picture());
  Picture1.SetVisible(true);
  Picture1.Refresh();
  const int32_t page = TagPage(source);
  Label1.SetCaption(slideshow::PaddedPageNumber(page, m_sPageFormat));
  if (Editing()) {
    ShowVideoTime(page);
  } else {
    const std::vector<double>& intervals = modMainStart::PresentationIntervals;
    // The list is indexed by page number, with element 0 unused. A page beyond its end counts as 0
    // seconds, here and in the tick.
    const double seconds = page < static_cast<int32_t>(intervals.size()) ? intervals[page] : 0;
    txtTime.SetText(slideshow::NumberBoxText(seconds));
  }
  // Closing the window or turning the page can happen inside this call, so the caller must check
  // the window's state afterwards.
  tk::DoEvents();
}

void frmPreviewPres::Timer1_Timer() {
  if (Editing()) return;
  ++m_lPlayerTicks;
  const std::vector<double>& intervals = modMainStart::PresentationIntervals;
  const double seconds = m_iPlayerPage < static_cast<int32_t>(intervals.size()) ? intervals[m_iPlayerPage] : 0;
  // Turning goes through the button's handler, which resets the tick count by way of
  // ShowPlayerPage. While the next button is disabled, the page stays and the ticks keep counting.
  if (slideshow::PlayerPageTurns(m_lPlayerTicks, Timer1.Interval(), seconds) && cmdSig.Enabled()) cmdSig_Click();
}

void frmPreviewPres::cmdAnt_Click() {
  m_iPlayerPage = m_iPlayerPage == 1 ? ListedPageCount() : m_iPlayerPage - 1;
  ShowPlayerPage(m_iPlayerPage);
}

void frmPreviewPres::cmdSig_Click() {
  // Past the last page it wraps to 1: of 8 pages, 8 is followed by 1, and cmdAnt_Click goes from 1
  // to 8. Whether wrapping can be reached depends on the button being enabled.
  m_iPlayerPage = m_iPlayerPage + 1 > ListedPageCount() ? 1 : m_iPlayerPage + 1;
  ShowPlayerPage(m_iPlayerPage);
}

// The editor stores what was typed before paging or closing by key, as a click on a button does;
// Esc leaves without it.
void frmPreviewPres::Form_KeyDown(int& KeyCode, int Shift) {
  const bool commit = Editing() && ActiveControl() == &txtTime;
  switch (KeyCode) {
    case tk::vk::kEscape:
      KeyCode = 0;
      m_bUnloading = true;  // the box losing the focus as the window goes stores nothing
      tk::Unload(*this);
      return;
    case tk::vk::kPageDown:
    case tk::vk::kPageUp: {
      const bool next = KeyCode == tk::vk::kPageDown;
      KeyCode = 0;
      // This must come before the turn, because the time is stored under m_iPlayerPage, which the
      // turn changes.
      if (commit) txtTime_LostFocus();
      tk::CommandButton& button = next ? cmdSig : cmdAnt;
      // The handlers are called directly and don't check the button, so its state is checked here.
      if (button.Enabled()) next ? cmdSig_Click() : cmdAnt_Click();
      return;
    }
    case tk::vk::kEnter:
      if (Shift != tk::vbCtrlMask) return;
      KeyCode = 0;
      // Storing has to precede the unloading, which sets m_bUnloading and so makes
      // txtTime_LostFocus return early.
      if (commit) txtTime_LostFocus();
      tk::Unload(*this);
      return;
    default:
      return;
  }
}

void frmPreviewPres::txtTime_KeyPress(int& KeyAscii) {
  if (!Editing()) {
    KeyAscii = 0;
    return;
  }
  slideshow::FilterNumberBoxKey(txtTime, kTypedTimeLength, KeyAscii);
}

// Only the look follows the typing; the value is stored when the box loses the focus. Both numbers
// are compared as two-decimal text, so with a default of 5, typing 5 or 5.00 leaves the box
// unmarked. Text that isn't a number keeps the last look.
void frmPreviewPres::txtTime_KeyUp() {
  if (!Editing()) return;
  const std::optional<double> typed = modMainStart::NumberOf(txtTime.Text());
  if (!typed) return;
  MarkVideoTime(platform::FormatFixedNumber(*typed, 2) !=
                platform::FormatFixedNumber(modMainStart::VideoDefaultDuration, 2));
}

void frmPreviewPres::txtTime_LostFocus() {
  if (!Editing() || m_bUnloading) return;
  std::vector<double>& times = modMainStart::VideoPageDurations;
  const size_t page = static_cast<size_t>(m_iPlayerPage);
  // The list grows on demand, with -1 for pages that have no time of their own. Storing page 3 in
  // an empty list makes four elements, of which only the last gets a value.
  if (times.size() <= page) times.resize(page + 1, -1);
  times[page] = slideshow::VideoPageTimeOf(txtTime.Text(), modMainStart::VideoDefaultDuration);
  ShowVideoTime(m_iPlayerPage);
}

void frmPreviewPres::ShowVideoTime(int32_t page) {
  const std::vector<double>& times = modMainStart::VideoPageDurations;
  // Only -1 stands for the default. An entry of 0 is a time of the page's own and is shown and
  // marked as such.
  const double entry = page >= 0 && page < static_cast<int32_t>(times.size()) ? times[page] : -1;
  txtTime.SetText(platform::FormatFixedNumber(entry == -1 ? modMainStart::VideoDefaultDuration : entry, 2));
  MarkVideoTime(entry != -1);
}

void frmPreviewPres::MarkVideoTime(bool own) {
  txtTime.SetForeColor(own ? kOwnTimeColour : kDefaultTimeColour);
  slideshow::SetBold(txtTime, own);
}
