// The video dialog's settings: the mode's controls from the configuration at loading, and back
// into it at closing.
#include <algorithm>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "exports/VideoDialogRules.h"
#include "exports/frmToVideo.h"
#include "language/CLanguage.h"
#include "viewer/PageWindow.h"

using namespace exports;

namespace {

// Writes through ChangeSetting instead of assigning to the slot, which is what separates a value
// stored at closing from the in-memory correction in ListEntryOf.
void StoreSlot(int slot, const std::string& text) {
  modMainStart::AppConfig.ChangeSetting(slot, text);
}

// A state other than vbChecked is stored as "0".
void StoreTick(int slot, const tk::CheckBox& box) {
  StoreSlot(slot, box.Value() == tk::vbChecked ? "1" : "0");
}

void Tick(tk::CheckBox& box, bool on) {
  box.SetValue(on ? tk::vbChecked : tk::vbUnchecked);
}

// A stored entry number outside its list selects the first entry; the slot is corrected in memory
// only, so nothing is written for it until the dialog closes.
int ListEntryOf(int slot, int count) {
  // A negative result means the stored text names no entry of a list with this many entries.
  const int entry = StoredListEntry(modMainStart::Setting(slot), count);
  if (entry >= 0) return entry;
  modMainStart::Setting(slot).assign(1, '0');
  return 0;
}

// The stored text is shown unchanged when the number test accepts it. The fallback goes into the
// box alone; the slot keeps its old text until StoreCreateSettings runs.
std::string PositiveOr(const std::string& stored, const char* fallback) {
  return modMainStart::IsNumberValue(stored, true) ? stored : fallback;
}

// The box's own validation (its value entry), which puts the text into its form.
void RunValidation(tk::TextBox& box) {
  bool cancel = false;
  box.Validate(cancel);
}

}  // namespace

// Element 0 is skipped and -1 stands for a page without a time of its own. {5, -1, -1} gives
// false, {-1, -1, 3.5} gives true. The size test comes first because begin() + 1 is not valid on
// an empty vector.
bool frmToVideo::SomePageTimed() {
  const std::vector<double>& times = modMainStart::VideoPageDurations;
  return times.size() > 1 && std::any_of(times.begin() + 1, times.end(), [](double t) { return t != -1; });
}

// The slots hold positions in these lists, so reordering one of the arrays changes what a stored
// number selects. The random entry comes after the named transitions and its index equals their
// count. Clearing first keeps a second call from doubling the entries.
void frmToVideo::FillLists() {
  cmbFormat.Clear();
  for (const VideoFrameSize& size : kVideoFrameSizes)
    cmbFormat.AddItem(VideoFrameSizeText(size, AppLanguage.GetString(size.key)));
  cmbSound.Clear();
  for (const char* key : kVideoSoundKeys) cmbSound.AddItem(AppLanguage.GetString(key));
  cmbTransitionType.Clear();
  for (const char* name : kVideoTransitionNames) cmbTransitionType.AddItem(name);
  cmbTransitionType.AddItem(kVideoRandomTransition);
}

