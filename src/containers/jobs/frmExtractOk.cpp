// The extract dialog's OK: the settings, the last destinations and the job.
#include "containers/jobs/frmExtract.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "containers/ArchiveHooks.h"
#include "containers/ZipProgramMessages.h"
#include "containers/jobs/ExtractNames.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "ui/frmResources.h"
#include "ui/modMainStartPages.h"

namespace {

namespace jobs = modProcessProgress;
using modMainStart::AppConfig;
using Places = std::array<std::string, containers::kLastDestinations>;

// Turns the state of the dialog into the run's settings, Config lines and an extraction job.
// cmdAceptar_Click leads: it corrects the range, makes and checks the folder, stores the last
// destinations, then lets StoreJob choose the list and the span of pages. ExtractDestFolder must
// be set before the helpers run, because they take the destination from there and not from the
// box. A destination that is no folder, or a list without pages, ends the work early with the
// dialog still open; the names and the improvement are stored only once a job stands.
std::string WithoutBlanksAround(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The second test matters when a file has the chosen name: the path exists, so no folder is made,
// yet nothing can be extracted into it.
bool IsFolderPath(const std::string& path) {
  return modManageFiles::PathExists(path) && !modManageFiles::IsExistingFile(path);
}

// With the range option not chosen the boxes are read unchecked. A 0 stored that way is out of
// range for LoadRange, which then puts a usable page in its place.
int32_t WholeNumberOrZero(const tk::TextBox& box) {
  return modMainStart::WholeNumberOf(box.Text()).value_or(0);
}

// A plain cast would wrap, turning 40000 into -25536; clamped, it becomes 32767.
int16_t Page(int32_t page) {
  return static_cast<int16_t>(std::clamp<int32_t>(page, INT16_MIN, INT16_MAX));
}

const char* OneOrZero(bool on) {
  return on ? "1" : "0";
}

// The newest first and without its trailing "/"; an older entry naming it the same way (with or
// without the "/") goes, so it is never listed twice. Entries differing in letter case stay.
void AddLastDestination(Places& places, const std::string& destination) {
  const std::string stored = modManageFiles::RemoveTrailingSeparator(destination);
  const auto same = [&](const std::string& place) { return place == destination || place == stored; };
  // The entries kept move up in their order and the freed places at the end become empty, so the
  // array keeps its size. With A, B, C and the destination B this gives A, C, empty.
  std::fill(std::remove_if(places.begin(), places.end(), same), places.end(), std::string());
  // Brings the last place to the front, where it is overwritten. In the example that is the empty
  // one, giving B, A, C; for a new D it is the oldest entry, and A, B, C becomes D, A, B.
  std::rotate(places.begin(), places.end() - 1, places.end());
  places.front() = stored;
}

}  // namespace

void frmExtract::cmdAceptar_Click() {
  // Ctrl+Enter may leave a range box whose check has not run.
  if (m_iOpcion == 3) {
    bool cancel = false;
    txtDesde_Validate(cancel);
    txtHasta_Validate(cancel);
  }
  const std::string destination = WithoutBlanksAround(Text1.Text());
  Text1.SetText(destination);
  modMainStart::ExtractCustomList = WithoutBlanksAround(txtCustom.Text());
  modMainStart::ExtractRange = {WholeNumberOrZero(txtDesde), WholeNumberOrZero(txtHasta)};
  modMainStart::ExtractImageFormat = static_cast<int16_t>(std::max(cmbFormatoImagenes.ListIndex(), 0));
  // While the box is off its value plays no part, so the saved quality is left alone. A list
  // without a selection gives -1, stored as 0.
  if (cmbCalidadGuardado.Enabled())
    AppConfig.ChangeSetting(cfg::kSaveQualitySlot, std::to_string(std::max(cmbCalidadGuardado.ListIndex(), 0)));
  if (!destination.empty() && !modManageFiles::PathExists(destination)) modMainStart::MakeFolderPath(destination);
  // Whether the folder could be made is judged by looking at the path again, which also covers one
  // that existed before.
  if (destination.empty() || !IsFolderPath(destination)) {
    modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_NOPAGES2"), tk::vbExclamation,
                                 AppLanguage.GetString("ERROR"));
    return;
  }
  modMainStart::ExtractDestFolder = destination;
  const bool overwrite = chkOverwrite.Value() == tk::vbChecked;
  AppConfig.ChangeSetting(cfg::kExtractOverwriteSlot, OneOrZero(overwrite));
  modMainStart::ExtractOverwrite = overwrite;
  StoreLastDestinations();
  if (!StoreJob()) return;
  StoreSettings();
  tk::Unload(*this);
}

