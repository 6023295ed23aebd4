/*
 * Holds one pointer to the installed hooks, not owned; while null, a do-nothing object answers.
 */
#include "core/OpenerHooks.h"

namespace core {
namespace {

OpenerHooks* installed = nullptr;

}  // namespace

OpenerHooks& CurrentOpenerHooks() {
  static OpenerHooks doNothing;
  return installed != nullptr ? *installed : doNothing;
}

void SetOpenerHooks(OpenerHooks* hooks) {
  installed = hooks;
}

}  // namespace core
