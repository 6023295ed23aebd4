/*
 * Copies view choices into the caller's by-value load options; turnAll changes only on request,
 * and the remaining fields stay as they came.
 */
#include "viewer/ViewSettings.h"

#include "imaging/modVisualFunctions.h"

namespace viewer {

modVisualFunctions::PageLoadOptions WithViewSettings(modVisualFunctions::PageLoadOptions options,
                                                     const ViewSettings& settings, bool withTurnAll) {
  options.toAscii = settings.ascii;
  options.normalColour = settings.normalColour;
  if (withTurnAll) options.turnAll = settings.turnAll;
  return options;
}

}  // namespace viewer
