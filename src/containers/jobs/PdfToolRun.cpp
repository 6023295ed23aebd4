#include "containers/jobs/PdfToolRun.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "core/modManageFiles.h"
#include "platform/WorkPool.h"
#include "platform/programs/Programs.h"

namespace containers {
namespace {

// Enough for a diagnosis; a tool that says more is read on and the rest dropped.
constexpr size_t kMaxOutputBytes = 256u << 10;
// pdfinfo's list of some 180,000 pages with their boxes; a longer one tells no page size.
constexpr size_t kMaxPageListBytes = 64u << 20;
// How often the work folder is walked for the write budget, as the process runner does.
constexpr std::chrono::milliseconds kBudgetCheckInterval{100};

std::string PdfInfoProgram(const std::string& toolPath) {
  const std::string beside = modManageFiles::GetFolderPart(toolPath) + "pdfinfo";
  if (!modManageFiles::GetFolderPart(toolPath).empty() && platform::IsExecutableFile(beside)) return beside;
  return platform::FindProgramInPath("pdfinfo");
}

// The jobs of one run, started in their order while the processors and the memory allow (one at
// least), each ended one's place going to the next.
class ToolProcesses {
 public:
  ToolProcesses(const std::string& program, const std::vector<PdfToolJob>& jobs, const std::string& pdfPath,
                const std::string& workFolder);
  void StartWhatFits();
  // Reads the running processes and frees the places of those that ended; the run is past its
  // limits when one of them is, or when they wrote past the write budget together.
  void Poll();
  bool Done() const { return running_ == 0 && next_ == processes_.size(); }
  bool PastLimits() const { return pastLimits_; }
  bool AnyStarted() const { return started_ > 0; }
  void KillAll();
  std::string Output() const;

 private:
  struct Process {
    platform::ProcessRequest request;
    std::unique_ptr<platform::ChildProcess> child;
    bool running = false;
  };

  bool OverBudget();

