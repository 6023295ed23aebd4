/*
 * Lists and unpacks archives by running the programs lsar and unar under limits, and turns what
 * they print or leave on disk into entries, files and result codes. Requests start in ToolRequest;
 * runs that may need a password go through RunTool, which answers the question on a terminal,
 * while the JSON listing is captured without one. Extraction goes into a new staging folder, from
 * which the single file found is moved to the target before the folder is removed. Runs that fail
 * to list, or pass a limit, are put into a code and words by NotRead.
 */
#include "platform/archivers/RarTools.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/TextEncoding.h"
#include "platform/archivers/RarArchive.h"

namespace platform::rar {
namespace {

namespace fs = std::filesystem;

// Used twice: RunTool waits for this text to give its answer, and ParseLsarLines looks for it to
// find where the names begin. Both depend on it matching the tool's wording exactly.
constexpr const char* kPasswordQuestion = "Password (will not be shown): ";

std::string MissingTool(const std::string& program) {
  return "The program " + program + " could not be started: install the Debian package unar.";
}

WaitOptions ToolWait() {
  WaitOptions wait;
  wait.pump = CurrentRunSettings().pump;
  return wait;
}

// lsar reading `path`, or unar unpacking from it into `outputFolder`, under the tool's limits and the
// work of a reader of archives.
ProcessRequest ToolRequest(const std::string& program, std::vector<std::string> arguments, const std::string& path,
                           const std::string& outputFolder = "") {
  ProcessRequest request;
  request.program = program;
  request.arguments = std::move(arguments);
  // The output folder also chooses the limits: without one the run is bounded as lsar, with one as
  // unar.
  request.limits = ArchiveReaderLimits(outputFolder.empty() ? BoundedProgram::Lsar : BoundedProgram::Unar,
                                       CurrentRunSettings().work, path);
  request.outputFolder = outputFolder;
  return request;
}

ProcessResult RunTool(ProcessRequest request, const std::string& password) {
  // Changes its own copy of the request; the caller's still holds the limits that NotRead puts
  // into words afterwards.
  request.output = OutputMode::Terminal;
  request.terminalPrompt = kPasswordQuestion;
  request.terminalAnswer = password.empty() ? kPlaceholderPassword : password;
  return RunProcess(request, ToolWait());
}

ProcessRequest JsonRequest(const std::string& path) {
  ProcessRequest request = ToolRequest(CurrentRunSettings().lsar, {"-j", path}, path);
  request.output = OutputMode::Capture;
  return request;
}

// What a run of a tool on `path` that did not succeed comes to: kFailure with the limit that
// stopped it while it read `what` in words, else kBadData (a wrong password or damage).
int NotRead(const ProcessResult& run, const ProcessRequest& request, const std::string& path, const std::string& what,
            std::string& failure) {
  if (run.status == ProcessStatus::Cancelled) return kStopped;  // the end, or its work given up
  const std::string limitMet = LimitMetText(run.status, request.limits);
  // No limit was met, so the tool itself gave up; `failure` is left as it was, being set only
  // along with kFailure.
  if (limitMet.empty()) return kBadData;
  failure = StoppedText(path, what, limitMet);
  return kFailure;
}

// The JSON string that starts at `at` (just after its opening quote).
std::string JsonString(const std::string& json, size_t at) {
  std::string out;
  while (at < json.size() && json[at] != '"') {
    char c = json[at++];
    if (c != '\\' || at >= json.size()) {
      out += c;
      continue;
    }
    c = json[at++];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'u': {
        if (at + 4 > json.size()) return out;
        char32_t unit = static_cast<char32_t>(std::strtoul(json.substr(at, 4).c_str(), nullptr, 16));
        at += 4;
        // A surrogate pair.
        if (unit >= 0xD800 && unit < 0xDC00 && at + 6 <= json.size() && json[at] == '\\' && json[at + 1] == 'u') {
          const auto low = static_cast<char32_t>(std::strtoul(json.substr(at + 2, 4).c_str(), nullptr, 16));
          if (low >= 0xDC00 && low < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            at += 6;
          }
        }
        AppendUtf8(out, unit);
        break;
      }
      // Covers the escaped quote, backslash and slash, which stand for themselves.
      default:
        out += c;
    }
  }
  return out;
}

// The values of one key in order: strings unescaped, numbers as written.
std::vector<std::string> JsonValues(const std::string& json, const std::string& key) {
  std::vector<std::string> values;
  // A file name that spells out the key cannot match: inside a JSON string its quotes are escaped,
  // and the backslash before the closing quote breaks the pattern.
  const std::string quoted = "\"" + key + "\":";
  for (size_t at = json.find(quoted); at != std::string::npos; at = json.find(quoted, at + 1)) {
    size_t value = json.find_first_not_of(" \t\r\n", at + quoted.size());
    if (value == std::string::npos) break;
    if (json[value] == '"') {
      values.push_back(JsonString(json, value + 1));
    } else {
      const size_t end = json.find_first_not_of("0123456789", value);
      values.push_back(json.substr(value, end - value));
    }
  }
  return values;
}

// The text of each object of the array "lsarContents" (the entries), in order.
std::vector<std::string> JsonEntryObjects(const std::string& json) {
  std::vector<std::string> objects;
  const size_t contents = json.find("\"lsarContents\"");
  if (contents == std::string::npos) return objects;
  int depth = 0;
  size_t start = 0;
  bool quoted = false;
  // Depth 1 is the array itself and depth 2 one of its objects, so in [{"a":[1]},{"b":2}] the
  // inner array reaches depth 3 and cuts nothing, and two objects come out. Brackets inside
  // strings are not counted, and a backslash there skips the next character, so an escaped quote
  // does not end the string. The bracket closing the array ends the walk.
  for (size_t at = json.find('[', contents); at < json.size(); ++at) {
    const char c = json[at];
    if (quoted) {
      if (c == '\\') ++at;
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      if (++depth == 2) start = at;
    } else if (c == ']' || c == '}') {
      if (depth == 2 && c == '}') objects.push_back(json.substr(start, at + 1 - start));
      if (--depth == 0) break;
    }
  }
  return objects;
}

std::string FreshStaging() {
  const std::string& parent = CurrentRunSettings().stagingParent;
  // mkdtemp replaces the six X in place, so `pattern` itself is the path of the folder made.
  std::string pattern = (parent.empty() ? WorkFolderRoot() : parent + "/") + "unar-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The one regular file unar left in the staging folder, in the folders of its name there; "" when
// there is not exactly one, or anything but folders beside it.
std::string OnlyFile(const std::string& staging) {
  std::string found;
  std::error_code error;
  for (const auto& item : fs::recursive_directory_iterator(staging, error)) {
    // Asked first, because the two tests after it follow links: a link to a folder or file would
    // otherwise pass as the real thing.
    if (item.is_symlink(error)) return "";
    if (item.is_directory(error)) continue;
    if (!item.is_regular_file(error) || !found.empty()) return "";
    found = item.path().string();
  }
  return found;
}

bool MoveOnto(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  // Another file system: a copy under a new name of its own beside the target, renamed into place.
  return !error || CopyFileIntoPlace(from, to);
}

}  // namespace

std::vector<ToolEntry> ParseLsarJson(const std::string& json) {
  std::vector<ToolEntry> entries;
  for (const std::string& object : JsonEntryObjects(json)) {
    const std::vector<std::string> names = JsonValues(object, "XADFileName");
    const std::vector<std::string> indexes = JsonValues(object, "XADIndex");
    const std::vector<std::string> folder = JsonValues(object, "XADIsDirectory");
    // The keys are looked for at any depth of the object, so a missing or repeated one leaves open
    // which name goes with which index. The whole list is then given up as empty rather than
    // returned with a gap.
    if (names.size() != 1 || indexes.size() != 1) return {};
    entries.push_back({names[0], indexes[0], !folder.empty() && folder[0] != "0"});
  }
  return entries;
}

std::vector<std::string> ParseLsarLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // "ARCHIVE: format", or "ARCHIVE: ...", the question and the format; then one name a line.
  size_t first = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(kPasswordQuestion, 0) == 0) {
      first = i + 2;
      break;
    }
  }
  std::vector<std::string> names;
  for (size_t i = first; i < lines.size(); ++i) {
    if (!lines[i].empty()) names.push_back(lines[i]);
  }
  return names;
}

