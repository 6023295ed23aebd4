/*
 * Runs one archive creation from start to end. The ZIP and RAR entry points both lead to
 * CreateCompressedFile, which makes a writer, opens the archive, adds the side files, adds the
 * pages and finishes. A Run object carries the list, the progress window, the writer and the
 * tallies through these steps. Once the window has been started, each return goes through Fail,
 * Cancel or the success end of Finish, which tell it the result once; a new exit must do the same.
 * The order matters: the password is checked before the archive is opened, and the file is tested
 * only after the writer has finished.
 */
#include "containers/jobs/modCreateCompressedFile.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "containers/DocumentReaders.h"
#include "containers/PageNameOrder.h"
#include "containers/RarWriter.h"
#include "containers/ZipProgramMessages.h"
#include "containers/jobs/RarProgramArchiver.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modCreatedSideFiles.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/CreationRecord.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modSaveGDIProperties.h"
#include "imaging/modVisualFunctions.h"
#include "platform/FileStreams.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

namespace modCreateCompressedFile {

containers::ZipLimits ZipArchiveLimits;

namespace {

using containers::AddResult;
using containers::ArchiveWriter;
using modMainStart::AppConfig;

constexpr float kCancelPauseSeconds = 0.2f;
constexpr const char* kPasswordNot1252 =
    "The password holds characters that a ZIP archive's password cannot hold, so no program could open the "
    "archive. Use letters, digits and signs of Western European languages only.";
constexpr const char* kArchiveMissing = "The archive is missing or cannot be read: ";

// The text after the last "/" or "\" of a page (an archive's names may use either).
std::string LastLevel(const std::string& page) {
  // Either separator counts, so "ch1\p01.jpg" and "ch1/p01.jpg" both give "p01.jpg". A page ending
  // in a separator gives an empty text, which EntryName refuses.
  const size_t slash = page.find_last_of("/\\");
  return slash == std::string::npos ? page : page.substr(slash + 1);
}

// A page's file as it goes into the archive.
struct PageFile {
  std::string path;
  // This can differ from the name asked for, because a conversion may change the extension.
  std::string name;
  bool temporary;  // made for the archive in the temporary folder
};

// One creation run.
struct Run {
  // The three references are borrowed: list, window and writer must outlive the run.
  bool isZip;
  tk::ListBox& list;
  frmProgressCreateCb& window;
  ArchiveWriter& writer;
  // Applies to the pages only; AddSideFiles passes false for its own entries.
  bool encrypt;
  bool improve;
  int16_t leftOut = 0;
  // Set by AddPages alone, so side files cannot make an archive count as filled.
  bool anyAdded = false;
};

// The choice falls in three: the ZIP writer, the built-in RAR writer when no program path is
// given, or the user's rar program. The built-in RAR writer is not handed the password, and
// PasswordProblem stops a run that needs one there.
std::unique_ptr<ArchiveWriter> MakeWriter(bool isZip, const std::string& rarProgram, frmProgressCreateCb& window) {
  const std::string& password = modMainStart::CreatePassword;
  if (isZip) return std::make_unique<containers::ZipWriter>(password, ZipArchiveLimits);
  if (rarProgram.empty()) return std::make_unique<containers::RarWriter>();
  // The callback lets the archiver ask for Cancel while the program works. It holds the window by
  // reference, so the window must outlive the writer.
  return std::make_unique<containers::RarProgramArchiver>(rarProgram, password,
                                                          [&window]() -> bool { return window.m_bCreacionCancelada; });
}

// Why the password cannot protect this archive; nullopt when it can.
std::optional<std::string> PasswordProblem(const Run& run) {
  if (!run.encrypt) return std::nullopt;
  if (!run.writer.CanEncrypt()) return containers::RarWriter::kCannotEncrypt;
  // The ZIP password is the Windows-1252 bytes of the text, as the program's reader takes it.
  const std::string& password = modMainStart::CreatePassword;
  // The text is converted to Windows-1252 and back; a character without a place in that code page
  // does not return unchanged. "é" passes, while a Cyrillic letter makes the two texts differ.
  if (run.isZip && platform::Cp1252ToUtf8(platform::Utf8ToCp1252(password)) != password) return kPasswordNot1252;
  return std::nullopt;
}

// The end of a failed run: the archive deleted (once it was started), the reason told.
CreateOutcome Fail(Run& run, const std::string& reason, bool started = true) {
  // Before Open has succeeded this run has no archive to delete, so those callers pass started as
  // false.
  if (started) run.writer.Discard();
  // An empty reason ends the run as failed without a message box, as Finish does when no page was
  // added.
  if (!reason.empty()) modMainStart::ShowGuardedBox(reason, tk::vbExclamation, "");
  run.window.FinalizarProgreso(true, run.leftOut);
  return CreateOutcome::Failed;
}

// Ends the run without a message box and with the window's error flag false, which sets it apart
// from Fail.
CreateOutcome Cancel(Run& run) {
  ui::WaitSeconds(kCancelPauseSeconds);
  run.writer.Discard();
  run.window.FinalizarProgreso(false, run.leftOut);
  return CreateOutcome::Cancelled;
}

// The marker, the slideshow and the description, each when the job's settings ask for it.
AddResult AddSideFiles(Run& run) {
  // All three texts are built here, before the first is added; one that is not wanted is nullopt
  // and is skipped below.
  const std::pair<std::string_view, std::optional<std::string>> sideFiles[] = {
      {modCreatedSideFiles::kImprovedMarkerName, modCreatedSideFiles::ImprovedMarkerFile()},
      {modCreatedSideFiles::kPresentationFileName, modCreatedSideFiles::PresentationFile()},
      {modCreatedSideFiles::kFileInfoName, modCreatedSideFiles::FileInfoFile()},
  };
  for (const auto& [name, bytes] : sideFiles) {
    if (!bytes) continue;
    modMainStart::TempFolderReady();  // the rar program takes files from there; without one a side file is left out
    const AddResult result = run.writer.AddBytes(*bytes, std::string(name), false);
    // Only these two results stop the run. A side file that comes back Unreadable is passed over
    // and is not counted in leftOut, which counts pages.
    if (result == AddResult::Failed || result == AddResult::Cancelled) return result;
  }
  return AddResult::Added;
}

void EmptyBox(tk::PictureBox& box) {
  box.SetPicture(nullptr);
  box.SetWidth(1);
  box.SetHeight(1);
}

// The page decoded (improved when asked) and saved in the job's format in the temporary folder.
std::optional<PageFile> ConvertPage(const Run& run, const std::string& page, const std::string& name) {
  // This picture box is shared with page extraction, so it is borrowed for one page and emptied
  // before returning.
  tk::PictureBox& box = tk::FormOf<frmResources>().PictureExtraerMejora;
  const int16_t format = modMainStart::CreateImageFormat;
  std::optional<PageFile> converted;
  if (modVisualFunctions::LoadPageImage(box, page, run.list.Tag(), modProcessProgress::JobPageLoad(run.improve))
          .found &&
      modMainStart::TempFolderReady()) {
    const std::string target = modMainStart::InTempFolder(name);
    if (modSaveGDIProperties::SaveImageConverted(box, target, modSaveGDIProperties::ExifSourceOfPage(page), false,
                                                 format) == modSaveGDIProperties::kSaved) {
      // Path and entry name go through the same function, so the extension in the archive matches
      // the file that was saved.
      converted = PageFile{modSaveGDIProperties::ConvertedImageName(target, format),
                           modSaveGDIProperties::ConvertedImageName(name, format), true};
    }
  }
  // Reached after success and failure alike, so the decoded picture is released before the next
  // page.
  EmptyBox(box);
  return converted;
}

// The page's own file: the image file, the worker's copy, or the entry extracted from the open
// archive into the temporary folder.
std::optional<PageFile> PageAsItIs(const Run& run, const std::string& page, const std::string& name) {
  // Outside an archive the page text is itself a file path. That file is not a product of this
  // run, hence temporary is false.
  if (modMainStart::OpenMode != modMainStart::OpenModes::Archive) {
    if (modManageFiles::IsExistingFile(page)) return PageFile{page, name, false};
    return std::nullopt;
  }
  std::string workerCopy;
  // A copy already extracted by a worker saves a second extraction. It is not marked temporary
  // either, since this run did not make it.
  if (modMultiThreadingExtract::GetPreExtractedFile(page, workerCopy)) return PageFile{workerCopy, name, false};
  if (!modMainStart::TempFolderReady()) return std::nullopt;
  const std::string folder = modManageFiles::AddBackslash(modMainStart::TempFolder);
  // An extractor may answer True and leave no file (a wrong password): only a file counts.
  if (containers::ExtractPageOfKind(modMainStart::ArchiveKind, run.list.Tag(), page, folder, name, false) &&
      modManageFiles::IsExistingFile(folder + name)) {
    return PageFile{folder + name, name, true};
  }
  return std::nullopt;
}

std::optional<PageFile> ObtainPage(const Run& run, const std::string& page, const std::string& name) {
  if (run.improve || modMainStart::CreateImageFormat != 0) {
    // A conversion that fails does not lose the page: it falls through and the page goes in with
    // its own file and format.
    if (std::optional<PageFile> converted = ConvertPage(run, page, name)) return converted;
  }
  return PageAsItIs(run, page, name);
}

CreateOutcome AddPages(Run& run) {
  const int32_t count = run.list.ListCount();
  // Numbers go in front only when the list is not already sorted, so that the entry names keep the
  // list's order.
  const bool numbered = !containers::IsFilesInListSorted(run.list);
  for (int32_t i = 0; i < count; ++i) {
    const std::string page = run.list.List(i);
    // The result is not needed here, because the steps that use the folder ask again and give up
    // on their own.
    modMainStart::TempFolderReady();
    const std::optional<std::string> entry = EntryName(page, run.isZip, i, count, numbered);
    std::string shown = entry.value_or(LastLevel(page));
    const std::optional<PageFile> file = entry ? ObtainPage(run, page, *entry) : std::nullopt;
    AddResult result = AddResult::Unreadable;
    if (file) {
      shown = file->name;
      result = run.writer.AddFile(file->path, file->name, run.encrypt, file->temporary);
    }
    // A writer's failure ends the run, while an Unreadable page is only counted and the loop goes
    // on. A Cancelled result is neither counted nor taken as added; the window's flag, tested at
    // the end of the pass, ends the run.
    if (result == AddResult::Failed) return Fail(run, run.writer.Failure());
    if (result == AddResult::Unreadable) ++run.leftOut;
    run.anyAdded = run.anyAdded || result == AddResult::Added;
    // The window was started with the first page's name, so only later pages advance it: 5 pages
    // make one start and 4 steps.
    if (i != 0) run.window.AumentarProgreso(shown);
    if (run.window.m_bCreacionCancelada) return Cancel(run);
  }
  return CreateOutcome::Built;
}

CreateOutcome Finish(Run& run, const std::string& archivePath) {
  // An archive of side files alone is no comic.
  if (!run.anyAdded) return Fail(run, "");
  // A finish that fails while Cancel is set counts as cancelled, so the user gets no error box for
  // a stop they asked for.
  if (!run.writer.Finish()) {
    if (run.window.m_bCreacionCancelada) return Cancel(run);
    return Fail(run, run.writer.Failure());
  }
  // The writer's word is not enough: Built is reported only when a readable file stands at the
  // path.
  if (!platform::IsReadableRegularFile(archivePath)) return Fail(run, kArchiveMissing + archivePath);
  run.window.FinalizarProgreso(false, run.leftOut, /*built=*/true);
  return CreateOutcome::Built;
}

}  // namespace

bool ImprovePages(const std::string& container) {
  return !cfg::Is(cfg::kWriteImprovedSlot, 0) && modProcessProgress::JobImprovementWanted(container);
}

std::optional<std::string> EntryName(const std::string& page, bool isZip, int32_t index, int32_t count, bool numbered) {
  std::string name = LastLevel(page);
  // These names are refused before numbering, which would otherwise turn ".." into "01_..".
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return std::nullopt;
  if (isZip) {
    std::replace(name.begin(), name.end(), '[', '(');
    std::replace(name.begin(), name.end(), ']', ')');
  }
  if (numbered) {
    // With 250 pages, index 6 gives "7", padded to "007", so "[a]1.jpg" becomes "007_(a)1.jpg" in
    // a ZIP archive.
    const size_t digits = count < 100 ? 2 : count < 1000 ? 3 : 4;
    std::string number = std::to_string(index + 1);
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    name = number + "_" + name;
  }
  return name;
}

CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& archivePath) {
  return CreateCompressedFile(true, list, archivePath, "");
}

CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& archivePath, const std::string& rarProgram) {
  return CreateCompressedFile(false, list, archivePath, rarProgram);
}

CreateOutcome CreateCompressedFile(bool isZip, tk::ListBox& list, const std::string& archivePath,
                                   const std::string& rarProgram) {
  using namespace modMainStart;
  // Mode 0 leaves before the progress window is touched, so that window gets neither a start nor
  // an end.
  if (CreatePasswordMode == 0) return CreateOutcome::Cancelled;
  tk::DoEvents();
  frmProgressCreateCb& window = tk::FormOf<frmProgressCreateCb>();
  // Outlives the writer: a run killed before the archive is whole leaves it for a later start.
  core::CreationRecord record;
  const std::unique_ptr<ArchiveWriter> writer = MakeWriter(isZip, rarProgram, window);
  writer->TellCreationTo(&record);
  // Pages are encrypted only in mode 2 with a password that is not empty; in other modes a
  // password still stored has no effect on them.
  Run run{isZip, list, window, *writer, CreatePasswordMode == 2 && !CreatePassword.empty(), ImprovePages(list.Tag())};

  const int32_t count = list.ListCount();
  // The window takes a 16-bit total, so 40000 pages are announced as 32767. It starts before the
  // checks below because Fail reports through it.
  window.IniciarProgreso(archivePath, count > 0 ? LastLevel(list.List(0)) : "",
                         static_cast<int16_t>(std::min<int32_t>(count, INT16_MAX)));
  if (const std::optional<std::string> problem = PasswordProblem(run)) return Fail(run, *problem, false);
  if (!writer->Open(archivePath)) return Fail(run, writer->Failure(), false);

  const AddResult sideFiles = AddSideFiles(run);
  if (sideFiles == AddResult::Failed) return Fail(run, writer->Failure());
  if (sideFiles == AddResult::Cancelled) return Cancel(run);
  const CreateOutcome pages = AddPages(run);
  // Built means here only that the pages went through. With another outcome AddPages has already
  // ended the window and discarded the archive, so nothing more may be done.
  if (pages != CreateOutcome::Built) return pages;
  return Finish(run, archivePath);
}

}  // namespace modCreateCompressedFile
