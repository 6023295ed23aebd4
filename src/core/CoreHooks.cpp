#include "core/CoreHooks.h"

namespace core {
namespace {

CoreHooks* installed = nullptr;

}  // namespace

CoreHooks& CurrentCoreHooks() {
  static CoreHooks doNothing;
  return installed != nullptr ? *installed : doNothing;
}

void SetCoreHooks(CoreHooks* hooks) {
  installed = hooks;
}

}  // namespace core
