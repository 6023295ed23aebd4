/*
 * Puts up and takes down the world an archive test runs in. The constructor resets the shared core
 * state before it points the configuration at a fresh folder and loads the texts, and the
 * destructor ends a run still going before it destroys the forms and resets that state again. The
 * helpers arrange dialog answers and events ahead of the call under test, or wait for its
 * unpacking afterwards.
 */
#include "ArchiveFixture.h"

#include <filesystem>

#include "containers/ZipProgramMessages.h"
#include "containers/frmPasswordInput.h"
#include "containers/modUn7Zip.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/EndRequest.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

namespace archivetest {

frmHolder::frmHolder() : Form("frmHolder") {}

ArchiveTest::ArchiveTest() : folder(pmtest::FreshFolder("arc")), holder(tk::FormOf<frmHolder>()) {
  modMainStart::ResetCoreState();
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  ZipMessages::UseProgramServices();
  hooks.main = &holder;
}

ArchiveTest::~ArchiveTest() {
  modUn7Zip::EndRun();
  tk::DestroyAllForms();
  host.ExpectAllUsed();
  ZipMessages::SetTextSource(nullptr);
  ZipMessages::SetErrorBox(nullptr);
  modMainStart::ResetCoreState();
}

std::vector<std::string> ArchiveTest::Items(const tk::ListBox& list) const {
  std::vector<std::string> items;
  for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  return items;
}

std::vector<std::string> ArchiveTest::BoxesSince(size_t before) const {
  std::vector<std::string> prompts;
  for (size_t i = before; i < host.MsgBoxes().size(); ++i) prompts.push_back(host.MsgBoxes()[i].prompt);
  return prompts;
}

// The handler runs later, when the dialog opens, so it keeps its own copy of `password`; `asked`
// is held by reference and must outlive that showing.
void ArchiveTest::AnswerPassword(const std::string& password, int& asked) {
  host.OnModal<frmPasswordInput>([password, &asked](frmPasswordInput& dialog) {
    ++asked;
    if (password.empty()) {
      dialog.cmdCancelar.SetValue(true);
      return;
    }
    dialog.txtPassword.SetText(password);
    dialog.cmdAceptar.SetValue(true);
  });
}

void ArchiveTest::AskForTheEndOnceThere(const std::string& file) {
  endOnceThere_.emplace([this, file, asked = false]() mutable {
    if (asked) {
      // The turn that finds the file only asks for the end; counting starts with the following
      // turn, so 0 means no further events ran.
      ++turnsAfterTheEnd;
      clock.Advance(600000);
    } else if (std::filesystem::exists(file)) {
      platform::RequestEnd();
      asked = true;
    }
  });
}

void ArchiveTest::FinishSevenZipRun() {
  EXPECT_TRUE(pmtest::WaitUntil([] { return !modUn7Zip::PollRun(); })) << "the run goes on";
}

std::string ArchiveTest::Read(const std::string& path) const {
  return pmtest::ReadFile(path);
}

}  // namespace archivetest
