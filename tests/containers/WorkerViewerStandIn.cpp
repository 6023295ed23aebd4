// A viewer that only starts a worker and waits to be killed:
// worker_viewer_standin PROGRAM ARCHIVE PAGE OUT starts PROGRAM as the worker of the ZIP archive
// ARCHIVE from PAGE and writes "<worker's process id> <work folder>" to OUT.
#include <unistd.h>

#include <string>
#include <vector>

#include "containers/DocumentReaders.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/modMainStartState.h"
#include "platform/Files.h"
#include "platform/toolkit/EventLoop.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  modMultiThreadingExtract::WorkerProgram = argv[1];
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = containers::kZipKind;
  modMultiThreadingExtract::StartBackgroundExtraction(static_cast<int16_t>(std::stoi(argv[3])), argv[2]);
  tk::DoEvents();
  const std::vector<int> workers = modMultiThreadingExtract::KeptWorkerIds();
  if (workers.size() != 1) return 1;
  const std::string said = std::to_string(workers.front()) + " " + modMultiThreadingExtract::PreExtractFolder;
  if (!platform::WriteFileAtomic(argv[4], said)) return 1;
  for (;;) pause();
}
