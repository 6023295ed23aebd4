// Extracting pages to a folder, run through the extraction progress window as the extract
// command runs it, on archives and folders made at test time.
#include "containers/jobs/modExtractPages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "PictureFixtures.h"
#include "RarFixture.h"
#include "ZipTestSupport.h"
#include "app/ProgramJobRunners.h"
#include "containers/DocumentReaders.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modXLibrary.h"
#include "platform/codecs/Exif.h"
#include "support/ArchiveStandIns.h"
#include "support/EndRequest.h"
#include "support/Placements.h"
#include "support/TestFolders.h"
#include "ui/ResourcePictures.h"
#include "ui/frmResources.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
namespace jobs = modProcessProgress;
using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes
using Texts = std::vector<std::string>;

// On success the run adds the destination to this text, so tests compare it with the folder joined
// on.
const std::string kAllExtracted = "Image files successfully extracted to ";
const std::string kNotAll = "Some files have not been extracted";

// The width makes pages distinguishable: two widths give different bytes, and a decoded result can
// be traced to its source.
std::string JpegPage(int width) {
  return pictest::Jpeg(pictest::Sample(width, 30));
}

// Bytes that are no picture give a null image of width 0, so a failed decode shows up in the width
// check.
QImage Decoded(const std::string& bytes) {
  return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The format a file's first bytes name.
std::string FormatOf(const std::string& bytes) {
  // The content is judged and not the extension, so a page that was renamed without being
  // converted would be caught.
  if (bytes.starts_with("\x89PNG")) return "png";
  if (bytes.starts_with("\xFF\xD8")) return "jpeg";
  if (bytes.starts_with("BM")) return "bmp";
  return "?";
}

// The files of a folder and their bytes, by name.
Files FilesIn(const std::string& folder) {
  // A directory is read in no fixed order, so the result is sorted by name to be comparable. The
  // order is by byte, which puts "Comic_Chapter2" before "Comic_p1".
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files.emplace_back(entry.path().filename().string(), pmtest::ReadFile(entry.path().string()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Records the folders a run reports as recently used; an empty list shows that a run broke off
// before reporting.
struct RecordingOpener : core::OpenerHooks {
  Texts recent;
  void AñadirReciente(const std::string& path) override { recent.push_back(path); }
};

struct ReplaceAnswer : core::CoreHooks {
  bool yes = false;
  int asked = 0;
  bool AskShellQuestion(core::ShellQuestion question, const std::string&) override {
    // Replace questions alone are counted, though any other question gets the same answer.
    asked += question == core::ShellQuestion::ReplaceFile;
    return yes;
  }
};

// The program's page loader, with a filter that shows it ran: the page becomes 3 x 2 pixels.
struct MarkingLoader : imaging::ImagingHooks {
  int filtered = 0;
  // Runs just before the real loading, so a test can change the program's state between the choice
  // of a page and its decoding.
  std::function<void()> beforeLoad;
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& page,
                                                   const std::string& container,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    if (beforeLoad) beforeLoad();
    return ImagingHooks::LoadPageImage(target, page, container, options);
  }
  modVisualFunctions::FilterResult ApplyImageFilters(tk::PictureBox& target, bool /*normalColour*/) override {
    ++filtered;
    // The six values are the 3 x 2 pixels. No test page is 3 wide, so that width in a written file
    // proves the filtered picture was the one saved.
    target.SetPicture(tk::MakePicture(tk::Bitmap32(3, 2, std::vector<uint32_t>(6, 0xFF0000))));
    return {};
  }
};

// The real ZIP extractor, with a hook into its extraction.
struct WatchedZipRow {
  std::function<void(const std::string& folder, const std::string& fileName)> duringZipExtraction;
  // `real` is taken while the row is still the original, before the replacement goes in; looking
  // it up inside the lambda would find the replacement itself. The lambda also holds `this`, so
  // the object must stay where it was built.
  pmtest::ScopedReaderRow row{containers::kZipKind,
                              [this, real = containers::ArchiveReaderOfKind(containers::kZipKind).extract](
                                  const std::string& archive, const std::string& entry, const std::string& folder,
                                  const std::string& fileName, bool showErrors) {
                                // The real extraction comes first, so the hook finds the file
                                // already in the work folder. Its result is passed on unchanged
                                // unless the hook throws.
                                const bool extracted = real(archive, entry, folder, fileName, showErrors);
                                if (duringZipExtraction) duringZipExtraction(folder, fileName);
                                return extracted;
                              }};
};

// Gives each test an empty destination, its own work folder and hooks that watch the run. By
// default earlier files are replaced without a question, and neither naming rules nor improvements
// are on, so a page is a plain copy until a test asks for more.
class ExtractPagesTest : public ArchiveTest {
 protected:
  ExtractPagesTest() : resources(tk::FormOf<frmResources>()), destination(pmtest::FreshFolder("dest")) {
    // The run takes its destination from this global, not from the job, so a test that changes the
    // folder must change it here.
    modMainStart::ExtractDestFolder = destination;
    modMainStart::ExtractOverwrite = true;
    modMainStart::TempFolder = modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
    for (int slot : {86, 230, 290, 306, 307, 308}) modMainStart::AppConfig.Slot(slot) = "0";
    modMainStart::AppConfig.Slot(cfg::kSaveQualitySlot) = "1";
    modMainStart::AppConfig.Slot(cfg::kSevenZipSlot) = ziptest::SevenZipProgram();
    modXLibrary::GdiPlusStarted = 1;
  }
  ~ExtractPagesTest() override {
    jobs::JobList = nullptr;
    modXLibrary::GdiPlusStarted = 0;
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    // Page names may hold folders, such as "Chapter2/p2.jpg", which have to exist before the file
    // is written.
    fs::create_directories(fs::path(path).parent_path());
    pmtest::WriteFile(path, bytes);
    return path;
  }
  // A comic of `kind` holding the files, made by the real tool (RAR: the test writer), opened as
  // the viewer opens it.
  void OpenArchive(int16_t kind, const std::string& name, const Files& files, const std::string& password = "") {
    // A fresh folder for each archive: the 7z branch packs everything in it, so files of an
    // earlier call would end up in the new comic.
    const std::string source = pmtest::FreshFolder("src");
    for (const auto& [file, bytes] : files) {
      fs::create_directories(fs::path(source + "/" + file).parent_path());
      pmtest::WriteFile(source + "/" + file, bytes);
    }
    const std::string path = folder + "/" + name;
    fs::remove(path);  // the tools add to an archive that is there
    if (kind == containers::kRarKind) {
      std::vector<rartest::RarEntry> entries;
      for (const auto& [file, bytes] : files) entries.push_back({file, bytes});
      rartest::WriteRar(path, rartest::RarFormat::Rar5, entries);
    } else if (kind == containers::kZipKind && !password.empty()) {
      // A fixed encryption header: zip's random one lets one wrong password in 256 pass the
      // check byte and fail later as damaged data.
      ziptest::FakeArchive archive;
      for (const auto& [file, bytes] : files)
        archive.entries.push_back(
            {.name = file, .data = ziptest::Bytes(bytes.begin(), bytes.end()), .password = password});
      ASSERT_TRUE(ziptest::WriteBytes(path, ziptest::BuildZip(archive)));
    } else if (kind == containers::kZipKind) {
      // The tool runs inside the source folder with relative names, so entries are stored as
      // "Chapter2/p2.jpg" and in the order given.
      std::vector<std::string> args = {"zip", "-q", "-X", path};
      for (const auto& file : files) args.push_back(file.first);
      ASSERT_TRUE(ziptest::RunTool(source, args));
    } else {
      ASSERT_TRUE(ziptest::RunTool(source, {ziptest::SevenZipProgram(), "a", "-bd", path, "."}));
    }
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = kind;
    std::string info, presentation;
    // Listing goes through the reader of the kind and fills the page list as opening a comic does.
    // A failed ASSERT leaves this helper only; the calling test goes on with whatever the list
    // holds.
    ASSERT_TRUE(containers::ArchiveReaderOfKind(kind).list(path, Pages(), false, true, false, info, presentation));
    // The run finds the archive through the tag of the list it is given, so any other list used
    // for a job needs the same tag.
    Pages().SetTag(path);
  }
  // Image files of a folder as the page list of `openMode` (1 images, 3 a converted PDF, 4 video frames).
  void OpenFiles(modMainStart::OpenModes openMode, const Files& files) {
    modMainStart::OpenMode = openMode;
    Pages().Clear();
    // Here the items are full paths of files, unlike the entry names of a ZIP comic, and the tag
    // is their folder.
    for (const auto& [file, bytes] : files) Pages().AddItem(Write(file, bytes));
    Pages().SetTag(folder);
  }
  tk::ListBox& Pages() { return resources.ListFilesToLoad; }

  // Runs positions first to last of `list` as the progress window does and gives its closing line.
  std::string Run(tk::ListBox& list, int16_t first, int16_t last) {
    // The job must be stored before the window is shown, because the window takes its work from
    // there. Positions count from 1 and include both ends.
    jobs::SetExtractJob(list, first, last, false);
    std::string closing;
    host.OnModal<frmProgressExtract>([&closing](frmProgressExtract& window) {
      // The line is read before the click that closes the window, while the label still holds the
      // result.
      closing = window.lblProgress.Caption();
      window.cmdAceptar.SetValue(true);
    });
    tk::FormOf<frmProgressExtract>().Show(tk::vbModal);
    return closing;
  }
  std::string RunAll() { return Run(Pages(), 1, static_cast<int16_t>(Pages().ListCount())); }

  // Whatever the run left in the work folder.
  Texts WorkFiles() const {
    // Searches subfolders too and counts files alone, so empty folders left in the work folder do
    // not matter.
    Texts left;
    for (const auto& entry : fs::recursive_directory_iterator(modMainStart::TempFolder)) {
      if (entry.is_regular_file()) left.push_back(entry.path().string());
    }
    return left;
  }

  frmResources& resources;
  std::string destination;
  // As with the loader below, the hook object stands before its scope, so it is uninstalled before
  // it is destroyed.
  RecordingOpener opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  MarkingLoader loader;
  imaging::ScopedImagingHooks loaderInstalled{loader};
  WatchedZipRow zipRow;
  pmtest::ScopedWorkerFolder worker;  // empty: the worker has no copy
};

TEST_F(ExtractPagesTest, UnchangedPagesAreCopiesOfTheirSourcesFromEveryKindOfDocument) {
  // The third page is no picture at all: it comes through intact only if unchanged pages are
  // copied byte for byte and never decoded.
  const Files pages = {{"p1.jpg", JpegPage(40)}, {"Chapter2/p2.jpg", JpegPage(41)}, {"p3.png", "not decoded"}};
  // Without a naming rule the folder inside the document is dropped, so "Chapter2/p2.jpg" is
  // written as "p2.jpg".
  const Files flat = {{"p1.jpg", pages[0].second}, {"p2.jpg", pages[1].second}, {"p3.png", pages[2].second}};
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"cbz", [&] { OpenArchive(containers::kZipKind, "a.cbz", pages); }},
      {"cbr", [&] { OpenArchive(containers::kRarKind, "a.cbr", pages); }},
      {"cb7", [&] { OpenArchive(containers::k7ZipKind, "a.cb7", pages); }},
      {"a folder of images", [&] { OpenFiles(modMainStart::OpenModes::Images, pages); }},
      {"a converted PDF", [&] { OpenFiles(modMainStart::OpenModes::Pdf, pages); }},
      {"video frames", [&] { OpenFiles(modMainStart::OpenModes::Video, pages); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty destination; otherwise the files of the case before would
    // satisfy the comparison.
    fs::remove_all(destination);
    fs::create_directory(destination);
    modMainStart::SessionImagesExtracted = 0;
    opener.recent.clear();
    c.open();
    EXPECT_EQ(RunAll(), kAllExtracted + destination);
    EXPECT_EQ(FilesIn(destination), flat);
    EXPECT_EQ(modMainStart::SessionImagesExtracted, 3);
    EXPECT_EQ(opener.recent, Texts{destination});
    // Pages pass through the work folder on their way, and nothing of them may stay there.
    EXPECT_EQ(WorkFiles(), Texts{});
  }
  // Loaded pages would have met the filter only with improvements on; here it must not have run
  // for any document kind.
  EXPECT_EQ(loader.filtered, 0);
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// An extracted page is the user's file like any other: a new one gets 0666 less the umask, whatever
// the mode of the work file it came from, and a file it replaces keeps its own mode.
TEST_F(ExtractPagesTest, ExtractedPagesHaveTheModesOfTheUsersOwnFiles) {
  // With this mask a new file gets 0666 without 027, which is 0640. That differs from 0600 and
  // 0604 below, so each mode points to one origin.
  const pmtest::ScopedUmask mask(027);
  struct Case {
    const char* name;
    std::function<void()> open;
    int16_t format = 0;
  };
  const Files page = {{"p1.jpg", JpegPage(40)}};
  const Case cases[] = {
      {"cbz", [&] { OpenArchive(containers::kZipKind, "a.cbz", page); }},
      {"cbr", [&] { OpenArchive(containers::kRarKind, "a.cbr", page); }},
      {"cb7", [&] { OpenArchive(containers::k7ZipKind, "a.cb7", page); }},
      {"an image of the user's own, private",
       [&] {
         OpenFiles(modMainStart::OpenModes::Images, page);
         // The source is private to its owner; a copy that carried the mode along would come out
         // as 0600 instead of 0640.
         chmod(Pages().List(0).c_str(), 0600);
       }},
      {"a converted page", [&] { OpenFiles(modMainStart::OpenModes::Images, page); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::ExtractImageFormat = c.format;
    // Format 2 writes PNG, so the converted page, and the old file it replaces, have another
    // extension.
    const std::string target = destination + (c.format == 2 ? "/p1.png" : "/p1.jpg");
    for (const bool replacing : {false, true}) {
      SCOPED_TRACE(replacing ? "over a file of mode 0604" : "a new file");
      fs::remove_all(destination);
      fs::create_directory(destination);
      if (replacing) {
        ASSERT_TRUE(pmtest::WriteFile(target, "the old page"));
        // The mode is set after writing, because the umask would have a say in the mode of a file
        // being created.
        chmod(target.c_str(), 0604);
      }
      c.open();
      EXPECT_EQ(RunAll(), kAllExtracted + destination);
      // Shows that the page really was replaced; an untouched old file would have mode 0604 as
      // well.
      EXPECT_NE(pmtest::ReadFile(target), "the old page");
      EXPECT_EQ(pmtest::ModeOf(target), replacing ? 0604u : 0640u);
    }
  }
}

TEST_F(ExtractPagesTest, TheContainerPrefixNamesTheEntrysFolderInsideTheArchive) {
  struct ShowsFolders : RecordingArchiveHooks {
    bool ShowsLastFolder() override { return true; }
  } folders;
  containers::ScopedArchiveHooks foldersInstalled(folders);
  // Turns the container prefix on, and the hook above adds the entry's last folder to it.
  modMainStart::AppConfig.Slot(306) = "1";
  const Files pages = {{"p1.jpg", "one"}, {"Chapter2/p2.jpg", "two"}};
  // The two kinds reach the same names by different ways: a ZIP entry already has a path relative
  // to the archive, while a 7z page is an unpacked file whose work folder has to be left out of
  // the name.
  for (int16_t kind : {containers::kZipKind, containers::k7ZipKind}) {
    SCOPED_TRACE(kind);
    fs::remove_all(destination);
    fs::create_directory(destination);
    OpenArchive(kind, kind == containers::kZipKind ? "Comic.cbz" : "Comic.cb7", pages);
    EXPECT_EQ(RunAll(), kAllExtracted + destination);
    EXPECT_EQ(FilesIn(destination), (Files{{"Comic_Chapter2_p2.jpg", "two"}, {"Comic_p1.jpg", "one"}}));
  }
}

TEST_F(ExtractPagesTest, AWorkersCopyIsTakenExceptFrom7zAndTar) {
  // The copy and the stored entry have different bytes, so the written page tells which of them
  // was used.
  const std::string copy = worker.Copy("p1.jpg", "the worker's copy");
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "stored"}});
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(pmtest::ReadFile(destination + "/p1.jpg"), "the worker's copy");
  // The worker's file is copied and not moved away, since it may be needed again.
  EXPECT_EQ(pmtest::ReadFile(copy), "the worker's copy");

  // The copy is still there, but a 7z page always comes from the archive.
  OpenArchive(containers::k7ZipKind, "a.cb7", {{"p1.jpg", "stored"}});
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(pmtest::ReadFile(destination + "/p1.jpg"), "stored");
  EXPECT_EQ(pmtest::ReadFile(copy), "the worker's copy");
}

TEST_F(ExtractPagesTest, ConvertedAndImprovedPagesAreDecodedAndWritten) {
  const std::string heic = pictest::Heif(pictest::Sample(40, 30), pictest::HeifCodec::Hevc);
  const int placeholderWidth = ResourcePictures::kPlaceholderWidth;
  struct Case {
    const char* name;
    std::string page, bytes;
    int16_t format;
    // Switches on both the colour normalisation and the use of improvements on extraction; the
    // loop below sets the two slots together.
    bool normalise;
    std::string target;
    const char* writtenFormat;
    int width;  // of the written picture
    int filtered;
  };
  // Format 0 keeps the page's own, 1 is JPEG, 2 PNG and 4 BMP. Width 40 means converted without
  // the filter, 3 means filtered. HEIC with format 0 is written as JPEG. A broken page is written
  // as the placeholder picture, and the filter is not run on it even with improvement on.
  const Case cases[] = {
      {"to PNG", "page.jpg", JpegPage(40), 2, false, "page.png", "png", 40, 0},
      {"JPEG to JPEG keeps its name", "Cover.JPEG", JpegPage(40), 1, false, "Cover.JPEG", "jpeg", 40, 0},
      {"PNG to JPEG", "Cover.png", pictest::Png(pictest::Sample(40, 30)), 1, false, "Cover.jpg", "jpeg", 40, 0},
      {"improved, format kept", "page.jpg", JpegPage(40), 0, true, "page.jpg", "jpeg", 3, 1},
      {"improved to BMP", "page.jpg", JpegPage(40), 4, true, "page.bmp", "bmp", 3, 1},
      {"HEIC improved becomes JPEG", "photo.heic", heic, 0, true, "photo.jpg", "jpeg", 3, 1},
      {"undecodable: the placeholder", "broken.jpg", "no picture", 2, true, "broken.png", "png", placeholderWidth, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // HEIC depends on the codecs of the machine: without bytes from the encoder, or without a
    // decoder, the case is left out rather than failed.
    if (c.bytes.empty() || (c.page == "photo.heic" && !pictest::HeifHevcDecoderPresent())) continue;
    fs::remove_all(destination);
    fs::create_directory(destination);
    loader.filtered = 0;
    modMainStart::ExtractImageFormat = c.format;
    modMainStart::AppConfig.Slot(cfg::kNormColorSlot) = c.normalise ? "1" : "0";
    modMainStart::AppConfig.Slot(230) = c.normalise ? "1" : "0";
    OpenArchive(containers::kZipKind, "a.cbz", {{c.page, c.bytes}});
    EXPECT_EQ(RunAll(), kAllExtracted + destination);
    const Files written = FilesIn(destination);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, c.target);
    // Even JPEG to JPEG must give new bytes; equal ones would mean the page was copied instead of
    // written anew.
    EXPECT_NE(written[0].second, c.bytes);
    const QImage picture = Decoded(written[0].second);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(FormatOf(written[0].second), c.writtenFormat);
    EXPECT_EQ(loader.filtered, c.filtered);
    EXPECT_EQ(WorkFiles(), Texts{});
    // The picture box used for the work is emptied after the run, so it does not hold on to the
    // last page.
    EXPECT_TRUE(resources.PictureExtraerMejora.Picture() == nullptr);
  }
}

// A converted page takes the EXIF items of its file while pages are turned by them; its pixels are
// not turned, so the orientation item goes along. An archive's entry is no file to take them from.
TEST_F(ExtractPagesTest, AConvertedPageTakesItsFilesExifItemsOnlyWhilePagesAreTurnedByThem) {
  const std::string taken = "2021:05:04 10:11:12";
  // Orientation 6 and a known date are put in, so the block found in the result can be told from
  // one made up on the way.
  const std::string photo = pictest::Jpeg(pictest::Sample(40, 30), {.exifBlock = pictest::PhotoExifBlock(6, taken)});
  struct Case {
    const char* name;
    int16_t kind;  // -1: a folder of images
    std::string turnByExif;
    bool items;
  };
  const Case cases[] = {
      {"images, turned by EXIF", -1, "1", true},
      {"images, not turned", -1, "0", false},
      {"an unpacked 7z archive's file", containers::k7ZipKind, "1", true},
      {"a ZIP archive's entry", containers::kZipKind, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(destination);
    fs::create_directory(destination);
    // PNG forces the page to be written anew. A plain copy would carry its EXIF block along in any
    // case and prove nothing.
    modMainStart::ExtractImageFormat = 2;
    modMainStart::AppConfig.Slot(cfg::kExifTurnSlot) = c.turnByExif;
    if (c.kind < 0)
      OpenFiles(modMainStart::OpenModes::Images, {{"photo.jpg", photo}});
    else
      OpenArchive(c.kind, "a.cb" + std::string(c.kind == containers::kZipKind ? "z" : "7"), {{"photo.jpg", photo}});
    EXPECT_EQ(RunAll(), kAllExtracted + destination);
    const std::string block = codecs::EmbeddedExifBlock(pmtest::ReadFile(destination + "/photo.png"));
    EXPECT_EQ(!block.empty(), c.items);
    if (c.items) {
      EXPECT_EQ(codecs::ReadExifBlock(block).dateTimeOriginal, taken);
      // The value is still 6, not reset to 1, because the written pixels have not been turned.
      EXPECT_EQ(codecs::ReadExifBlock(block).orientation, 6);
    }
  }
}

TEST_F(ExtractPagesTest, FailedPagesAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> spoil;  // before the run, after p1.jpg and p2.jpg were listed
    Files written;
  };
  // First, the renamed item matches no entry, but the second page still comes out. Next, one item
  // is removed, so position 1 is p2.jpg and position 2 lies past the end. Then the destination is
  // a folder that does not exist and must not be made. Last, the prefix "../" gives no usable
  // target name for either page.
  const Case cases[] = {
      {"an entry missing from the archive", [this] { Pages().SetList(0, "gone.jpg"); }, {{"p2.jpg", "two"}}},
      {"a page past the list's end", [this] { Pages().RemoveItem(0); }, {{"p2.jpg", "two"}}},
      {"a copy that fails", [this] { modMainStart::ExtractDestFolder = destination + "/removed"; }, {}},
      {"a prefix leading elsewhere",
       [] {
         modMainStart::AppConfig.Slot(307) = "1";
         modMainStart::AppConfig.Slot(271) = "../";
       },
       {}},
  };
  // This is where "../p1.jpg" would land if the prefix were simply joined to the destination.
  const fs::path outside = fs::path(destination).parent_path() / "p1.jpg";
  const fs::path outsideWork = fs::path(modMainStart::TempFolder).parent_path().parent_path() / "p1.jpg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(destination);
    fs::create_directory(destination);
    // The third case changes this global and the fourth the prefix slot, so both are set back
    // before each case.
    modMainStart::ExtractDestFolder = destination;
    modMainStart::SessionImagesExtracted = 0;
    opener.recent.clear();
    modMainStart::AppConfig.Slot(307) = "0";
    OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}});
    c.spoil();
    // The range is fixed at 1 to 2 rather than taken from the list, which one case has shortened
    // to a single item.
    EXPECT_EQ(Run(Pages(), 1, 2), kNotAll);
    EXPECT_EQ(FilesIn(destination), c.written);
    EXPECT_EQ(modMainStart::SessionImagesExtracted, static_cast<int32_t>(c.written.size()));
    // Failed pages do not keep the folder from being reported as recent, not even when none was
    // written; the global is compared because one case has changed it.
    EXPECT_EQ(opener.recent, Texts{modMainStart::ExtractDestFolder});
    EXPECT_EQ(WorkFiles(), Texts{});
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(outsideWork));
    EXPECT_FALSE(fs::exists(destination + "/removed"));
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(ExtractPagesTest, AWrongPasswordFailsThePage) {
  OpenArchive(containers::kZipKind, "locked.cbz", {{"p1.jpg", "one"}}, "secret");
  // The password is read when the run starts, not when the comic was listed, so the same open
  // comic can be tried twice.
  modMainStart::ArchivePassword = "wrong";
  EXPECT_EQ(RunAll(), kNotAll);
  // The failed attempt must not leave an empty or partly written page under the name.
  EXPECT_EQ(FilesIn(destination), Files{});
  modMainStart::ArchivePassword = "secret";
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(FilesIn(destination), (Files{{"p1.jpg", "one"}}));
}

