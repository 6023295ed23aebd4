/*
 * Starts the program binary for the tests, either to its end with its outputs collected or left
 * running, and reads back what a run leaves on disk. Work folders are looked up under TMPDIR, the
 * configuration file under two folders named by environment variables, and the receiver's window
 * in the instance folder. The lookups keep no state: they go by the environment and files at the
 * moment of the call, so a test can poll them until a started program has got far enough. The
 * variables must be set first, since their values are used without a null check.
 */
#include "app/ProgramRuns.h"

#include <cstdlib>
#include <filesystem>

#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace pmtest {
namespace {

// The characters that follow a work folder's prefix and process id.
constexpr size_t kRandomPart = 6;

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  const std::string folder = FreshFolder("outputs");
  ProgramRun run;
  // The shell only sends the two outputs to their files; the program gets its arguments as given.
  std::vector<std::string> shell = {"-c",
                                    "out=$1; err=$2; shift 2; exec \"$@\" >\"$out\" 2>\"$err\"",
                                    "sh",
                                    folder + "/out",
                                    folder + "/err",
                                    PELMORAD_BINARY};
  // These land after the binary, so once `shift 2` has dropped the two output paths, "$@" is the
  // binary followed by its arguments. The exec puts the program in the shell's place, so the
  // status and exit code are the program's own.
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  platform::WaitOptions options;
  options.timeoutMs = 30000;
  run.result = platform::RunProcess({"/bin/sh", shell, workingFolder}, options);
  run.out = ReadFile(folder + "/out");
  run.err = ReadFile(folder + "/err");
  return run;
}

bool StartProgram(platform::ChildProcess& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
  return program.Start({PELMORAD_BINARY, arguments, workingFolder});
}

std::string WorkFolderOf(int pid) {
  const std::string name = "PMTEMP" + std::to_string(pid);
  for (const std::string& found : WorkFolders()) {
    // The length check keeps process ids apart: for pid 12, "PMTEMP123abcdef" also begins with
    // "PMTEMP12" but has 15 characters instead of 8 + 6 = 14.
    if (found.starts_with(name) && found.size() == name.size() + kRandomPart)
      return std::getenv("TMPDIR") + ("/" + found);
  }
  return "";
}

std::vector<std::string> WorkFolders() {
  std::vector<std::string> found;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("TMPDIR"), error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("PMTEMP")) found.push_back(name);
  }
  return found;
}

std::string ConfigFile() {
  // The program folder is tried first, so its file wins when both folders hold one.
  for (const char* variable : {"PELMORAD_PROGRAM_DIR", "XDG_CONFIG_HOME"}) {
    const std::string folder = std::getenv(variable);
    for (const std::string& candidate : {folder + "/pelmorad.cfg", folder + "/pelmorad/pelmorad.cfg"}) {
      if (fs::exists(candidate)) return candidate;
    }
  }
  return "";
}

int ReceiverProcess() {
  const std::string text = ReadFile(platform::InstanceFolder() + "/ActiveWindow");
  return text.empty() ? 0 : platform::ProcessOfWindow(std::stoll(text));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // Steps over the two characters of CR LF: "a\r\nb\r\n" has lines at 0 and 3, and the next start,
  // 6, is the text's end.
  for (size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ConfigSlot(int slot) {
  const std::string file = ConfigFile();
  if (file.empty()) return "";
  const std::vector<std::string> lines = Lines(ReadFile(file));
  // Slots count from 0. A negative one becomes a huge size_t in the cast and so gives "" too.
  return static_cast<size_t>(slot) < lines.size() ? lines[static_cast<size_t>(slot)] : "";
}

}  // namespace pmtest