  std::vector<Process> processes_;
  size_t atOnce_;
  uint64_t memoryBytes_;
  size_t next_ = 0, running_ = 0, started_ = 0;
  uint64_t takenBytes_ = 0;  // the address spaces of the running ones
  bool pastLimits_ = false;
  // The write budget is the run's, counted here: a walk of the work folder for each process would
  // cost as many walks, each as long as the folder is full.
  std::string folder_;
  uint64_t budgetBytes_ = 0, folderStartBytes_ = 0;
  std::chrono::steady_clock::time_point budgetCheckedAt_ = std::chrono::steady_clock::now();
};

ToolProcesses::ToolProcesses(const std::string& program, const std::vector<PdfToolJob>& jobs,
                             const std::string& pdfPath, const std::string& workFolder)
    : atOnce_(static_cast<size_t>(std::max(PageRangeProcesses(), 1))),
      memoryBytes_(CurrentPdfRunSettings().memoryBytes > 0 ? CurrentPdfRunSettings().memoryBytes
                                                           : platform::ProgramsMemoryBytes()),
      folder_(workFolder) {
  const uint64_t inputBytes = platform::InputBytes(pdfPath);
  budgetBytes_ = platform::LimitsFor(platform::BoundedProgram::PdfTool, inputBytes).writeBudgetBytes;
  folderStartBytes_ = platform::FolderBytes({folder_});
  for (const PdfToolJob& job : jobs) {
    Process& process = processes_.emplace_back();
    platform::ProcessRequest& request = process.request;
    request.program = program;
    request.arguments = job.arguments;
    request.output = platform::OutputMode::Capture;
    request.maxCapturedBytes = kMaxOutputBytes / std::max<size_t>(jobs.size(), 1);
    request.limits = platform::PdfRenderLimits(inputBytes, job.largestPixels);
    request.limits.writeBudgetBytes = 0;
  }
}

void ToolProcesses::StartWhatFits() {
  while (next_ < processes_.size() && running_ < atOnce_) {
    Process& process = processes_[next_];
    const uint64_t bytes = process.request.limits.addressSpaceBytes;
    if (running_ > 0 && takenBytes_ + bytes > memoryBytes_) return;
    ++next_;
    process.child = std::make_unique<platform::ChildProcess>();
    if (!process.child->Start(process.request)) continue;
    process.running = true;
    ++running_;
    ++started_;
    takenBytes_ += bytes;
  }
}

void ToolProcesses::Poll() {
  for (Process& process : processes_) {
    if (!process.running || process.child->IsRunning()) continue;
    process.running = false;
    --running_;
    takenBytes_ -= process.request.limits.addressSpaceBytes;
    if (process.child->PastLimits()) pastLimits_ = true;
  }
  if (OverBudget()) pastLimits_ = true;
}

bool ToolProcesses::OverBudget() {
  const auto now = std::chrono::steady_clock::now();
  if (budgetBytes_ == 0 || folder_.empty() || now - budgetCheckedAt_ < kBudgetCheckInterval) return false;
  budgetCheckedAt_ = now;
  const uint64_t bytes = platform::FolderBytes({folder_});
  return bytes > folderStartBytes_ && bytes - folderStartBytes_ > budgetBytes_;
}

void ToolProcesses::KillAll() {
  for (Process& process : processes_) {
    if (process.child) process.child->Kill();
  }
}

std::string ToolProcesses::Output() const {
  std::string output;
  for (const Process& process : processes_) {
    if (process.child) output += process.child->Output();
  }
  return output;
}

}  // namespace

PdfRunSettings& CurrentPdfRunSettings() {
  static PdfRunSettings settings;
  return settings;
}

PdfToolOutcome RunPdfTool(const std::string& program, const std::vector<PdfToolJob>& jobs, const std::string& pdfPath,
                          const std::string& workFolder, const platform::WaitOptions& wait) {
  ToolProcesses run(program, jobs, pdfPath, workFolder);
  run.StartWhatFits();
  PdfToolOutcome outcome;
  // No shell stands between: say what it would have said.
  if (!run.AnyStarted()) {
    outcome.output = program + ": the program could not be started\n";
    return outcome;
  }
  while (!run.Done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(wait.pollIntervalMs, 1)));
    run.Poll();
    if (run.PastLimits()) break;
    if (wait.pump) wait.pump();
    if (wait.cancelRequested && wait.cancelRequested()) break;
    run.StartWhatFits();
  }
  run.KillAll();
  outcome.output = run.Output();
  outcome.pastLimits = run.PastLimits();
  if (outcome.pastLimits) outcome.output += program + ": stopped, it took too long or wrote too much\n";
  return outcome;
}

std::vector<PdfConversionRules::PageBox> ReadPageBoxes(const std::string& toolPath, const std::string& pdfPath,
                                                       const platform::WaitOptions& wait) {
  platform::ProcessRequest request;
  request.program = PdfInfoProgram(toolPath);
  if (request.program.empty()) return {};
  // Every page, whatever their count.
  const std::string last = std::to_string(std::numeric_limits<int32_t>::max());
  request.arguments = {"-box", "-f", "1", "-l", last, PdfConversionRules::AbsolutePath(pdfPath)};
  request.output = platform::OutputMode::Capture;
  request.maxCapturedBytes = kMaxPageListBytes;
  request.limits = platform::LimitsFor(platform::BoundedProgram::PdfInfo, platform::InputBytes(pdfPath));
  const platform::ProcessResult result = platform::RunProcess(request, wait);
  if (!result.Succeeded()) return {};
  return PdfConversionRules::ParsePdfInfoBoxes(result.output);
}

int32_t PageRangeProcesses() {
  const int32_t chosen = CurrentPdfRunSettings().processes;
  return chosen > 0 ? chosen : platform::ParallelThreads();
}

}  // namespace containers
