/*
 * Turns the build's compile-time switches into a variant and a variant into the about window's
 * version line.
 */
#include "core/ProgramBuild.h"

namespace modMainStart {

BuildVariant ThisBuildVariant() {
  // forWine is not named here and so keeps its default, false.
  return {
      .beta = PELMORAD_BETA_BUILD != 0, .debug = PELMORAD_DEBUG_BUILD != 0, .portable = PELMORAD_PORTABLE_BUILD != 0};
}

std::string AboutVersionText(BuildVariant variant) {
  std::string text = "Pelmorad v2.82 r00";
  if (variant.beta) text += " BETA ";
  if (variant.debug) text += " DEBUG";
  if (variant.forWine) text += " FOR WINE ";
  if (variant.portable) text += " PORTABLE";
  return text;
}

}  // namespace modMainStart
