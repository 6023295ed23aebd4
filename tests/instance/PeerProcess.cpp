/*
 * Starts the peer program in one of its modes and follows it through the record file it is given.
 * Progress is learnt by polling: a start waits for a record or a stopped process, and a command
 * waits for one more record of its kind. The record file's path is set anew at each start, and the
 * command file lies beside it.
 */
#include "instance/PeerProcess.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/instance/CopyWaits.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace pmtest {
namespace {

const char* const kPeerProgram = HANDOFF_PEER;

}  // namespace

bool PeerProcess::Run(const std::string& mode, const std::vector<std::string>& more,
                      const std::function<bool()>& ready) {
  recordFile_ = FreshFolder("peer") + "/records";
  platform::ProcessRequest request{kPeerProgram, {mode, recordFile_}};
  request.arguments.insert(request.arguments.end(), more.begin(), more.end());
  request.output = platform::OutputMode::Inherit;
  if (!process_.Start(request)) return false;
  // The wait also ends when the peer exits, so one that dies early fails the start without using
  // up the whole wait. The last check turns that exit into false, even if `ready` held before it.
  return WaitUntil([&] { return ready() || !process_.IsRunning(); }) && process_.IsRunning();
}

bool PeerProcess::Start(int handlingMs, const std::vector<std::string>& options) {
  std::vector<std::string> more{std::to_string(handlingMs)};
  more.insert(more.end(), options.begin(), options.end());
  // Any "listening" record ends the wait, whatever its text. A peer that said it does not listen
  // still counts as started; Listening() tells the two apart.
  return Run("listen", more, [this] { return !Texts("listening").empty(); });
}

bool PeerProcess::StartStoppedClaimHolder() {
  return Run("hold-claim", {}, [this] { return platform::ProcessStopped(Id()); });
}

bool PeerProcess::StartStoppingReceiver() {
  return Run("answer-stopping", {}, [this] { return Listening(); });
}

bool PeerProcess::StartSilentReceiver() {
  return Run("answer-never", {}, [this] { return Listening(); });
}

bool PeerProcess::Signal(int signal, bool stopped) {
  // A successful kill only means that the signal was sent. The process changes state some time
  // later, hence the polling until its state matches `stopped`.
  return kill(process_.Pid(), signal) == 0 && WaitUntil([&] { return platform::ProcessStopped(Id()) == stopped; });
}

bool PeerProcess::Pause() {
  return Signal(SIGSTOP, true);
}

bool PeerProcess::Resume() {
  return Signal(SIGCONT, false);
}

bool PeerProcess::StartCopy(const std::string& go, const std::string& path) {
  recordFile_ = FreshFolder("peer") + "/records";
  // The mode comes first and the record file second, as in Run, but nothing is waited for: the
  // peer may hold back until `go` exists, which the test creates after this returns.
  platform::ProcessRequest request{kPeerProgram, {"start", recordFile_, go, path}};
  request.output = platform::OutputMode::Inherit;
  return process_.Start(request);
}

platform::WindowHandle PeerProcess::Window() const {
  const std::vector<std::string> said = Texts("window");
  // 0 means that the peer has not said its window yet. Of several records the first counts.
  return said.empty() ? 0 : std::stoll(said.front());
}

bool PeerProcess::Listening() const {
  const std::vector<std::string> said = Texts("listening");
  return !said.empty() && said.front() == "1";
}

std::vector<PeerRecord> PeerProcess::Records() const {
  return ReadRecords(recordFile_);
}

std::vector<std::string> PeerProcess::Texts(const std::string& kind) const {
  std::vector<std::string> texts;
  for (const PeerRecord& record : Records()) {
    if (record.kind == kind) texts.push_back(record.text);
  }
  return texts;
}

bool PeerProcess::Command(const std::string& command, const std::string& doneKind) {
  // Counted before the command is given, so an older answer is not taken for the new one. On a
  // second ClearOwnHandle, `before` is 1 and the wait lasts until there are 2 "cleared" records.
  const size_t before = Texts(doneKind).size();
  GiveCommand(recordFile_ + ".cmd", command);
  return WaitUntil([&] { return Texts(doneKind).size() > before; });
}

bool PeerProcess::StoreOwnHandle() {
  return Command("store", "stored");
}

bool PeerProcess::ClearOwnHandle() {
  return Command("clear", "cleared");
}

bool StartSender(platform::ChildProcess& sender, platform::WindowHandle window, const std::string& path) {
  return sender.Start({kPeerProgram, {"send", std::to_string(window), path}});
}

}  // namespace pmtest
