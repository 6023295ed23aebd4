// A creation run on its own, to be killed at any moment:
// create_standin PAGES ARCHIVE builds a ZIP archive of the files in PAGES (in name order) at
// ARCHIVE, as the create command's job does. Exits 0 once ARCHIVE holds the new archive.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/jobs/modCreateCompressedFile.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Toolkit.h"

namespace {

class frmPages : public tk::Form {
 public:
  frmPages() : Form("frmPages") {}
  tk::ListBox List{this, "List"};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  using namespace modMainStart;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  for (int slot : {86, 242, 290, 295}) AppConfig.Slot(slot) = "0";
  AppConfig.Slot(294) = "1";
  CreatePasswordMode = 1;
  OpenMode = modMainStart::OpenModes::Images;

  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) pages.push_back(entry.path().string());
  std::sort(pages.begin(), pages.end());
  tk::ListBox& list = tk::FormOf<frmPages>().List;
  for (const std::string& page : pages) list.AddItem(page);

  const bool built =
      modCreateCompressedFile::CreateZipArchive(list, argv[2]) == modProcessProgress::CreateOutcome::Built;
  tk::DestroyAllForms();
  modManageFiles::DeleteFolderTree(TempFolder, true);
  return built ? 0 : 1;
}
