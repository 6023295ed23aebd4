#include "support/FakeProcessRunner.h"

#include <filesystem>
#include <utility>

namespace pmtest {
namespace {

bool Captured(const platform::ProcessRequest& request) {
  return request.output == platform::OutputMode::Capture || request.output == platform::OutputMode::Terminal;
}

// A stood-in program started without a wait: it did its effect and has ended.
class EndedProcess : public platform::RunningProcess {
 public:
  EndedProcess(int exitCode, std::string output) : exitCode_(exitCode), output_(std::move(output)) {}
  bool IsRunning() override { return false; }
  void Kill() override {}
  const std::string& Output() const override { return output_; }
  bool PastLimits() const override { return false; }
  bool Succeeded() const override { return exitCode_ == 0; }
  pid_t Pid() const override { return -1; }
  int DuplicateEndDescriptor() const override { return -1; }

 private:
  int exitCode_;
  std::string output_;
};

}  // namespace

FakeProcessRunner::FakeProcessRunner(Failure fail) : fail_(std::move(fail)) {}

void FakeProcessRunner::StandIn(const std::string& name, StoodInProgram program) {
  programs_[name] = std::move(program);
}

std::string FakeProcessRunner::StartLine(const platform::ProcessRequest& request) {
  std::string line = request.program;
  for (const std::string& argument : request.arguments) line += " [" + argument + "]";
  return line;
}

const StoodInProgram* FakeProcessRunner::Play(const platform::ProcessRequest& request) {
  starts_.push_back(StartLine(request));
  const auto found = programs_.find(std::filesystem::path(request.program).filename().string());
  if (found == programs_.end()) {
    fail_("a program nobody stood in for was started: " + starts_.back());
    return nullptr;
  }
  // The effect is optional, and calling an empty std::function would throw.
  if (found->second.effect) found->second.effect(request);
  return &found->second;
}

platform::ProcessResult FakeProcessRunner::Run(const platform::ProcessRequest& request,
                                               const platform::WaitOptions& /*options*/) {
  platform::ProcessResult result;
  const StoodInProgram* program = Play(request);
  if (program == nullptr) {
    result.status = platform::ProcessStatus::StartFailed;
    return result;
  }
  result.status = platform::ProcessStatus::Exited;
  result.exitCode = program->exitCode;
  if (Captured(request)) result.output = program->output;
  return result;
}

std::unique_ptr<platform::RunningProcess> FakeProcessRunner::Start(const platform::ProcessRequest& request) {
  const StoodInProgram* program = Play(request);
  if (program == nullptr) return nullptr;
  return std::make_unique<EndedProcess>(program->exitCode, Captured(request) ? program->output : std::string());
}

bool FakeProcessRunner::StartDetached(const platform::ProcessRequest& request) {
  return Play(request) != nullptr;
}

}  // namespace pmtest
