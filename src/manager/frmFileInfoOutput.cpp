/*
 * Shows what is known about the open archive and lets the user change its rating. Form_Load takes
 * the texts from the CbInfo globals and the path from the file list's Tag, then LoadRating selects
 * the stored rating and remembers it. Closing by button or key goes through cmdAceptar_Click, and
 * the desktop's close request through Form_QueryUnload; both lead to StoreChangedRating, which
 * writes when the selection differs from the remembered one. Form_Load switches dropped files off
 * and Form_Unload switches them on again, so the two must stay paired.
 */
#include "manager/frmFileInfoOutput.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "containers/modManageCompressFiles.h"
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/KeyCodes.h"
#include "ui/DialogLayout.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr int kCommentLength = 10000;
constexpr double kBytesPerMB = 1000000;
// Indexed by rating, so it needs an entry for each value from 0 to kRatingBest, in that order.
constexpr const char* kRatingKeys[] = {"FRMSEARCH_RATING1", "FRMSEARCH_RATING2", "FRMSEARCH_RATING3",
                                       "FRMSEARCH_RATING4", "FRMSEARCH_RATING5", "FRMSEARCH_RATING6",
                                       "FRMSEARCH_RATING7", "FRMSEARCH_RATING8"};

std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

// Uses the overload with an error code, so an archive that has vanished gives an empty result
// instead of an exception while the window loads.
std::optional<uintmax_t> FileBytes(const std::string& path) {
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return bytes;
}

