#include "core/modConfigWriter.h"

#include "core/AssociationStore.h"
#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/modPUC.h"
#include "platform/EndRequest.h"

namespace modConfigWriter {
namespace {

struct RenewedExtension {
  const char* name;
  bool claimForeign;
};
constexpr RenewedExtension kRenewedExtensions[] = {
    {"cbr", true},   {"cbz", true},   {"cba", true},   {"cb7", true},  {"cbt", true},
    {"jpg", false},  {"jpeg", false}, {"jpe", false},  {"bmp", false}, {"png", false},
    {"webp", false}, {"heic", false}, {"heif", false}, {"tif", false}, {"jfif", false},
};

}  // namespace

void WriterTick(ConfigStore& store, int32_t& timerInterval, const AssociationRenewal& renewAssociations,
                const ConfigStore::MergeStep& step) {
  const bool firstTick = timerInterval <= kFirstTickIntervalMs;
  timerInterval = kWriterIntervalMs;
  if (firstTick) return;
  if (store.ConfigChanged) store.MergeChanges(step);
  // Once the program's end is asked for, the desktop's entries, icons and tools wait for a later
  // start: the end would wait for them.
  if (!store.ReassociatePending || platform::EndRequested()) return;
  store.ReassociatePending = false;
  if (renewAssociations) renewAssociations(modPUC::DecodeString(store.Slot(cfg::kStartCounterSlot), false) == "1");
}

void RegisterProgramExtension(core::AssociationStore& store, const std::string& extension,
                              const std::string& programFolder, const std::string& programName,
                              const core::IconDrawer& icon) {
  store.RegisterFileExtension(extension, programFolder, programName, kProgId, kAssociationDescription, icon);
}

void RenewAssociations(core::AssociationStore& store, bool firstStart, const std::string& programFolder,
                       const std::string& programName, const core::IconDrawer& icon) {
  for (const RenewedExtension& extension : kRenewedExtensions) {
    try {
      const int32_t version = store.GetAssociationVersion(extension.name, extension.claimForeign);
      // The first start writes this build's own entries again; later starts leave them alone.
      const bool keep = firstStart ? version > kProgramBuild : version >= kProgramBuild;
      if (!keep) RegisterProgramExtension(store, extension.name, programFolder, programName, icon);
    } catch (...) {
      // That extension stays as it was.
    }
  }
}

}  // namespace modConfigWriter
