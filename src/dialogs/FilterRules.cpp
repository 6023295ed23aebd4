/*
 * Works out what the colour dialog shows and whether Apply acts, from the arguments alone, without
 * reading or changing a setting.
 */
#include "dialogs/FilterRules.h"

#include "imaging/PageFilterArguments.h"

namespace dialogs {

namespace {
constexpr int kNeutral = 5;
}  // namespace

std::string FilterValueLabel(int value) {
  const int offset = value - kNeutral;
  if (offset == 0) return " 0";
  // Negative numbers bring their own sign: 3 gives "-2", 7 gives "+2".
  return (offset > 0 ? "+" : "") + std::to_string(offset);
}

BoxState OnlyComicsBoxFor(modMainStart::OpenModes openMode, const std::string& containerPath, bool onlyComics) {
  if (openMode != modMainStart::OpenModes::Nothing && !modVisualFunctions::IsComicArchive(openMode, containerPath))
    return {false, false};
  return {onlyComics, true};
}

bool FilterChoicesToApply(bool activation, bool current, const FilterChoices& chosen, const FilterChoices& inForce) {
  if (activation != current) return true;
  // Reached only when the switch itself is unchanged.
  return activation && chosen != inForce;
}

}  // namespace dialogs
