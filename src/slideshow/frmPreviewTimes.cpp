// The thumbnails window in presentation mode: a time box under every page, a common box for all
// pages, the loop box and the player.
#include <algorithm>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "slideshow/NumberBox.h"
#include "slideshow/PresentationTimes.h"
#include "slideshow/frmPreview.h"
#include "slideshow/frmPreviewPres.h"

namespace {

// The common box follows the cells' boxes in the same array: lower indexes belong to one page
// each, this one to all pages.
constexpr int kCommonBox = slideshow::kPreviewCells;
constexpr double kLabelMovedLeft = 300, kBoxIntoLabel = 100;
constexpr int kTypedLength = 3;

}  // namespace

// Each page starts from the open document's time; a page it has none for takes page 1's.
void frmPreview::SetUpPresentation() {
  // One element more than there are pages lets the page number serve as the index; element 0 stays
  // unused.
  const size_t count = static_cast<size_t>(std::max(0, modMainStart::FileList().ListCount()));
  std::vector<double>& intervals = modMainStart::PresentationIntervals;
  intervals.assign(count + 1, 0);
  for (size_t page = 1; page <= count; ++page) {
    const double seconds = modMainStart::PageShowTime(static_cast<int32_t>(page));
    // The time passes through its file text and back, so the interval is the number that text
    // expresses, or 0 if it can't be read.
    intervals[page] = modMainStart::NumberOf(modMainStart::FileNumberText(seconds)).value_or(0);
  }

  // Box 0's designed place is meant for the common box, so it is read before the loop moves box 0
  // to its label.
  const double commonLeft = txtTime[0].Left(), commonTop = txtTime[0].Top();
  for (int k = 0; k <= kCommonBox; ++k) {
    if (k > 0) txtTime.Load(k);
    tk::TextBox& box = txtTime[k];
    box.SetVisible(false);
    if (k == kCommonBox) break;
    tk::Label& label = Label1[k];
    // A label at 1000 that is 600 wide moves to 700, and its box then starts at 1200, 100 inside
    // the label's right end.
    label.SetLeft(label.Left() - kLabelMovedLeft);
    box.SetLeft(label.Left() + label.Width() - kBoxIntoLabel);
    box.SetTop(label.Top() - (box.Height() - label.Height()) / 2);
  }
  for (tk::Control* control :
       std::initializer_list<tk::Control*>{&lblDefaultInterv, &chkInfiniteLoop, &lblInfiniteLoop, &cmdPreview})
    control->SetVisible(true);
  const bool loops = modMainStart::PresentationFlags[0] || modMainStart::PresentationLoop;
  chkInfiniteLoop.SetValue(loops ? tk::vbChecked : tk::vbUnchecked);
  // The handler is called directly so that PresentationLoop matches the box from the start.
  chkInfiniteLoop_Click();

  tk::TextBox& common = txtTime[kCommonBox];
  common.Move(commonLeft, commonTop, txtTime[0].Width(), txtTime[0].Height());
  m_dCommonInterval = modMainStart::PageShowTime(1);
  common.SetText(slideshow::NumberBoxText(m_dCommonInterval));
  common.SetVisible(true);
}

void frmPreview::ShowTimeBoxes(int32_t first, int32_t last) {
  // A box being typed in keeps its page's value before it is given another page.
  if (m_iFocusedTimeBox >= 0 && m_iFocusedTimeBox < kCommonBox) ApplyTimeBox(m_iFocusedTimeBox);
  // All are hidden first, because the last screen may have fewer pages than cells.
  for (int k = 0; k < slideshow::kPreviewCells; ++k) txtTime[k].SetVisible(false);
  const std::vector<double>& intervals = modMainStart::PresentationIntervals;
  for (int32_t page = first; page <= last; ++page) {
    const int k = page - first;
    tk::TextBox& box = txtTime[k];
    // The tag ties the box to its page; ApplyTimeBox stores by it, whatever screen is shown by
    // then.
    box.SetTag(std::to_string(page));
    const size_t p = static_cast<size_t>(page);
    box.SetText(slideshow::NumberBoxText(p < intervals.size() ? intervals[p] : 0));
    box.SetTabIndex(k + 2);
    box.SetVisible(true);
  }
}

void frmPreview::ApplyTimeBox(int index) {
  tk::TextBox& box = txtTime[index];
  std::vector<double>& intervals = modMainStart::PresentationIntervals;
  if (index != kCommonBox) {
    const size_t page = box.Tag().empty() ? 0 : static_cast<size_t>(std::stoi(box.Tag()));
    if (page == 0 || page >= intervals.size()) return;
    intervals[page] = slideshow::PresentationIntervalOf(box.Text(), intervals[page]);
    box.SetText(slideshow::NumberBoxText(intervals[page]));
    return;
  }
  const double value = slideshow::PresentationIntervalOf(box.Text(), m_dCommonInterval);
  box.SetText(slideshow::NumberBoxText(value));
  // Leaving the common box unchanged must not wipe single pages' times. With 5 in common and page
  // 3 at 8, confirming 5 keeps the 8, while 6 sets every page to 6.
  if (value == m_dCommonInterval) return;
  // Filling starts at page 1, and the minimum keeps the start within an empty list.
  std::fill(intervals.begin() + std::min<size_t>(1, intervals.size()), intervals.end(), value);
  for (int k = 0; k <= kCommonBox; ++k) txtTime[k].SetText(slideshow::NumberBoxText(value));
  m_dCommonInterval = value;
}

void frmPreview::txtTime_KeyPress(int index, int& KeyAscii) {
  slideshow::FilterNumberBoxKey(txtTime[index], kTypedLength, KeyAscii);
}

void frmPreview::chkInfiniteLoop_Click() {
  modMainStart::PresentationLoop = chkInfiniteLoop.Value() == tk::vbChecked;
}

void frmPreview::cmdPreview_Click() {
  tk::FormOf<frmPreviewPres>().Show(tk::vbModal, this);
  // The window may have been unloaded while the player was open, so it takes the focus only if
  // still loaded.
  if (!modMainStart::WorkerMode && IsLoaded()) SetFocus();
}