TEST_F(ExtractPagesTest, ADeclinedReplaceKeepsTheOldFileWithoutAnError) {
  ReplaceAnswer answer;
  core::ScopedCoreHooks answerInstalled(answer);
  // With this off, a name already taken leads to the question that `answer` replies to.
  modMainStart::ExtractOverwrite = false;
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "new"}});
  pmtest::WriteFile(destination + "/p1.jpg", "old");
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(pmtest::ReadFile(destination + "/p1.jpg"), "old");
  // The page the user declined to replace still counts as handled, so the total is 1 although
  // nothing was written.
  EXPECT_EQ(modMainStart::SessionImagesExtracted, 1);
  answer.yes = true;
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(pmtest::ReadFile(destination + "/p1.jpg"), "new");
  // One question in each of the two runs: a refusal is not remembered for the next one.
  EXPECT_EQ(answer.asked, 2);
}

// What stands under a page's name in the destination is replaced by the page, never written
// through: another name of someone's file keeps that file's bytes, and a link to a folder takes
// no page into the folder it leads to (the page fails, the link stays).
TEST_F(ExtractPagesTest, APageNeverGoesThroughWhatStandsUnderItsName) {
  struct Case {
    const char* name;
    std::function<void(const std::string& page, const std::string& elsewhere)> plant;
    bool extracted;
    Files elsewhere;
  };
  const Case cases[] = {
      {"a second name of another file",
       [](const std::string& page, const std::string& elsewhere) {
         pmtest::WriteFile(elsewhere + "/their.jpg", "their file");
         // A hard link makes both names the same file, so opening the page's name and writing into
         // it would change their.jpg as well. The page must come in as a new file that takes over
         // the name.
         ASSERT_EQ(link((elsewhere + "/their.jpg").c_str(), page.c_str()), 0);
       },
       true,
       {{"their.jpg", "their file"}}},
      {"a link to another folder",
       [](const std::string& page, const std::string& elsewhere) { fs::create_directory_symlink(elsewhere, page); },
       false,
       {}},
  };
  // Opened once for both cases, since extraction does not change the archive or the page list.
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(destination);
    fs::create_directory(destination);
    const std::string page = destination + "/p1.jpg", elsewhere = pmtest::FreshFolder("elsewhere");
    c.plant(page, elsewhere);
    EXPECT_EQ(RunAll(), c.extracted ? kAllExtracted + destination : kNotAll);
    EXPECT_EQ(FilesIn(elsewhere), c.elsewhere);
    // The link is gone or kept exactly as the page succeeds or fails: a failed page must not
    // remove what the user had there.
    EXPECT_EQ(fs::is_symlink(page), !c.extracted);
    if (c.extracted) {
      EXPECT_EQ(FilesIn(destination), (Files{{"p1.jpg", "one"}}));
    }
  }
}

