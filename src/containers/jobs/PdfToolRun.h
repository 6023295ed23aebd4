#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Process.h"

// One conversion run of a poppler tool: the tool started once per argument list, all at the same
// time, with their standard output and error captured (bounded), and waited for with the caller's
// event pump and stop request, each under the limits of a PDF tool for the document
// (ProgramLimits.h; the write budget is the work folder's, shared). A stop, or one process past
// its limits, kills every process (with whatever it started) and reaps it before the run returns.
namespace containers {

struct PdfToolOutcome {
  std::string output;  // what the processes wrote, in the order of the argument lists
  bool pastLimits = false;
};

// A line saying so stands in the output when none started, and when one went past its limits.
PdfToolOutcome RunPdfTool(const std::string& program, const std::vector<std::vector<std::string>>& argumentLists,
                          const std::string& pdfPath, const std::string& workFolder, const platform::WaitOptions& wait);

// The document's page count as pdfinfo beside the tool (or on the PATH) reports it; 0 when it
// cannot tell. The wait is bounded and stops with the caller's request.
int32_t CountPdfPages(const std::string& toolPath, const std::string& pdfPath, const platform::WaitOptions& wait);

// How many processes a run by page ranges takes: one per core this process may use.
int32_t PageRangeProcesses();

}  // namespace containers
