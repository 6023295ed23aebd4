#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace pmtest {

// What a program stood in for does when started: its effect first (files it would write, a note in
// the test's log), then it ends with `exitCode`, having written `output` (seen when captured).
struct StoodInProgram {
  int exitCode = 0;
  std::string output;
  std::function<void(const platform::ProcessRequest& request)> effect;
};

// Stands in for every outside program started through the runner while it lives (it installs
// itself): nothing is started, each start is recorded, and a program nobody stood in for fails the
// test through the failure callback and does not start. A program started without a wait has ended
// by the time Start returns.
class FakeProcessRunner : public platform::ProcessRunner {
 public:
  using Failure = std::function<void(const std::string& message)>;
  explicit FakeProcessRunner(Failure fail);
  FakeProcessRunner(const FakeProcessRunner&) = delete;
  FakeProcessRunner& operator=(const FakeProcessRunner&) = delete;

  // Later starts of a program of this file name ("ffmpeg", whatever its folder) do as `program`
  // says; a later call for the same name replaces it.
  void StandIn(const std::string& name, StoodInProgram program = {});
  // Each start so far, as StartLine writes it.
  const std::vector<std::string>& Starts() const { return starts_; }
  // "program [argument] [argument]…", the program as the request names it.
  static std::string StartLine(const platform::ProcessRequest& request);

  platform::ProcessResult Run(const platform::ProcessRequest& request, const platform::WaitOptions& options) override;
  std::unique_ptr<platform::RunningProcess> Start(const platform::ProcessRequest& request) override;
  bool StartDetached(const platform::ProcessRequest& request) override;

 private:
  // The stand-in for the request's program after its effect, or nullptr (the test failed).
  const StoodInProgram* Play(const platform::ProcessRequest& request);

  Failure fail_;
  std::map<std::string, StoodInProgram> programs_;
  std::vector<std::string> starts_;
  platform::ScopedProcessRunner installed_{*this};
};

}  // namespace pmtest
