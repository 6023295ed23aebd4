// create-comic PATH ARCHIVE: opens PATH (a folder, images or a comic) as the viewer's open commands
// open a path, without showing a window, and creates ARCHIVE of its pages as the create
// command's job does, each page's own file (no format change, no improvement, no side file): a
// ZIP archive for a name ending in ".cbz" or ".zip", else a RAR archive by the program's own
// writer. Exits 0 when the archive was made; 1 when nothing could be listed or the creation
// failed, with the messages the viewer would have shown on standard error; 2 for a wrong command
// line.
#include <cstdio>
#include <string>

#include "BenchOpen.h"
#include "containers/jobs/modCreateCompressedFile.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/TextEncoding.h"
#include "ui/frmResources.h"

namespace {

bool IsZipName(const std::string& path) {
  const std::string extension = platform::LowerCase1252(modManageFiles::GetExtension(path));
  return extension == "cbz" || extension == "zip";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: create-comic PATH ARCHIVE\n");
    return 2;
  }
  benchopen::ViewerRun run;
  if (!run.Open(argv[1], modMainStart::kLastPath)) return 1;
  using namespace modMainStart;
  AppConfig.Slot(cfg::kWriteImprovedSlot) = std::string("0");  // a bare literal trips a false -Wrestrict of GCC 12
  CreatePasswordMode = 1;
  CreateImageFormat = 0;
  tk::ListBox& pages = tk::FormOf<frmResources>().ListFilesToLoad;
  const std::string archive = argv[2];
  const auto outcome = IsZipName(archive) ? modCreateCompressedFile::CreateZipArchive(pages, archive)
                                          : modCreateCompressedFile::CreateRarArchive(pages, archive, "");
  return outcome == modProcessProgress::CreateOutcome::Built ? 0 : 1;
}