// The file's last change in local time.
std::optional<platform::DateTimeParts> FileChanged(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // File times run on their own clock and may be finer than the system clock's unit. They are
  // converted to system time and then cast to its duration, which to_time_t requires.
  const std::time_t time = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  // The C structure counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return platform::DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

namespace manager {

std::string FileInfoDataLine(int32_t pages, std::optional<uintmax_t> bytes,
                             std::optional<platform::DateTimeParts> changed) {
  // For 12345678 bytes the division gives 12.345678, shown with two decimals as 12.35 MB.
  const std::string size =
      bytes ? platform::FormatFixedNumber(static_cast<double>(*bytes) / kBytesPerMB, 2) + " MB" : std::string("-");
  const std::string date =
      changed ? platform::FormatDateTime(*changed, modMainStart::GetShortDateFormat("")) : std::string("-");
  return std::to_string(pages) + " " + AppLanguage.GetString("FRMVIDEO_IMAGES") + "  -  " + size + "  -  " + date;
}

}  // namespace manager

frmFileInfoOutput::frmFileInfoOutput() : Form("frmFileInfoOutput") {
  ui::SetFixedDialogStyle(*this);
  SetShowInTaskbar(false);
  PlaceControls();
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(tk::vbVertical);
  Text1.SetMaxLength(kCommentLength);
  // Locked rather than disabled, so a long comment can still be scrolled and selected but not
  // edited.
  Text1.SetLocked(true);
  Text1.SetBackColor(tk::vbButtonFace);
  cmbRating.SetStyle(tk::vbComboDropdownList);
  Label1.SetCaption("Info");
  Load = [this] { Form_Load(); };
  QueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Unload = [this](int&) { Form_Unload(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmFileInfoOutput::PlaceControls() {
  SetWidth(9585 + FrameWidth());
  SetHeight(5970 + FrameHeight());
  const tk::FontSpec captionFont = ui::MakeFont("MS Sans Serif", 8.25, true);
  const tk::FontSpec valueFont = ui::MakeFont("Courier New", 8.25, true);
  lblFilename.Move(135, 120, 9285, 255);
  lblFilename.SetFont(captionFont);
  struct Row {
    tk::Label* caption;
    tk::Label* value;
    double top;
  };
  // The three caption and value pairs share one layout, 300 twips apart; a further pair would also
  // need room above Text1, which starts at 1440.
  for (const Row& row :
       {Row{&lblAuthor, &lblAuthorInput, 480}, Row{&lblDate, &lblDateInput, 780}, Row{&lblType, &lblTypeInput, 1080}}) {
    row.caption->Move(135, row.top, 1260, 255);
    row.caption->SetFont(captionFont);
    row.value->Move(1450, row.top, 8205, 255);
    row.value->SetFont(valueFont);
  }
  Text1.Move(135, 1440, 9315, 3285);
  Text1.SetFont(ui::MakeFont("Courier New", 9.75, true));
  Label1.Move(135, 4860, 1260, 255);
  Label1.SetFont(captionFont);
  lblFileNameData.Move(1450, 4860, 7965, 255);
  lblFileNameData.SetFont(ui::MakeFont("Courier New", 8.25));
  lblRating.Move(135, 5220, 1260, 255);
  lblRating.SetFont(captionFont);
  cmbRating.Move(1450, 5190, 2355, 315);
  cmdAceptar.Move(4200, 5540, 1140, 340);
  for (tk::Label* label : {&lblFilename, &lblAuthor, &lblAuthorInput, &lblDate, &lblDateInput, &lblType, &lblTypeInput,
                           &Label1, &lblFileNameData, &lblRating})
    label->SetBackStyle(0);
  // Puts the rating, the one value that can be changed here, first in the tab order, with the
  // close button after it.
  cmbRating.SetTabIndex(0);
  cmdAceptar.SetTabIndex(1);
}

void frmFileInfoOutput::Uploadlanguage() {
  cmdAceptar.SetCaption(AppLanguage.GetString("CLOSE"));
  lblAuthor.SetCaption(AppLanguage.GetString("FRMSEARCH_AUTHOR"));
  lblDate.SetCaption(AppLanguage.GetString("FRMSEARCH_DATE"));
  lblType.SetCaption(AppLanguage.GetString("FRMSEARCH_TYPE"));
  lblRating.SetCaption(AppLanguage.GetString("FRMSEARCH_LABELRATING"));
  // Clearing the list drops the selection, so it is saved first. At the first call nothing is
  // selected yet; LoadRating makes the selection afterwards.
  const int chosen = cmbRating.ListIndex();
  cmbRating.Clear();
  // Items go in by rating from 0 upwards, so that the index can be stored as the rating without a
  // table.
  for (int16_t rating = 0; rating <= modSearchCache::kRatingBest; ++rating)
    cmbRating.AddItem(AppLanguage.GetString(kRatingKeys[rating]) + " ( " + modSearchCache::GetRatingText(rating, true) +
                      " )");
  cmbRating.SetListIndex(chosen);
  // These keep their own faces: the values are in a fixed-width face.
  tk::Control* const own[] = {&lblRating, &Label1, &lblAuthorInput, &lblDateInput, &lblTypeInput, &Text1};
  // The fonts are copied before the common ones are applied to the whole form, then put back by
  // the same index. A control that needs its own face has to be in the list above.
  std::vector<tk::FontSpec> kept;
  for (tk::Control* control : own) kept.push_back(control->Font());
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
  for (size_t i = 0; i < std::size(own); ++i) own[i]->SetFont(kept[i]);
}

void frmFileInfoOutput::Form_Load() {
  using namespace modMainStart;
  manager::CurrentManagerHooks().SetDropsAccepted(false);
  modToFlat::ToFlat(Controls(), 1, hWnd());
  // Fills the rating list, so it must run before LoadRating selects an entry.
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  tk::Label* const values[] = {&lblAuthorInput, &lblDateInput, &lblTypeInput};
  // The fields may be fewer than the labels: the size check keeps the index in range, and a
  // missing or empty field shows "-".
  for (size_t i = 0; i < std::size(values); ++i)
    values[i]->SetCaption(tk::EscapeAccessKeys(OrDash(i < CbInfoFields.size() ? CbInfoFields[i] : std::string())));
  // Goes in unescaped, unlike the labels, since a text box does not treat "&" as an access key
  // mark.
  Text1.SetText(CbInfoComment);
  SetCaption(CbInfoTitle.empty() ? AppLanguage.GetString("FRM_CBFILEINFO") : CbInfoTitle);
  const std::string archive = FileList().Tag();
  lblFilename.SetCaption(tk::EscapeAccessKeys(modManageFiles::GetFileName(archive)));
  lblFileNameData.SetCaption(
      manager::FileInfoDataLine(FileList().ListCount(), FileBytes(archive), FileChanged(archive)));
  LoadRating(archive);
}

// An archive whose quick key cannot be read has no rating to show or change.
void frmFileInfoOutput::LoadRating(const std::string& archive) {
  modSearchCache::LoadRatings();
  const std::optional<double> key = modManageCompressFiles::GetFileQuickId(archive);
  // Remembered in scaled form, the same form as the list index. Comparing against an unscaled
  // value could make an untouched selection look like a change.
  m_iRatingAtLoad = key ? modSearchCache::ScaleRating(modSearchCache::GetRating(*key)) : 0;
  cmbRating.SetListIndex(m_iRatingAtLoad);
  // The enabled state also serves as a flag: StoreChangedRating stores nothing while the list is
  // disabled.
  cmbRating.SetEnabled(key.has_value());
}

// Writes the rating at most once per window object. The flag is set before the checks, so the
// first call decides even if it finds nothing to store. Loaded with 3 and closed with 5 writes 5;
// closed with 3 writes nothing. A disabled list or an index of -1 writes nothing either.
void frmFileInfoOutput::StoreChangedRating() {
  if (m_bRatingStored) return;
  m_bRatingStored = true;
  const int index = cmbRating.ListIndex();
  if (!cmbRating.Enabled() || index < 0 || index == m_iRatingAtLoad) return;
  modSearchCache::SetRating(static_cast<int16_t>(index), modMainStart::FileList().Tag(), true);
}

void frmFileInfoOutput::cmdAceptar_Click() {
  // Comes before the unload, while the list still holds the user's selection.
  StoreChangedRating();
  tk::Unload(*this);
}

// The desktop's close request closes as the button does.
void frmFileInfoOutput::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  // Other unload modes pass without storing; the button and the keys have called
  // StoreChangedRating before their unload starts.
  if (UnloadMode == tk::vbFormControlMenu) StoreChangedRating();
}

void frmFileInfoOutput::Form_Unload() {
  manager::CurrentManagerHooks().SetDropsAccepted(true);
}

void frmFileInfoOutput::Form_KeyDown(int& KeyCode, int Shift) {
  // Takes Ctrl+Enter alone; plain Enter and Esc are left to Form_KeyPress.
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) {
    KeyCode = 0;
    cmdAceptar_Click();
  }
}

void frmFileInfoOutput::Form_KeyPress(int& KeyAscii) {
  // Other characters go on unchanged to the focused control, such as the rating list.
  if (KeyAscii != tk::vk::kEnter && KeyAscii != tk::vk::kEscape) return;
  // The character is swallowed before the window closes, so that no control acts on it as well.
  KeyAscii = 0;
  cmdAceptar_Click();
}