int ListWithTools(const std::string& path, const std::string& password, std::vector<ToolEntry>& entries,
                  std::string& failure) {
  entries.clear();
  const ProcessRequest request = ToolRequest(CurrentRunSettings().lsar, {path}, path);
  const ProcessResult run = RunTool(request, password);
  if (run.status == ProcessStatus::StartFailed) {
    failure = MissingTool("lsar");
    return kFailure;
  }
  if (!run.Succeeded()) return NotRead(run, request, path, "the list of pages", failure);
  const std::vector<std::string> names = ParseLsarLines(run.output);
  // The index is the name's place among the non-empty lines, counted from 0 and kept as text.
  for (size_t i = 0; i < names.size(); ++i) entries.push_back({DecodeText(names[i]), std::to_string(i)});
  return kOk;
}

int IndexWithTools(const std::string& path, std::vector<ToolEntry>& entries, std::string& failure) {
  const ProcessRequest request = JsonRequest(path);
  const ProcessResult run = RunProcess(request, ToolWait());
  if (run.status == ProcessStatus::StartFailed) {
    failure = MissingTool("lsar");
    return kFailure;
  }
  if (!run.Succeeded()) return NotRead(run, request, path, "the list of pages", failure);
  // Output without usable entries still gives kOk with an empty list, so callers must look at
  // `entries` too. When the run fails, `entries` keeps what it held, whereas ListWithTools clears
  // it first.
  entries = ParseLsarJson(run.output);
  return kOk;
}

