/*
 * Runs PDF command-line tools as child processes and gathers what they print. RunPdfTool starts a
 * process for each argument list before it waits for the first, so they run side by side, and
 * joins their output in the order of the lists, not of finishing. CountPdfPages makes a single
 * pdfinfo run and gives 0 when the program is not found or does not succeed.
 */
#include "containers/PdfToolRun.h"

#include <algorithm>
#include <memory>

#include "containers/PdfConversionRules.h"
#include "core/modManageFiles.h"
#include "platform/WorkPool.h"
#include "platform/programs/Programs.h"

namespace containers {
namespace {

// Enough for a diagnosis; a tool that says more is read on and the rest dropped.
constexpr size_t kMaxOutputBytes = 256u << 10;
constexpr int64_t kPageCountBoundMs = 30000;

std::string PdfInfoProgram(const std::string& toolPath) {
  const std::string beside = modManageFiles::GetFolderPart(toolPath) + "pdfinfo";
  // Without a folder part, `beside` would be the bare name, looked up in the current directory.
  if (!modManageFiles::GetFolderPart(toolPath).empty() && platform::IsExecutableFile(beside)) return beside;
  return platform::FindProgramInPath("pdfinfo");
}

}  // namespace

std::string RunPdfTool(const std::string& program, const std::vector<std::vector<std::string>>& argumentLists,
                       const platform::WaitOptions& wait) {
  std::vector<std::unique_ptr<platform::ChildProcess>> children;
  for (const std::vector<std::string>& arguments : argumentLists) {
    platform::ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.output = platform::OutputMode::Capture;
    // The processes share the limit: with four argument lists each may keep 65536 bytes.
    request.maxCapturedBytes = kMaxOutputBytes / std::max<size_t>(argumentLists.size(), 1);
    auto child = std::make_unique<platform::ChildProcess>();
    // One that fails to start is left out silently while others run.
    if (child->Start(request)) children.push_back(std::move(child));
  }
  // No shell stands between: say what it would have said.
  if (children.empty()) return program + ": the program could not be started\n";
  std::string output;
  for (auto& child : children) {
    const platform::ProcessResult result = child->Wait(wait);
    output += result.output;
    if (result.status != platform::ProcessStatus::Cancelled) continue;
    // The remaining children have not been waited for and would run on. The output gathered so far
    // is still returned.
    for (auto& other : children) other->Kill();
    break;
  }
  return output;
}

int32_t CountPdfPages(const std::string& toolPath, const std::string& pdfPath, const platform::WaitOptions& wait) {
  platform::ProcessRequest request;
  request.program = PdfInfoProgram(toolPath);
  if (request.program.empty()) return 0;
  request.arguments = {PdfConversionRules::AbsolutePath(pdfPath)};
  request.output = platform::OutputMode::Capture;
  platform::WaitOptions bounded = wait;
  // Replaces the caller's time limit in a copy; the other wait options stay in force.
  bounded.timeoutMs = kPageCountBoundMs;
  const platform::ProcessResult result = platform::RunProcess(request, bounded);
  return result.Succeeded() ? PdfConversionRules::ParsePdfInfoPages(result.output) : 0;
}

int32_t PageRangeProcesses() {
  return platform::ParallelThreads();
}

}  // namespace containers
