/*
 * Merges an exported settings file into the current positions and ratings in memory, and writes
 * nothing until OK. Form_Load reads the file at sourcePath, hands it to ReadExportFile with the
 * two stored lists and keeps the merged lines and their counts in members. Uploadlanguage shows
 * those counts in the captions, and cmdAceptar_Click turns the same members into the three texts
 * given to CommitTicked. So sourcePath has to be set before the load.
 */
#include "dialogs/frmImportConfig.h"

#include "core/modMainStartState.h"
#include "dialogs/SettingsTransfer.h"
#include "language/CLanguage.h"
#include "manager/StoreFiles.h"
#include "platform/Files.h"

namespace {

std::vector<std::string> StoreLines(const std::string& path) {
  CReadWriteFile file;
  std::vector<std::string> lines;
  manager::ReadStore(file, path, lines, true);
  return lines;
}

// With 3 added and 2 changed records the text ends in " (3 <new>, 2 <modified>)", the words coming
// from the current language.
std::string CountedCaption(const char* key, int added, int changed) {
  return AppLanguage.GetString(key) + " (" + std::to_string(added) + " " +
         AppLanguage.GetString("FRMMAIN_IMPORT_NEWRECORDS") + ", " + std::to_string(changed) + " " +
         AppLanguage.GetString("FRMMAIN_IMPORT_MODIFRECORDS") + ")";
}

}  // namespace

frmImportConfig::frmImportConfig() : SettingsPartsForm("frmImportConfig") {
  Load = [this] { Form_Load(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
}

void frmImportConfig::Uploadlanguage() {
  Check1[kConfig].SetCaption(AppLanguage.GetString("FRMMAIN_IMPORT_PROMPT1"));
  Check1[kPositions].SetCaption(CountedCaption("FRMMAIN_IMPORT_PROMPT2", m_iPositionsAdded, m_iPositionsChanged));
  Check1[kRatings].SetCaption(CountedCaption("FRMMAIN_IMPORT_PROMPT3", m_iRatingsAdded, m_iRatingsChanged));
  SetTexts("FRMMAIN_IMPORT", "FRMMAIN_IMPORT_PROMPT4");
}

void frmImportConfig::Form_Load() {
  std::string bytes;
  // A file over the limit is refused by the reader as well.
  const bool read = platform::ReadWholeFile(sourcePath, bytes, dialogs::kLargestExportFile) == platform::ReadStatus::Ok;
  auto merge = read ? dialogs::ReadExportFile(bytes, StoreLines(PartPath(kPositions)), StoreLines(PartPath(kRatings)))
                    : std::nullopt;
  // An unreadable file and a refused one both arrive here as an empty merge. The members are
  // emptied so that nothing of an earlier load can be counted or written.
  if (!merge) {
    m_sConfigSection.clear();
    m_asPositionLines.clear();
    m_asRatingLines.clear();
    m_iPositionsChanged = m_iPositionsAdded = m_iRatingsChanged = m_iRatingsAdded = 0;
    SetTexts("FRMMAIN_IMPORT", "FRMMAIN_IMPORT_PROMPT4");
    ShowError("error importing data, bad source file");
    tk::Unload(*this);
    return;
  }
  m_sConfigSection = std::move(merge->configSection);
  m_asPositionLines = std::move(merge->positionLines);
  m_asRatingLines = std::move(merge->ratingLines);
  m_iPositionsChanged = merge->positionsChanged;
  m_iPositionsAdded = merge->positionsAdded;
  m_iRatingsChanged = merge->ratingsChanged;
  m_iRatingsAdded = merge->ratingsAdded;
  // A part whose merge neither adds nor changes a record is passed as false.
  ShowParts(m_iPositionsChanged > 0 || m_iPositionsAdded > 0, m_iRatingsChanged > 0 || m_iRatingsAdded > 0);
}

void frmImportConfig::cmdAceptar_Click() {
  if (Ticked(kConfig) && m_sConfigSection.empty()) {
    // Nothing to put in place of the settings: the writer is stopped as for a write, and nothing is written.
    StopSettingsWriter();
    ShowError("Error importing config data");
    tk::Unload(*this);
    return;
  }
  std::string config;
  if (Ticked(kConfig)) {
    config = dialogs::KeepProgramPaths(m_sConfigSection, modMainStart::AppConfig.Config) + "\r\n";
    // Both sides of the comparison carry the same line end, so the flag is set only when
    // KeepProgramPaths altered the section. The caller may leave written null.
    if (written != nullptr) written->keptProgramPaths = config != m_sConfigSection + "\r\n";
  }
  // Config, positions, ratings: the same order as the error messages below. An unticked config
  // part stays an empty string here.
  const std::string contents[3] = {config, dialogs::JoinLines(m_asPositionLines), dialogs::JoinLines(m_asRatingLines)};
  CommitTicked(contents,
               {"Error importing config data", "Error importing position data", "Error importing rating data"});
}