int ExtractWithUnar(const std::string& path, const std::string& index, const std::string& password,
                    const std::string& target, std::string& failure, uint64_t maxBytes) {
  const std::string staging = FreshStaging();
  if (staging.empty()) return kCreateError;
  ProcessRequest request =
      ToolRequest(CurrentRunSettings().unar, {"-f", "-D", "-i", "-o", staging, path, index}, path, staging);
  // The caller's cap can only tighten the limits, and a cap of 0 still leaves a budget of 1 byte.
  // With a budget of 500, a file limit of 300 and maxBytes 200, both end at 200. The file limit
  // comes second because it is cut to the budget just computed.
  request.limits.writeBudgetBytes = std::min(request.limits.writeBudgetBytes, std::max<uint64_t>(maxBytes, 1));
  request.limits.fileBytes = std::min(request.limits.fileBytes, request.limits.writeBudgetBytes);
  const ProcessResult run = RunTool(request, password);
  // Stands when the tool ran but failed in none of the ways told apart below; ending without
  // success is then put down to the password.
  int code = kWrongPassword;
  if (run.status == ProcessStatus::StartFailed) {
    failure = MissingTool("unar");
    code = kFailure;
  } else if (run.PastLimits()) {
    code = NotRead(run, request, path, "page " + fs::path(target).filename().string(), failure);
  } else if (run.Succeeded()) {
    // Success of the tool is not enough: no file, several files or a link in the staging folder
    // gives kCreateError, and the target is not touched.
    const std::string file = OnlyFile(staging);
    code = !file.empty() && MoveOnto(file, target) ? kOk : kCreateError;
  }
  std::error_code error;
  // Comes after the move, since the unpacked file lives in this folder until then. Each outcome
  // once the folder exists passes here, so a new early return above would leave it behind.
  fs::remove_all(staging, error);
  return code;
}

}  // namespace platform::rar
