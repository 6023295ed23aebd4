/*
 * Puts a folder of its own on the PATH, with or without an `xdg-open` script in it, and reads back
 * what the script wrote. Each start appends one line, the argument count and then the arguments,
 * all parted by tabs; Targets parses the file afresh on each call, and WaitForTargets polls it.
 */
#include "support/RecordingOpener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/TestFolders.h"
#include "support/Waits.h"

namespace pmtest {

RecordingOpener::RecordingOpener(Kind kind) {
  const char* path = std::getenv("PATH");
  hadPath_ = path != nullptr;
  if (hadPath_) savedPath_ = path;
  const std::string folder = FreshFolder("opener");
  record_ = folder + "/record";
  if (kind == Missing) {
    // The empty folder becomes the whole PATH, so an opener installed on the machine is not found
    // either.
    setenv("PATH", folder.c_str(), 1);
    return;
  }
  // One write per start, so starts running at once never mix their lines.
  const std::string script =
      "#!/bin/sh\nline=\"$#\"\nfor a in \"$@\"; do line=\"$line\t$a\"; done\n"
      "printf '%s\\n' \"$line\" >> '" +
      record_ + "'\n";
  WriteFile(folder + "/xdg-open", script);
  chmod((folder + "/xdg-open").c_str(), 0755);
  setenv("PATH", (folder + ":" + savedPath_).c_str(), 1);
}

RecordingOpener::~RecordingOpener() {
  if (hadPath_)
    setenv("PATH", savedPath_.c_str(), 1);
  else
    unsetenv("PATH");
}

std::vector<std::string> RecordingOpener::Targets() const {
  std::vector<std::string> targets;
  std::istringstream lines(ReadFile(record_));
  for (std::string line; std::getline(lines, line);) {
    // A line of "1", tab, "/a/b" gives "/a/b"; one starting with "2" is kept whole in angle
    // brackets.
    const bool oneArgument = line.rfind("1\t", 0) == 0;
    targets.push_back(oneArgument ? line.substr(2) : "<" + line + ">");
  }
  return targets;
}

std::vector<std::string> RecordingOpener::WaitForTargets(size_t count) const {
  WaitUntil([&] { return Targets().size() >= count; });
  return Targets();
}

}  // namespace pmtest
