#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/jobs/PdfConversionRules.h"
#include "platform/Process.h"
#include "platform/surface/Surface.h"

// One conversion run of a poppler tool: the tool started once per argument list, with their
// standard output and error captured (bounded), and waited for with the caller's event pump and
// stop request, each under the limits of a PDF tool for the document (ProgramLimits.h; the write
// budget is the work folder's, shared, and counted once for all). As many run at once as the processors allow and their
// address spaces, sized from the largest page each renders, fit in the memory the machine lends
// outside programs; the others wait their turn. A stop, or one process past its limits, kills
// every process (with whatever it started) and reaps it before the run returns.
namespace containers {

// How a conversion's processes share the machine; tests make them small.
struct PdfRunSettings {
  int32_t processes = 0;     // at once at most; 0: one per core this process may use
  uint64_t memoryBytes = 0;  // their address spaces together; 0: platform::ProgramsMemoryBytes
  PdfConversionRules::PictureCaps caps{tk::kMaxSurfaceSide, tk::kMaxSurfacePixels};
};
PdfRunSettings& CurrentPdfRunSettings();

// One process of a run: its arguments and the pixels of the largest page it renders (0: not
// known, or it renders none).
struct PdfToolJob {
  std::vector<std::string> arguments;
  int64_t largestPixels = 0;
};

struct PdfToolOutcome {
  std::string output;  // what the processes wrote, in the order of the jobs
  bool pastLimits = false;
};

// A line saying so stands in the output when none started, and when one went past its limits.
PdfToolOutcome RunPdfTool(const std::string& program, const std::vector<PdfToolJob>& jobs, const std::string& pdfPath,
                          const std::string& workFolder, const platform::WaitOptions& wait);

// The document's pages as pdfinfo beside the tool (or on the PATH) lists them with their media
// boxes; none when it cannot tell them all. The wait is bounded and stops with the caller's request.
std::vector<PdfConversionRules::PageBox> ReadPageBoxes(const std::string& toolPath, const std::string& pdfPath,
                                                       const platform::WaitOptions& wait);

// How many page ranges a run by page ranges takes: the settings' processes.
int32_t PageRangeProcesses();

}  // namespace containers
