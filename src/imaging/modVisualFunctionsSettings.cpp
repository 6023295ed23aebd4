// What the loader is told of the settings and of the open document: read here, once per request.
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"

namespace modVisualFunctions {

PageLoadOptions ForOpenDocument(PageLoadOptions options) {
  const ConfigStore& config = modMainStart::AppConfig;
  options.exifTurn = cfg::Flag(config, cfg::kExifTurnSlot);
  const std::string& colour = config.Slot(cfg::kAsciiColourSlot);
  options.asciiColours = cfg::IsChoice(colour, 1) ? 1 : cfg::IsChoice(colour, 2) ? 2 : 0;
  options.asciiFontSize = modMainStart::WholeNumberOf(config.Slot(cfg::kAsciiFontSizeSlot)).value_or(0);
  options.document.openMode = modMainStart::OpenMode;
  options.document.archiveKind = modMainStart::ArchiveKind;
  options.document.workFolder = [] {
    return modMainStart::TempFolderReady() ? modMainStart::TempFolder : std::string();
  };
  return options;
}

}  // namespace modVisualFunctions
