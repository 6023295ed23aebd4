#include "containers/jobs/PdfToolRun.h"

#include <algorithm>
#include <memory>

#include "containers/jobs/PdfConversionRules.h"
#include "core/modManageFiles.h"
#include "platform/WorkPool.h"
#include "platform/programs/Programs.h"

namespace containers {
namespace {

// Enough for a diagnosis; a tool that says more is read on and the rest dropped.
constexpr size_t kMaxOutputBytes = 256u << 10;

std::string PdfInfoProgram(const std::string& toolPath) {
  const std::string beside = modManageFiles::GetFolderPart(toolPath) + "pdfinfo";
  if (!modManageFiles::GetFolderPart(toolPath).empty() && platform::IsExecutableFile(beside)) return beside;
  return platform::FindProgramInPath("pdfinfo");
}

}  // namespace

PdfToolOutcome RunPdfTool(const std::string& program, const std::vector<std::vector<std::string>>& argumentLists,
                          const std::string& pdfPath, const std::string& workFolder,
                          const platform::WaitOptions& wait) {
  std::vector<std::unique_ptr<platform::ChildProcess>> children;
  for (const std::vector<std::string>& arguments : argumentLists) {
    platform::ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.output = platform::OutputMode::Capture;
    request.maxCapturedBytes = kMaxOutputBytes / std::max<size_t>(argumentLists.size(), 1);
    request.limits = platform::LimitsFor(platform::BoundedProgram::PdfTool, platform::InputBytes(pdfPath));
    request.outputFolder = workFolder;
    auto child = std::make_unique<platform::ChildProcess>();
    if (child->Start(request)) children.push_back(std::move(child));
  }
  PdfToolOutcome outcome;
  // No shell stands between: say what it would have said.
  if (children.empty()) {
    outcome.output = program + ": the program could not be started\n";
    return outcome;
  }
  for (auto& child : children) {
    const platform::ProcessResult result = child->Wait(wait);
    outcome.output += result.output;
    outcome.pastLimits = result.PastLimits();
    if (result.status != platform::ProcessStatus::Cancelled && !outcome.pastLimits) continue;
    for (auto& other : children) other->Kill();
    break;
  }
  if (outcome.pastLimits) outcome.output += program + ": stopped, it took too long or wrote too much\n";
  return outcome;
}

int32_t CountPdfPages(const std::string& toolPath, const std::string& pdfPath, const platform::WaitOptions& wait) {
  platform::ProcessRequest request;
  request.program = PdfInfoProgram(toolPath);
  if (request.program.empty()) return 0;
  request.arguments = {PdfConversionRules::AbsolutePath(pdfPath)};
  request.output = platform::OutputMode::Capture;
  request.limits = platform::LimitsFor(platform::BoundedProgram::PdfInfo, platform::InputBytes(pdfPath));
  const platform::ProcessResult result = platform::RunProcess(request, wait);
  return result.Succeeded() ? PdfConversionRules::ParsePdfInfoPages(result.output) : 0;
}

int32_t PageRangeProcesses() {
  return platform::ParallelThreads();
}

}  // namespace containers
