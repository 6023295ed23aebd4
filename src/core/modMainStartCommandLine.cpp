/*
 * Turns the argument list into one StartRequest and builds the list that starts a worker.
 * ParseCommandLine tries the exact worker form first; a line that misses it in any point is read
 * as options and paths. WorkerArguments writes from the same switch table that WorkerForm checks,
 * so the two stay in step. The usage and refusal texts are returned, not printed.
 */
#include "core/modMainStartCommandLine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/ProgramBuild.h"

namespace modMainStart {
namespace {

// The worker's form: exactly these switches, each followed by its value.
constexpr std::array<std::string_view, 3> kWorkerSwitches = {"-ext", "-fol", "-pag"};

// A page as the worker's form writes it: decimal digits only, within 16 bits.
std::optional<int16_t> WorkerPage(const std::string& text) {
  // Five digits reach 99999 at most, so std::stoi cannot overflow; the later test cuts at 32767.
  // "00007" gives 7, "32768" none.
  constexpr size_t kMaxDigits = 5;
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int value = std::stoi(text);
  if (value > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::optional<WorkerJob> WorkerForm(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 * kWorkerSwitches.size()) return std::nullopt;
  for (size_t i = 0; i < kWorkerSwitches.size(); ++i) {
    if (arguments[2 * i] != kWorkerSwitches[i]) return std::nullopt;
  }
  // Switches sit at the even positions in table order, values at 1, 3 and 5. Archive and folder
  // are taken as written, even relative or empty.
  const std::optional<int16_t> page = WorkerPage(arguments[5]);
  if (!page) return std::nullopt;
  return WorkerJob{arguments[1], arguments[3], *page};
}

std::string Absolute(const std::string& path, const std::string& workingFolder) {
  // front() needs a non-empty path; the caller skips empty arguments. "a.cbz" in "/home/u" becomes
  // "/home/u/a.cbz"; ".." is not resolved.
  if (path.front() == '/' || workingFolder.empty()) return path;
  return workingFolder.back() == '/' ? workingFolder + path : workingFolder + "/" + path;
}

}  // namespace

StartRequest ParseCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  StartRequest request;
  // Must come before the option loop, which would refuse "-ext" as unknown.
  if (std::optional<WorkerJob> job = WorkerForm(arguments)) {
    request.role = StartRole::Worker;
    request.worker = std::move(*job);
    return request;
  }
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // A lone "-" counts as an option and is refused; after "--" it is a path.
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

std::vector<std::string> WorkerArguments(const WorkerJob& job) {
  // A page of -3 would be written with its sign, which WorkerPage rejects, and the whole line
  // would end as Refused.
  const int16_t page = std::max<int16_t>(job.page, 1);
  return {std::string(kWorkerSwitches[0]), job.archive,         std::string(kWorkerSwitches[1]), job.folder,
          std::string(kWorkerSwitches[2]), std::to_string(page)};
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
