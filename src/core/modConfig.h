#pragma once

#include <string>

class ConfigStore;

// The opening of the configuration file at start, in the steps process start runs at its
// places: steps 1 to 7 before the language is chosen (OpenConfigAtStart), the version
// migration during the settings validation (modConfigMigration), and the whole write after the
// outside programs were looked up (WriteWholeConfig). No step shows a message; a step that
// fails leaves the next one to run.
namespace modConfig {

// The default file an installer may leave in the program folder; the program never writes it.
inline constexpr const char* kDefaultConfigFileName = "pelmorad_tmp.cfg";
// The layout mark of cfg::kLayoutSlot in a file of the current layout.
inline constexpr const char* kCurrentLayout = "201";

// Where the file may live: the program folder, and the program's folder in the user's
// settings folder ("" when none was found). Neither ends with "/".
struct ConfigFolders {
  std::string program;
  std::string appData;
};
ConfigFolders CurrentConfigFolders();

// 1. A default file in the program folder becomes the configuration file there, unless one
//    exists already; an application-data file is copied in first when there is one.
void RecoverDefaultFile(const ConfigFolders& folders);
// 2-4. Binds ConfigFile, reads slots 0..360 and counts this start. The program folder keeps the
//    file when no application-data folder exists, or when its file has the current layout and
//    takes writes; otherwise the file moves to (or is taken from) the application-data folder,
//    and when that takes no writes the program-folder file is used after all, uncounted.
void ChooseConfigFile(ConfigStore& store, const ConfigFolders& folders);
// 5. A file of another layout: cfg::kStartCounterSlot := the scrambled "1"; slots 63, 66, 83, 85, 24 := "0".
void ResetLayoutIfOther(ConfigStore& store);
// 6. cfg::kFirstUseSlot := today's date ("yyyy-MM-dd") for another layout or when it is empty.
void SetFirstUseDate(ConfigStore& store);
// 7. cfg::kFixedMarkerSlot := the fixed scrambled marker.
void SetConfigMarker(ConfigStore& store);
// Steps 1 to 7 in order; after step 4, the temporary files that writers of the chosen file
// killed in earlier runs left beside it are removed.
void OpenConfigAtStart(ConfigStore& store, const ConfigFolders& folders);

// Increases the start counter of cfg::kStartCounterSlot, writes the whole store, reads it back (also after a
// failed write, so the store holds what the file holds) and sets ConfigWritable when the counter
// came back changed.
void TestWritability(ConfigStore& store);

// 9. The validated store replaces the file (a failure is ignored); afterwards nothing counts as
//    changed and the writer's next tick after its first renews the file associations.
void WriteWholeConfig(ConfigStore& store);

}  // namespace modConfig
