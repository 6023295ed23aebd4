#include "core/modConfigWriter.h"

#include "core/ConfigStore.h"
#include "core/modPUC.h"

namespace modConfigWriter {
namespace {

constexpr int kStartCounterSlot = 10;

}  // namespace

void WriterTick(ConfigStore& store, int32_t& timerInterval, const AssociationRenewal& renewAssociations) {
  const bool firstTick = timerInterval <= kFirstTickIntervalMs;
  timerInterval = kWriterIntervalMs;
  if (firstTick) return;
  if (store.ConfigChanged) store.MergeChanges();
  if (!store.ReassociatePending) return;
  store.ReassociatePending = false;
  if (renewAssociations) renewAssociations(modPUC::DecodeString(store.Slot(kStartCounterSlot), false) == "1");
}

}  // namespace modConfigWriter
