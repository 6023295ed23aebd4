/*
 * Puts the globals that the print dialog works on into a known state, runs the dialog under a
 * script and reads its results back as short strings. The constructor lists forty pages and clears
 * the changed marks and the pending job. A test then calls Open, and its script acts on the boxes
 * directly or through Type, Leave and PressCtrlEnter. StoredJob and AllPagesSlot turn the globals
 * the dialog wrote into one line to compare.
 */
#include "PrintDialogFixture.h"

#include <algorithm>
#include <vector>

#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/frmResources.h"

namespace printtest {
namespace {

namespace jobs = modProcessProgress;

using tk::vk::kEnter;

}  // namespace

PrintDialogTest::PrintDialogTest() {
  std::vector<int> numbers(40);
  for (int i = 0; i < 40; ++i) numbers[static_cast<size_t>(i)] = i + 1;
  ListPages(numbers);
  modMainStart::CurrentPage = {1, -1};
  modMainStart::AppConfig.Slot(cfg::kPairingSlot) = "0";
  modMainStart::AppConfig.Slot(cfg::kPrintAllPagesSlot) = "0";
  // With the marks down before the dialog opens, " flagged" in AllPagesSlot comes from what the
  // test itself did.
  std::fill(modMainStart::AppConfig.ConfigDirty.begin(), modMainStart::AppConfig.ConfigDirty.end(), false);
  modMainStart::AppConfig.ConfigChanged = false;
  jobs::PrintJobPending = false;
  jobs::JobList = nullptr;
}

PrintDialogTest::~PrintDialogTest() {
  jobs::PrintJobPending = false;
  jobs::JobList = nullptr;
}

void PrintDialogTest::Open(const std::function<void(frmPrint&)>& script) {
  // The script is handed to the host before Show, because a modal Show does not return until the
  // dialog is closed.
  host.OnModal<frmPrint>(script);
  tk::FormOf<frmPrint>().Show(tk::vbModal);
}

void PrintDialogTest::Type(tk::TextBox& box, const std::string& keys) {
  for (char key : keys) {
    const int kept = tk::input::KeyPress(box, static_cast<unsigned char>(key));
    if (kept == 0) continue;
    const std::string next = box.Text() + static_cast<char>(kept);
    // MaxLength 0 means no limit. At the limit a key is dropped, but the handlers have already
    // seen it, as KeyPress runs first.
    if (box.MaxLength() > 0 && static_cast<int>(next.size()) > box.MaxLength()) continue;
    box.UserEdited(next, static_cast<int>(next.size()));
  }
}

void PrintDialogTest::Leave(frmPrint& dialog, tk::TextBox& box, const std::string& text) {
  ASSERT_TRUE(box.SetFocus()) << box.Name();
  box.SetText(text);
  // Moving the focus to Cancel does not press it; it only makes the box lose the focus.
  dialog.cmdCancelar.SetFocus();
}

void PrintDialogTest::PressCtrlEnter(tk::Control& focused) {
  ASSERT_TRUE(focused.SetFocus()) << focused.Name();
  tk::input::KeyDown(focused, kEnter, tk::vbCtrlMask);
}

std::string PrintDialogTest::StoredJob() {
  // Both the pending mark and a list are needed; either one alone reads as no job.
  if (!jobs::PrintJobPending || jobs::JobList == nullptr) return "none";
  frmResources& resources = tk::FormOf<frmResources>();
  const std::string list = jobs::JobList == &resources.ListFilesToLoad    ? "pages"
                           : jobs::JobList == &resources.CustomFileSource ? "typed"
                                                                          : "?";
  std::string line = list;
  for (int16_t value :
       {jobs::PrintFirstPage, jobs::PrintLastPage, jobs::PrintCopies, jobs::PrintPortrait, jobs::PrintCentred,
        jobs::PrintZoom, jobs::PrintOnlyEven, jobs::PrintOnlyOdd, jobs::PrintDoublePages})
    line += " " + std::to_string(value);
  return line;
}

std::string PrintDialogTest::AllPagesSlot() {
  const bool flagged =
      modMainStart::AppConfig.ConfigDirty[cfg::kPrintAllPagesSlot] && modMainStart::AppConfig.ConfigChanged;
  return modMainStart::AppConfig.Slot(cfg::kPrintAllPagesSlot) + (flagged ? " flagged" : "");
}

}  // namespace printtest
