#include "core/modConfigWriter.h"

#include "core/ConfigStore.h"
#include "core/modPUC.h"

namespace modConfigWriter {

void WriterTick(ConfigStore& store, int32_t& timerInterval, const AssociationRenewal& renewAssociations) {
  const bool firstTick = timerInterval <= kFirstTickIntervalMs;
  timerInterval = kWriterIntervalMs;
  if (firstTick) return;
  if (store.ConfigChanged) store.MergeChanges();
  if (!store.ReassociatePending) return;
  store.ReassociatePending = false;
  if (renewAssociations) renewAssociations(modPUC::DecodeString(store.Config[10], false) == "1");
}

}  // namespace modConfigWriter