// A page that replaces a file is on the disk before it takes the name, and the destination once,
// after the last page; a new page is left to the system, so pages extracted into a new folder wait
// for no disk.
TEST_F(ExtractPagesTest, PagesOverEarlierFilesAreOnTheDiskBeforeTheirNames) {
  using Kind = platform::PlacementStep::Kind;
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}, {"p3.jpg", "three"}});
  // Two of the three names are taken, so one run shows both treatments side by side.
  for (const char* earlier : {"p2.jpg", "p3.jpg"}) pmtest::WriteFile(destination + "/" + earlier, "earlier");
  // Recording starts after the test's own files are written, so the steps below belong to the run.
  const platform::ScopedPlacementRecord record;
  EXPECT_EQ(RunAll(), kAllExtracted + destination);
  EXPECT_EQ(FilesIn(destination), (Files{{"p1.jpg", "one"}, {"p2.jpg", "two"}, {"p3.jpg", "three"}}));
  const std::vector<platform::PlacementStep> steps = record.Steps();
  // The new page waited for nothing; the folder went to the disk after it all the same, once.
  EXPECT_EQ(pmtest::PlacementOf(steps, destination + "/p1.jpg"),
            (pmtest::Placement{.renamed = true, .folderAfter = true}));
  for (const char* earlier : {"p2.jpg", "p3.jpg"})
    EXPECT_EQ(pmtest::PlacementOf(steps, destination + "/" + earlier), pmtest::kOnDisk) << earlier;
  // Three pages, two of them replacements, and yet one sync of the folder: it is done for the run
  // and not for each page.
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                          [&](const platform::PlacementStep& step) {
                            return step.kind == Kind::FolderSynced && step.path == destination;
                          }),
            1);
}

