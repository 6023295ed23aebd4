#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"

// The program binary started the way a user starts it, in the test's sandbox.
namespace pmtest {

struct ProgramRun {
  platform::ProcessResult result;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the program to its end (at most half a minute) with its two outputs kept apart.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& workingFolder = "");

// Starts the program without waiting.
bool StartProgram(platform::ChildProcess& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = "");

// The run's work folder of a process ("<TMPDIR>/PMTEMP<pid>" and six random characters); "" while
// there is none.
std::string WorkFolderOf(int pid);
// Every entry of the temporary folder whose name begins with "PMTEMP".
std::vector<std::string> WorkFolders();
// The configuration file the program made, in the program folder or the settings folder; "" when
// there is none.
std::string ConfigFile();
// The process whose window is stored as the receiver of hand-offs; 0 when none is stored.
int ReceiverProcess();
// A text's lines, each ended by CR LF; a last line without one is left out.
std::vector<std::string> Lines(const std::string& text);
// The lines back as one text, each ended by CR LF.
std::string Joined(const std::vector<std::string>& lines);
// One slot of that file as it stands now; "" when the file or the line is missing.
std::string ConfigSlot(int slot);

}  // namespace pmtest