// Read back from the file first: another running copy may have stored destinations meanwhile.
void frmExtract::StoreLastDestinations() {
  const int first = cfg::kExtractFoldersSlot;
  // Both ends are included, hence the -1: ten places from slot n end at n + 9.
  AppConfig.RefreshSlots(first, first + containers::kLastDestinations - 1);
  Places places;
  for (int i = 0; i < containers::kLastDestinations; ++i) places[i] = AppConfig.Slot(first + i);
  AddLastDestination(places, modMainStart::ExtractDestFolder);
  for (int i = 0; i < containers::kLastDestinations; ++i) AppConfig.ChangeSetting(first + i, places[i]);
  // Runs the timer's work now, so the list is in the file for other copies without waiting for the
  // next tick.
  tk::FormOf<frmResources>().tmrReWriteCfg_Timer();
}

bool frmExtract::StoreJob() {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::ListBox& pages = resources.ListFilesToLoad;
  // Form_Load selects this option again the next time the dialog opens.
  modMainStart::ExtractMode = m_iOpcion;
  switch (m_iOpcion) {
    case 2:
      jobs::SetExtractJob(pages, 1, Page(pages.ListCount()), false);
      return true;
    case 3:
      jobs::SetExtractJob(pages, Page(WholeNumberOrZero(txtDesde)), Page(WholeNumberOrZero(txtHasta)), false);
      return true;
    case 4: {
      std::vector<int32_t> chosen;
      ui::ParsePageList(txtCustom.Text(), chosen);
      // The job walks CustomFileSource and not the full list, so its span counts entries there:
      // seven chosen pages give 1 to 7, whatever their own numbers are.
      if (resources.CustomFileSource.ListCount() == 0) {
        modMainStart::ShowGuardedBox(AppLanguage.GetString("FRMMSGBOX_PAGENOTVALID"), tk::vbInformation,
                                     AppLanguage.GetString("Error"));
        return false;
      }
      jobs::SetExtractJob(resources.CustomFileSource, 1, Page(resources.CustomFileSource.ListCount()), false);
      return true;
    }
    default:
      break;
  }
  // Option 1 takes what is on view. A second page of -1 means that one page is shown alone.
  const auto [shown, second] = modMainStart::CurrentPage;
  const jobs::PreviewExtractRequest& preview = jobs::PreviewExtractPages;
  // min and max put the pair in rising order whichever page comes first: 8 and 7 are extracted as
  // 7 to 8. A request from the preview names its own page, so it skips the pair and wins over the
  // page shown below.
  if (second != -1 && core::CurrentOpenerHooks().IsDoublePageChecked() && !preview.fromPreview) {
    // The pair closes its window by itself: a quick look, not a job to watch.
    jobs::SetExtractJob(pages, std::min(shown, second), std::max(shown, second), true);
  } else {
    const int16_t page = preview.fromPreview ? preview.page : shown;
    jobs::SetExtractJob(pages, page, page, false);
  }
  return true;
}

void frmExtract::StoreSettings() {
  const std::string& destination = modMainStart::ExtractDestFolder;
  // The caption is renewed only when the folder differs, and after the slot has been changed.
  if (AppConfig.Slot(cfg::kExtractFolderSlot) != destination) {
    AppConfig.ChangeSetting(cfg::kExtractFolderSlot, destination);
    containers::CurrentArchiveHooks().SetQuickExtractCaption(containers::QuickExtractCaption());
  }
  // A box that is off was unticked by Form_Load for want of an improvement; storing that would
  // erase the user's saved choice.
  if (chkExtractMejora.Enabled())
    AppConfig.ChangeSetting(cfg::kExtractImprovedSlot, OneOrZero(chkExtractMejora.Value() == tk::vbChecked));
  AppConfig.ChangeSetting(cfg::kExtractContainerPrefixSlot, OneOrZero(Option6.Value() == tk::vbChecked));
  AppConfig.ChangeSetting(cfg::kExtractCustomPrefixSlot, OneOrZero(Option7.Value() == tk::vbChecked));
  AppConfig.ChangeSetting(cfg::kExtractCustomSuffixSlot, OneOrZero(Option8.Value() == tk::vbChecked));
  AppConfig.ChangeSetting(cfg::kExtractPrefixTextSlot, txtNamePrefix.Text());
  AppConfig.ChangeSetting(cfg::kExtractSuffixTextSlot, txtNameSuffix.Text());
}
