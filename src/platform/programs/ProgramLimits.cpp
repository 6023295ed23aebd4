#include "platform/programs/ProgramLimits.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;

// The time is a base and a second more per `bytesPerSecond` of input (0: the base alone; a base
// below 0: no time, for the readers of archives, whose work is bounded instead). The
// address space is a base and, for programs that decode each input on threads of their own, as
// many processors and one times `threadBytes` per input. The budget is `budgetFactor` times the
// input plus one page (below 0: none), so a small archive may still hold one largest page. The
// numbers are generous for real files on a loaded machine: the limits stop runaway inputs, not
// slow ones.
struct Row {
  BoundedProgram program;
  int64_t baseSeconds;
  uint64_t bytesPerSecond;
  uint64_t addressSpaceBytes;
  uint64_t threadBytes;
  uint64_t fileBytes;
  int budgetFactor;
};

// A poppler tool's own share: the libraries, fonts and a scanned picture decoded whole (a JPEG 2000
// page of 600 dpi takes some 450 MiB in its decoder). Then a page surface of 4 bytes a pixel, and as
// much again for a picture drawn over the whole page.
constexpr uint64_t kPdfToolOwnBytes = 768 * kMiB;
constexpr uint64_t kPdfToolPixelBytes = 8;

constexpr std::array kRows = {
    // What 7zz writes is the claim of its run on the archive's disk budget (SevenZipArchive.h).
    Row{BoundedProgram::SevenZip, -1, 0, 2 * kGiB, 0, kMaxPageBytes, -1},
    Row{BoundedProgram::Unar, -1, 0, 1 * kGiB, 0, kMaxPageBytes, 0},
    Row{BoundedProgram::Lsar, -1, 0, 1 * kGiB, 0, 0, -1},
    // A page of a small vector document becomes a picture many times its share of the file.
    Row{BoundedProgram::PdfTool, 300, 16 * kKiB, 2 * kGiB, 0, kMaxPageBytes, 16},
    // Listing every page's size reads every page object: some 10 s for 100,000 pages of 28 MB.
    Row{BoundedProgram::PdfInfo, 30, 1 * kMiB, 512 * kMiB, 0, 0, -1},
    // The video's length, not its bytes, sets ffmpeg's time; it is also stopped when its output
    // stops growing. The video is one file of any size within the budget.
    Row{BoundedProgram::FfmpegVideo, 1800, 64 * kKiB, 4 * kGiB, kFfmpegThreadBytes, 0, 2},
    Row{BoundedProgram::FfmpegFrames, 600, 1 * kMiB, 4 * kGiB, kFfmpegThreadBytes, kMaxPageBytes, 8},
    // Naming the length reads only the header, but a busy machine can take seconds just to start ffmpeg.
    Row{BoundedProgram::FfmpegProbe, 15, 0, 1 * kGiB, kFfmpegThreadBytes, 0, -1},
};

}  // namespace

void LimitWork(ProgramLimits& limits, const WorkTime& time, const std::string& archive) {
  const uint64_t mayUnpack = ArchiveBudgetBytes(ArchiveBytesHeld(archive));
  limits.timeoutMs = -1;
  const auto extraSeconds = static_cast<int64_t>(mayUnpack / std::max<uint64_t>(time.bytesPerCpuSecond, 1));
  limits.cpuMs = time.baseCpuMs < 0 ? -1 : time.baseCpuMs + extraSeconds * 1000;
  limits.stallCpuMs = time.stallCpuMs;
  limits.stillMs = time.stillMs;
}

ProgramLimits LimitsFor(BoundedProgram program, uint64_t inputBytes, int inputs) {
  ProgramLimits limits;
  for (const Row& row : kRows) {
    if (row.program != program) continue;
    const int64_t extraSeconds = row.bytesPerSecond == 0 ? 0 : static_cast<int64_t>(inputBytes / row.bytesPerSecond);
    if (row.baseSeconds >= 0) limits.timeoutMs = (row.baseSeconds + extraSeconds) * 1000;
    const auto threads = static_cast<uint64_t>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)) + 1);
    limits.addressSpaceBytes =
        row.addressSpaceBytes + static_cast<uint64_t>(std::max(inputs, 1)) * threads * row.threadBytes;
    limits.fileBytes = row.fileBytes;
    if (row.budgetFactor >= 0)
      limits.writeBudgetBytes = static_cast<uint64_t>(row.budgetFactor) * inputBytes + kMaxPageBytes;
  }
  return limits;
}

ProgramLimits ArchiveReaderLimits(BoundedProgram program, const WorkTime& time, const std::string& archive) {
  ProgramLimits limits = LimitsFor(program, ArchiveBytesHeld(archive));
  LimitWork(limits, time, archive);
  return limits;
}

ProgramLimits PdfRenderLimits(uint64_t inputBytes, int64_t pagePixels) {
  ProgramLimits limits = LimitsFor(BoundedProgram::PdfTool, inputBytes);
  if (pagePixels <= 0) return limits;
  const uint64_t pixels = std::min(static_cast<uint64_t>(pagePixels), limits.addressSpaceBytes / kPdfToolPixelBytes);
  limits.addressSpaceBytes = std::min(limits.addressSpaceBytes, kPdfToolOwnBytes + kPdfToolPixelBytes * pixels);
  return limits;
}

uint64_t ProgramsMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
  // A system that cannot tell: as much as one tool takes at most.
  if (pages <= 0 || pageBytes <= 0) return LimitsFor(BoundedProgram::PdfTool, 0).addressSpaceBytes;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageBytes) / 2;
}

uint64_t InputBytes(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<uint64_t>(status.st_size);
}

}  // namespace platform
