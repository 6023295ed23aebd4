/*
 * Counts the stored records, shows the counts in the captions, and on OK passes the replacement
 * contents to the base form. Uploadlanguage prints the two member counts, so until Form_Load has
 * run they read 0.
 */
#include "dialogs/frmResetConfig.h"

#include "dialogs/SettingsTransfer.h"
#include "language/CLanguage.h"
#include "manager/StoreFiles.h"

namespace {

int CountStore(const std::string& path, char separator) {
  CReadWriteFile file;
  std::vector<std::string> lines;
  // The lines are counted by separator: a space for positions, an asterisk for ratings.
  manager::ReadStore(file, path, lines, true);
  return dialogs::CountRecords(lines, separator);
}

std::string CountedCaption(const char* key, int count) {
  return AppLanguage.GetString(key) + " (" + std::to_string(count) + " " +
         AppLanguage.GetString("FRMMAIN_RESET_DELETERECORDS") + ")";
}

}  // namespace

frmResetConfig::frmResetConfig() : SettingsPartsForm("frmResetConfig") {
  Load = [this] { Form_Load(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
}

void frmResetConfig::Uploadlanguage() {
  Check1[kConfig].SetCaption(AppLanguage.GetString("FRMMAIN_RESET_PROMPT1"));
  Check1[kPositions].SetCaption(CountedCaption("FRMMAIN_RESET_PROMPT2", m_iPositionCount));
  Check1[kRatings].SetCaption(CountedCaption("FRMMAIN_RESET_PROMPT3", m_iRatingCount));
  SetTexts("FRMMAIN_RESET", "FRMMAIN_RESET_PROMPT4");
}

void frmResetConfig::Form_Load() {
  m_iPositionCount = CountStore(PartPath(kPositions), ' ');
  m_iRatingCount = CountStore(PartPath(kRatings), '*');
  // A count of 0 passes false for that part.
  ShowParts(m_iPositionCount > 0, m_iRatingCount > 0);
}

void frmResetConfig::cmdAceptar_Click() {
  // Contents and error messages both run settings, positions, ratings; a change to one order needs
  // the same change in the other.
  const std::string contents[3] = {dialogs::ResetConfigContent(), std::string(dialogs::kResetPositions),
                                   std::string(dialogs::kResetRatings)};
  CommitTicked(contents,
               {"Error resetting config data", "Error resetting position data", "Error resetting rating data"});
}