void frmToVideo::LoadCreateSettings() {
  // The flag can only be lowered here: it stays on if some page still has its own time, and a flag
  // that is off is not turned on by times that exist.
  if (VideoCustomTimesOn) VideoCustomTimesOn = SomePageTimed();
  Tick(chkCustomTimes, VideoCustomTimesOn);
  FillLists();
  // The lists have to be filled by now, since ListEntryOf checks the stored number against their
  // counts.
  cmbFormat.SetListIndex(ListEntryOf(kSlotFrameSize, cmbFormat.ListCount()));
  const int transition = ListEntryOf(kSlotTransitionType, cmbTransitionType.ListCount());
  const int sound = ListEntryOf(kSlotSound, cmbSound.ListCount());
  cmbFormat_Click();
  txtCustomW.SetText(PositiveOr(modMainStart::Setting(kSlotCustomWidth), "1920"));
  txtCustomH.SetText(PositiveOr(modMainStart::Setting(kSlotCustomHeight), "1080"));
  // Slots keep decimals in a stored form and the box shows them with the user's separator;
  // StoreCreateSettings converts back with StoredDecimalText.
  txtTimeDefault.SetText(ShownDecimalText(modMainStart::Setting(kSlotDefaultTime), DecimalSeparator));
  RunValidation(txtTimeDefault);
  // Any text but "0" ticks the box, so an empty slot counts as on.
  Tick(chkTransition, modMainStart::Setting(kSlotTransitionOn) != "0");
  chkTransition_Click();
  txtTimeTransition.SetText(ShownDecimalText(modMainStart::Setting(kSlotTransitionTime), DecimalSeparator));
  RunValidation(txtTimeTransition);
  cmbTransitionType.SetListIndex(transition);
  Tick(chkLoops, cfg::Flag(kSlotLoopOn));
  chkLoops_Click();
  txtLoop.SetText(modMainStart::Setting(kSlotLoops));
  RunValidation(txtLoop);
  cmbSound.SetListIndex(sound);
  cmbSound_Click();
  txtPath1.SetText(modMainStart::Setting(kSlotMusic));
  txtPath2.SetText(modMainStart::Setting(kSlotOutput));
  // The caret goes behind the last character of each path.
  for (tk::TextBox* box : {&txtPath0, &txtPath1, &txtPath2}) box->SetSelStart(tk::CharCount(box->Text()));
  Tick(chkPlayFinish, modMainStart::Setting(kSlotPlayWhenDone) != "0");
  const bool doublePages = viewer::CurrentViewSettings().doublePage;
  chkUseDouble.SetEnabled(doublePages);
  // The stored choice counts only while the view shows double pages; otherwise the box is both
  // disabled and unticked.
  Tick(chkUseDouble, doublePages && modMainStart::Setting(kSlotUseDouble) != "0");
  Tick(chkRatio, modMainStart::Setting(kSlotKeepRatio) != "0");
  cmdCustomTimes.SetEnabled(chkCustomTimes.Value() == tk::vbChecked);
}

void frmToVideo::LoadExtractSettings() {
  txtPath3.SetText(modMainStart::Setting(kSlotSourceVideo));
  txtPath3.SetSelStart(tk::CharCount(txtPath3.Text()));
  const std::string& frames = modMainStart::Setting(kSlotFramesPerSecond);
  // The test runs on the stored form, before the separator is changed for display. Text that is
  // not numeric becomes one frame per second.
  txtFrames.SetText(modMainStart::IsNumericValue(frames) ? ShownDecimalText(frames, DecimalSeparator) : "1");
  RunValidation(txtFrames);
}

// The counterpart of LoadCreateSettings: each value goes back to the slot it was loaded from, list
// choices as their index and ticks as "1" or "0".
void frmToVideo::StoreCreateSettings() {
  StoreSlot(kSlotFrameSize, std::to_string(cmbFormat.ListIndex()));
  // Converting back keeps the slot independent of the decimal separator in use when the dialog was
  // open.
  StoreSlot(kSlotDefaultTime, StoredDecimalText(txtTimeDefault.Text()));
  StoreTick(kSlotTransitionOn, chkTransition);
  StoreSlot(kSlotTransitionTime, StoredDecimalText(txtTimeTransition.Text()));
  StoreSlot(kSlotTransitionType, std::to_string(cmbTransitionType.ListIndex()));
  StoreTick(kSlotLoopOn, chkLoops);
  StoreSlot(kSlotLoops, txtLoop.Text());
  StoreSlot(kSlotSound, std::to_string(cmbSound.ListIndex()));
  StoreSlot(kSlotMusic, txtPath1.Text());
  StoreSlot(kSlotOutput, txtPath2.Text());
  StoreTick(kSlotPlayWhenDone, chkPlayFinish);
  StoreTick(kSlotUseDouble, chkUseDouble);
  StoreTick(kSlotKeepRatio, chkRatio);
  StoreSlot(kSlotCustomWidth, txtCustomW.Text());
  StoreSlot(kSlotCustomHeight, txtCustomH.Text());
  // A ticked box without a single timed page turns the flag off. With the box unticked the flag is
  // left as it stands.
  if (chkCustomTimes.Value() == tk::vbChecked) VideoCustomTimesOn = SomePageTimed();
}

void frmToVideo::StoreExtractSettings() {
  StoreSlot(kSlotSourceVideo, txtPath3.Text());
  StoreSlot(kSlotFramesPerSecond, StoredDecimalText(txtFrames.Text()));
}
