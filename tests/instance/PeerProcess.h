#pragma once

#include <functional>
#include <string>
#include <vector>

#include "instance/PeerFiles.h"
#include "platform/Process.h"
#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"

// Another copy of the program in a process of its own (the hand-off peer), started in the
// test's current environment, so it shares the test's runtime folder.
namespace pmtest {

class PeerProcess {
 public:
  // Starts a listening peer whose handling of a path lets events run for `handlingMs`, and waits
  // until it has said whether it listens. Options as the peer takes them ("unhooked", ...).
  bool Start(int handlingMs, const std::vector<std::string>& options = {});
  // Starts a peer that starts as the program does with `path` once the file `go` exists (see
  // `handoff_peer start`); does not wait for it.
  bool StartCopy(const std::string& go, const std::string& path);
  // Starts a peer that takes the start's claim and stops itself (`handoff_peer hold-claim`), and
  // waits until it is stopped.
  bool StartStoppedClaimHolder();
  // Starts a receiver of its own that stops itself between its two answers (`handoff_peer
  // answer-stopping`), or one that never answers (`answer-never`), and waits until it listens.
  bool StartStoppingReceiver();
  bool StartSilentReceiver();
  // SIGSTOP, or SIGCONT, and waits until the peer is stopped, or runs.
  bool Pause();
  bool Resume();
  platform::InstanceId Id() const { return process_.Pid(); }
  // Its main window's handle, as the peer said it.
  platform::WindowHandle Window() const;
  bool Listening() const;
  std::vector<PeerRecord> Records() const;
  // The texts of the records of one kind, in order.
  std::vector<std::string> Texts(const std::string& kind) const;
  // Has the peer store or clear its own handle as the receiver, and waits until it has.
  bool StoreOwnHandle();
  bool ClearOwnHandle();
  bool Running() { return process_.IsRunning(); }
  platform::ProcessResult Wait() { return process_.Wait(); }
  // SIGKILL, as a crash would end it.
  void Kill() { process_.Kill(); }

 private:
  bool Command(const std::string& command, const std::string& doneKind);
  // Starts `handoff_peer <mode> <record file> <more...>` and waits until `ready` holds or it ends.
  bool Run(const std::string& mode, const std::vector<std::string>& more, const std::function<bool()>& ready);
  bool Signal(int signal, bool stopped);

  std::string recordFile_;
  platform::ChildProcess process_;
};

// `handoff_peer send`, started (not waited for).
bool StartSender(platform::ChildProcess& sender, platform::WindowHandle window, const std::string& path);

}  // namespace pmtest