TEST_F(ExtractPagesTest, APageListedTwiceIsWrittenTwiceUnderTheReplaceRule) {
  ReplaceAnswer answer;
  answer.yes = true;
  core::ScopedCoreHooks answerInstalled(answer);
  modMainStart::ExtractOverwrite = false;
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}});
  // Chosen pages come in a list of their own, which may repeat a page as the document's list would
  // not.
  tk::ListBox& chosen = resources.CustomFileSource;
  // Without the document's tag the run could not tell which archive the chosen names belong to.
  chosen.SetTag(Pages().Tag());
  for (const char* page : {"p2.jpg", "p2.jpg"}) chosen.AddItem(page);
  EXPECT_EQ(Run(chosen, 1, 2), kAllExtracted + destination);
  EXPECT_EQ(FilesIn(destination), (Files{{"p2.jpg", "two"}}));
  EXPECT_EQ(modMainStart::SessionImagesExtracted, 2);
  // The first copy lands in an empty folder without a question; the second finds it there and
  // asks, so one question belongs to two written pages.
  EXPECT_EQ(answer.asked, 1);
}

TEST_F(ExtractPagesTest, FirstAboveLastWritesNothingAndSucceeds) {
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}});
  EXPECT_EQ(Run(Pages(), 2, 1), kAllExtracted);
  EXPECT_EQ(FilesIn(destination), Files{});
  // No position lies between 2 and 1, so no page is touched, but the run ends normally and the
  // destination is still reported.
  EXPECT_EQ(opener.recent, Texts{destination});
}

