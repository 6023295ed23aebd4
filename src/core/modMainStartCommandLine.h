#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's command line: `pelmorad [--] [PATH...]`, the switches -h, --help and --version,
// and the worker's own form `-ext ARCHIVE -fol FOLDER -pag PAGE`. Read before anything else of
// the start runs; plain text in, plain values out.
namespace modMainStart {

// What the command line asks the process to be.
enum class StartRole {
  Viewer,   // open the paths (none: start empty), or hand them to the running copy
  Help,     // print the usage text, exit 0
  Version,  // print the version text, exit 0
  Worker,   // the background worker of a viewer
  Refused,  // an unknown option: say so on standard error, exit 2
};

// The worker's job, as a viewer starts it.
struct WorkerJob {
  std::string archive;
  std::string folder;  // the work folder, with its "/"
  int16_t page = 1;
};

struct StartRequest {
  StartRole role = StartRole::Viewer;
  // Absolute paths, in the order given; empty arguments are left out.
  std::vector<std::string> paths;
  WorkerJob worker;
  // The refused argument.
  std::string option;
};

// The arguments after the program's name, read against the working folder (relative paths are
// made absolute with it, so a copy that receives them elsewhere finds them).
StartRequest ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder);

// The worker's arguments after the program's path: "-ext" ARCHIVE "-fol" FOLDER "-pag" PAGE, the
// page in decimal and at least 1. ParseCommandLine reads exactly this form back as the worker's.
std::vector<std::string> WorkerArguments(const WorkerJob& job);

// The text --help prints, ending with a line end.
std::string UsageText();
// What standard error says of a refused option, two lines.
std::string RefusedOptionText(const std::string& option);

}  // namespace modMainStart
