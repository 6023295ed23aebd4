#include "core/modMainStartCommandLine.h"

#include <array>
#include <string_view>

#include "core/ProgramBuild.h"

namespace modMainStart {
namespace {

// The worker's form: exactly these switches, each followed by its value.
constexpr std::array<std::string_view, 3> kWorkerSwitches = {"-ext", "-fol", "-pag"};

bool IsWorkerForm(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 * kWorkerSwitches.size()) return false;
  for (size_t i = 0; i < kWorkerSwitches.size(); ++i) {
    if (arguments[2 * i] != kWorkerSwitches[i]) return false;
  }
  return true;
}

std::string Absolute(const std::string& path, const std::string& workingFolder) {
  if (path.front() == '/' || workingFolder.empty()) return path;
  return workingFolder.back() == '/' ? workingFolder + path : workingFolder + "/" + path;
}

}  // namespace

StartRequest ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  StartRequest request;
  if (IsWorkerForm(arguments)) {
    request.role = StartRole::Worker;
    request.worker = {arguments[1], arguments[3], arguments[5]};
    return request;
  }
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && !argument.empty() && argument.front() == '-') {
      if (argument == "--") {
        optionsEnded = true;
        continue;
      }
      // The first option decides; nothing else of the line is looked at.
      request.paths.clear();
      request.role = argument == "-h" || argument == "--help" ? StartRole::Help
                     : argument == "--version"                ? StartRole::Version
                                                              : StartRole::Refused;
      if (request.role == StartRole::Refused) request.option = argument;
      return request;
    }
    if (!argument.empty()) request.paths.push_back(Absolute(argument, workingFolder));
  }
  return request;
}

std::string UsageText() {
  return "Usage: pelmorad [--] [PATH...]\n"
         "Shows pictures, comic archives (cbz, zip, cbr, rar, cb7, 7z, cba, ace, cbt, tar), PDF files and\n"
         "videos. Each PATH (a file or a folder) is opened in order; while the program is running already,\n"
         "the paths are handed to it.\n"
         "\n"
         "  -h, --help   show this text and exit\n"
         "  --version    show the program's version and exit\n"
         "  --           take every following argument as a path, even one beginning with \"-\"\n";
}

std::string RefusedOptionText(const std::string& option) {
  return "pelmorad: unknown option '" + option + "'\nTry 'pelmorad --help'.\n";
}

}  // namespace modMainStart
