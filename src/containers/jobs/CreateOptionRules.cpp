/*
 * Works out the option states in one pass, each step resting on the one before.
 */
#include "containers/jobs/CreateOptionRules.h"

#include "imaging/PageFilterArguments.h"

namespace containers {

CreateOptionStates CreateOptionRules(const CreateOptionInputs& in) {
  CreateOptionStates out;
  const bool normalising = in.normalise != "0";
  out.improveEnabled =
      normalising || modVisualFunctions::MarginCropWanted(in.marginCrop, in.openMode, in.containerPath) || in.asciiView;
  if (out.improveEnabled) {
    out.improveTicked = in.improveTicked;
    out.markEnabled = normalising && out.improveTicked;
    out.markTicked = in.markTicked;
  }
  // Goes by the resulting tick, not the input's: a tick on a box that is not offered counts for
  // nothing.
  out.qualityShown = in.formatIndex != 0 || out.improveTicked;
  return out;
}

}  // namespace containers
