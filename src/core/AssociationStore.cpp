/*
 * Turns a registered ProgID into a version number, and gives AssociationStore its default
 * behaviour by forwarding both operations unchanged to modFileAssoc, so a derived store can
 * replace either one.
 */
#include "core/AssociationStore.h"

#include <limits>

#include "core/modFileAssoc.h"

namespace core {

int32_t AssociationVersionOf(const std::string& progId, bool claimForeign) {
  const int32_t foreign = claimForeign ? 0 : kUnclaimedAssociation;
  std::string lower = progId;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const size_t word = lower.find("pelmorad");
  if (word == std::string::npos) return foreign;
  int64_t version = 0;
  for (size_t i = word; i < lower.size(); ++i) {
    if (lower[i] < '0' || lower[i] > '9') continue;
    version = version * 10 + (lower[i] - '0');
    // Checked after each digit, so the 64-bit value never exceeds ten times the 32-bit maximum
    // plus 9 and cannot overflow, however many digits follow. 2147483647 is still accepted;
    // 2147483648 gives the foreign answer.
    if (version > std::numeric_limits<int32_t>::max()) return foreign;
  }
  return static_cast<int32_t>(version);
}

int32_t AssociationStore::GetAssociationVersion(const std::string& extension, bool claimForeign) {
  return modFileAssoc::GetAssociationVersion(extension, claimForeign);
}

void AssociationStore::RegisterFileExtension(const std::string& extension, const std::string& programFolder,
                                             const std::string& programName, const std::string& progId,
                                             const std::string& description, const IconDrawer& icon) {
  modFileAssoc::RegisterFileExtension(extension, programFolder, programName, progId, description, icon);
}

}  // namespace core
