#pragma once

#include <cstdint>
#include <string>

#include "core/OpenModes.h"

// Which improvement options the creation options dialog offers, as one plain function of the
// viewer's settings, the open document and the dialog's own boxes.
namespace containers {

struct CreateOptionInputs {
  std::string normalise;   // colour normalisation of the viewer (entry 86)
  std::string marginCrop;  // margin reduction of the viewer (entry 290)
  modMainStart::OpenModes openMode = modMainStart::OpenModes::Nothing;
  std::string containerPath;  // the open document's container (the page list's tag)
  bool asciiView = false;
  bool improveTicked = false;  // the two boxes as the settings or the user left them
  bool markTicked = false;
  int formatIndex = 0;  // 0 "Original"
};

struct CreateOptionStates {
  bool improveEnabled = false, improveTicked = false;
  bool markEnabled = false, markTicked = false;
  // The quality row: shown (its label enabled) only when pages are written again.
  bool qualityShown = false;
};

// The improvement box is offered when there is an improvement to apply (normalisation, margin
// reduction for this document, the ASCII-art view); without one both boxes are off and unticked.
// The mark box needs normalisation and a ticked improvement box. A page copied unchanged needs no
// quality.
CreateOptionStates CreateOptionRules(const CreateOptionInputs& in);

}  // namespace containers