// The program's end asked for (a termination signal, the session's end) stops the run as Stop does.
// The second page would come from the worker's copy, past every reader that gives up at the end.
TEST_F(ExtractPagesTest, StopDuringTheFirstPageEndsTheRunAfterIt) {
  struct Case {
    const char* name;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"Stop", [] { tk::FormOf<frmProgressExtract>().cmdDetener.SetValue(true); }},
      {"the end asked", [] { platform::RequestEnd(); }},
  };
  worker.Copy("p2.jpg", "two");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The end request is a state of the whole process; without clearing it, the following case or
    // test would stop at once.
    const pmtest::EndRequestCleared cleared;
    fs::remove_all(destination);
    fs::create_directory(destination);
    opener.recent.clear();
    OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}});
    // The stop arrives inside the first page's extraction, after its file is there. That page is
    // still completed, and the second one is never begun.
    zipRow.duringZipExtraction = [&c](const std::string&, const std::string&) { c.stop(); };
    EXPECT_EQ(RunAll(), kNotAll);
    EXPECT_EQ(FilesIn(destination), (Files{{"p1.jpg", "one"}}));
    EXPECT_EQ(opener.recent, Texts{destination});
  }
}

// Once the program's end is asked for, the page in hand is read no more (its decode gives up) and
// would come out as its placeholder: nothing is written for it, whatever its source.
TEST_F(ExtractPagesTest, APageReadOnceTheEndWasAskedGoesNowhere) {
  // A converted page has to be loaded, which is what brings `beforeLoad` into play; a plain copy
  // would pass the loader by.
  modMainStart::ExtractImageFormat = 2;  // PNG
  loader.beforeLoad = [] { platform::RequestEnd(); };
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"an image file",
       [this] {
         OpenFiles(modMainStart::OpenModes::Images, {{"p1.jpg", JpegPage(40)}});
       }},
      {"a comic's page",
       [this] {
         OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", JpegPage(40)}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::EndRequestCleared cleared;
    c.open();
    // No placeholder may be written here, unlike for a broken picture, because the page itself is
    // fine and was merely not read.
    EXPECT_EQ(RunAll(), kNotAll);
    EXPECT_EQ(FilesIn(destination), Files{});
    EXPECT_EQ(WorkFiles(), Texts{});
  }
}

TEST_F(ExtractPagesTest, AnUnexpectedFailureEndsTheRunWithoutARecentEntry) {
  OpenArchive(containers::kZipKind, "a.cbz", {{"p1.jpg", "one"}, {"p2.jpg", "two"}});
  zipRow.duringZipExtraction = [](const std::string& workFolder, const std::string& fileName) {
    // Makes sure there is a work file to clean up when the exception comes; otherwise the last
    // check would pass with nothing to prove.
    ASSERT_TRUE(fs::exists(workFolder + fileName));
    throw std::runtime_error("out of luck");
  };
  // The exception ends the run at the first page but does not escape from the window, which closes
  // with the usual failure text.
  EXPECT_EQ(RunAll(), kNotAll);
  EXPECT_EQ(FilesIn(destination), Files{});
  // Here the destination is not reported, in contrast to a run whose pages failed one by one.
  EXPECT_EQ(opener.recent, Texts{});
  EXPECT_EQ(WorkFiles(), Texts{});
}

}  // namespace
}  // namespace archivetest
