#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/HookSlot.h"
#include "platform/surface/Surface.h"

// Where the file associations live: which program opens an extension's files, and making this
// program their opener. The default is the desktop's own store (modFileAssoc); tests put a
// store in memory in its place, so they never change the desktop's associations.
namespace core {

// The version of an association that is another program's (or none) and not to be claimed.
inline constexpr int32_t kUnclaimedAssociation = 99999;

// Draws the program's icon, size x size pixels, for the desktop's icon theme. The drawing is the
// look's, above this folder, so the caller hands it in; an empty drawer installs no icon.
using IconDrawer = std::function<tk::PictureRef(int size)>;

class AssociationStore {
 public:
  virtual ~AssociationStore() = default;

  // GetAssociationVersion: the build number of this program's association of `extension`
  // (without its dot), as AssociationVersionOf reads it from the registered ProgID.
  virtual int32_t GetAssociationVersion(const std::string& extension, bool claimForeign);
  // RegisterFileExtension: makes the program (programFolder, programName without extension) the
  // opener of `extension` under `progId`, with `description` and the icon `icon` draws (none for
  // an empty drawer). A registration that fails leaves the extension as it was and reports nothing.
  virtual void RegisterFileExtension(const std::string& extension, const std::string& programFolder,
                                     const std::string& programName, const std::string& progId,
                                     const std::string& description, const IconDrawer& icon);
};

// The version a registered ProgID stands for ("" when none is registered): every digit after
// the first "pelmorad" (in any case) read together as one number, "Pelmorad_2_820" giving 2820,
// and 0 when no digit follows. A ProgID of another program, none, or digits beyond 32 bits give
// 0 when claimForeign is set and kUnclaimedAssociation otherwise.
int32_t AssociationVersionOf(const std::string& progId, bool claimForeign);

// The store in force.
inline AssociationStore& CurrentAssociationStore() {
  return HookSlot<AssociationStore>::Current();
}
using ScopedAssociationStore = HookSlot<AssociationStore>::Scoped;

}  // namespace core
