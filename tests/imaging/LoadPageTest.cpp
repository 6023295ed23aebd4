/*
 * Exercises the page loader from end to end: finding a page's bytes in a plain file, a worker's
 * copy or a fresh extraction, decoding them or choosing a placeholder, and finishing the picture
 * with turns, filters and ASCII art. Most tests loop over a table of cases. A case first sets the
 * open document in the modMainStart globals, prepares the fixture's worker folder and fake
 * extractor, and then loads into the slot. Those globals and fixture objects outlive one turn of
 * the loop, so what one case leaves behind has to be cleared or overwritten for the next.
 * Recording hooks and decoders are installed by scoped objects around the load.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PageLoadingFixture.h"
#include "PictureFixtures.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "imaging/modVisualFunctions.h"
#include "platform/EndRequest.h"
#include "platform/WorkPool.h"
#include "platform/shell/Thumbnails.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/PictureBox.h"
#include "support/EndRequest.h"

namespace pagetest {
namespace {

using modVisualFunctions::PageLoadOptions;

// Load results give sizes in twips while pictures count pixels, so a 30 pixel wide page is
// reported as 450 and the 497 pixel placeholder as 7455.
constexpr int kTwips = 15;  // per pixel, headless

// What most tests here load with. The EXIF turn is not mentioned, yet it follows Config 242 in
// loads made with these options.
const PageLoadOptions kSlotOptions{.showErrors = true, .applyFilters = true};

// Being found and being decodable are separate answers. Undecodable bytes still count as a found
// page, with code 1 and a 497 x 144 placeholder, while a page that is not found leaves the slot's
// picture alone.
TEST_F(PageLoadingTest, FindsThePageWhereverItIsAndLeavesNoTemporaryCopy) {
  const std::string picture = pictest::Png(pictest::Sample(30, 20)), junk = "not a picture";
  enum class Where { PlainFile, DeletedFile, WorkerCopy, Extracted, ExtractionFails };
  struct Case {
    const char* name;
    Where where;
    bool decodable;
    bool found;
    int width, height;  // what the slot holds, in pixels; 0: untouched
  };
  // When extraction fails the bytes never reach the loader, so both rows for it expect the same
  // outcome, decodable or not.
  const Case cases[] = {
      {"plain file", Where::PlainFile, true, true, 30, 20},
      {"plain file, undecodable", Where::PlainFile, false, true, 497, 144},
      {"plain file deleted after listing", Where::DeletedFile, true, false, 0, 0},
      {"worker's copy", Where::WorkerCopy, true, true, 30, 20},
      {"worker's copy, undecodable", Where::WorkerCopy, false, true, 497, 144},
      {"extracted", Where::Extracted, true, true, 30, 20},
      {"extracted, undecodable", Where::Extracted, false, true, 497, 144},
      {"extraction fails", Where::ExtractionFails, true, false, 0, 0},
      {"extraction fails, undecodable", Where::ExtractionFails, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes go to the disk, the worker's copy and the extractor, so the rows of one kind
    // differ only in where the page is.
    const std::string& bytes = c.decodable ? picture : junk;
    const bool archive = c.where != Where::PlainFile && c.where != Where::DeletedFile;
    modMainStart::OpenMode = archive ? modMainStart::OpenModes::Archive : modMainStart::OpenModes::Images;
    // Kind 1 goes to the zip extractor; the table of archive kinds further down lists the others.
    modMainStart::ArchiveKind = 1;
    // In an archive the page is an entry name and no such file is written. Otherwise it is the
    // full path of a file that exists at this point.
    std::string page = archive ? "Scans/p 01.png" : Write("page.png", bytes);
    // Written first and removed afterwards, so the path is a real one whose file has gone.
    if (c.where == Where::DeletedFile) std::filesystem::remove(page);
    // The archive cases share one entry name. Without this, the copy left by a worker's case would
    // be found by the extraction cases that follow it.
    worker_.Clear();
    // The path is kept to check after the load that the worker's copy was read but not deleted.
    const std::string workerCopy = c.where == Where::WorkerCopy ? worker_.Copy(page, bytes) : "";
    // Refusing in all other cases means that a page found there cannot have come from the
    // extractor.
    extractors_.extracts = c.where == Where::Extracted;
    extractors_.content = bytes;
    // A 5 x 5 picture matches neither the page nor the placeholder. Comparing the reference
    // afterwards shows that the slot still holds this very picture, not one that merely looks the
    // same.
    tk::Bitmap32 sentinel;
    sentinel.Allocate(5, 5);
    Slot().SetPicture(tk::MakePicture(sentinel));
    const tk::PictureRef before = Slot().Picture();

    const auto result = Load(page, kSlotOptions);
    EXPECT_EQ(result.found, c.found);
    if (c.found) {
      // Code 2 stands for a decoded picture and code 1 for a placeholder shown in its place.
      EXPECT_EQ(result.code, c.decodable ? 2 : 1);
      EXPECT_EQ(PlaceholderShown(), c.decodable ? "" : "plain");
      ASSERT_NE(Slot().Picture(), nullptr);
      EXPECT_EQ(Slot().Picture()->Width(), c.width);
      EXPECT_EQ(Slot().Picture()->Height(), c.height);
      EXPECT_EQ(result.width, c.width * kTwips);
      EXPECT_EQ(result.height, c.height * kTwips);
    } else {
      EXPECT_EQ(Slot().Picture(), before);
    }
    // This also holds when the extracted file could not be decoded: the temporary copy has to go
    // on the failing road too.
    EXPECT_TRUE(TempFiles().empty());
    if (!workerCopy.empty()) {
      EXPECT_TRUE(std::filesystem::exists(workerCopy));
    }
    // A copy that is already there wins even if it is junk: the loader shows the placeholder and
    // does not try a fresh extraction instead.
    if (c.where == Where::WorkerCopy) {
      EXPECT_TRUE(extractors_.calls.empty());
    }
    // The recorded calls pile up over the cases, and a later worker's copy case expects an empty
    // list.
    extractors_.calls.clear();
  }
}

// The thumbnail is made from the page's file wherever it is, and an extracted copy lasts until it
// is made; only pages outside the temporary folder leave an entry in the shared cache.
TEST_F(PageLoadingTest, ThumbnailsAreMadeFromThePagesFileWhereverItIs) {
  const std::string picture = pictest::Jpeg(pictest::Sample(600, 400));
  enum class Where { PlainFile, WorkerCopy, Extracted };
  struct Case {
    const char* name;
    Where where;
    // Whether the shared cache holds an entry after the load.
    bool stored;
  };
  const Case cases[] = {
      {"plain file", Where::PlainFile, true},
      {"worker's copy", Where::WorkerCopy, true},
      {"extracted", Where::Extracted, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode =
        c.where == Where::PlainFile ? modMainStart::OpenModes::Images : modMainStart::OpenModes::Archive;
    modMainStart::ArchiveKind = 1;
    // The case name is part of the file name, so each case looks up a cache entry of its own and
    // cannot meet one left by another.
    const std::string plain = Write(std::string("page ") + c.name + ".jpg", picture);
    worker_.Clear();
    // The file whose cache entry is looked up. For the worker's case that is the copy on disk,
    // because the entry is named after the file that was read and not after the entry in the
    // archive.
    const std::string read = c.where == Where::WorkerCopy ? worker_.Copy("Scans/p 01.jpg", picture) : plain;
    extractors_.content = picture;
    const auto result = Load(c.where == Where::PlainFile ? plain : "Scans/p 01.jpg", {.thumbnailSize = 150});
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.code, 2);
    ASSERT_NE(Slot().Picture(), nullptr);
    // The longer side is brought to the size asked and the other follows: 600 x 400 at 150 gives
    // 150 x 100.
    EXPECT_EQ(Slot().Picture()->Width(), 150);
    EXPECT_EQ(Slot().Picture()->Height(), 100);
    EXPECT_TRUE(TempFiles().empty());
    // An entry is a PNG named by the hash of the file's URI, so another path to the same bytes
    // would have another entry.
    const std::string entry =
        platform::ThumbnailCacheFolder() + "/large/" + platform::ThumbnailHash(platform::ThumbnailUri(read)) + ".png";
    EXPECT_EQ(std::filesystem::exists(entry), c.stored);
  }
}

// The last dot of the whole path counts, even when it belongs to a folder: "dir/a.b/pic" gives
// "b/pic" and "x.y/" gives "y/". No dot, or nothing after it, gives an empty string, as "noext"
// and "a/.." show.
TEST_F(PageLoadingTest, ThePageExtensionIsWhatFollowsTheLastDotInLowerCase) {
  struct Case {
    const char* page;
    const char* extension;
  };
  const Case cases[] = {
      {"Scans/p 01.jpg", "jpg"},
      {"Scans\\p 01.JPG", "jpg"},
      {"dir/a.b/pic", "b/pic"},
      {"noext", ""},
      {"Çafé Æ.PNG", "png"},
      {"漢字 ½.png", "png"},
      {"dir/", ""},
      {"a/..", ""},
      {"a/.", ""},
      {"x.y/", "y/"},
      {"x.y/..", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(modVisualFunctions::PageExtension(c.page), c.extension);
  }
}

// The extracted file is named after the last part of the entry, with ".pmtmp" put before the
// extension. For kinds 0 and 1 the name is also brought to plain letters, so "Çafé/Ñu.png" becomes
// "Nu.pmtmp.png", while kinds 2 and 3 keep "Ñu.pmtmp.png".
TEST_F(PageLoadingTest, EachArchiveKindExtractsUnderItsNameAndReadsItBack) {
  const std::string picture = pictest::Png(pictest::Sample(30, 20));
  struct Case {
    const char* name;
    int16_t kind;
    const char* page;
    const char* extractor;  // "" when none may be asked
    const char* fileName;
  };
  const Case cases[] = {
      {"RAR: look-alike name", 0, "Çafé/Ñu.png", "rar", "Nu.pmtmp.png"},
      {"ZIP: look-alike name", 1, "Çafé/Ñu.png", "zip", "Nu.pmtmp.png"},
      {"ACE: the name as it is", 2, "Çafé/Ñu.png", "ace", "Ñu.pmtmp.png"},
      {"7z or tar: the name as it is", 3, "Çafé/Ñu.png", "7z", "Ñu.pmtmp.png"},
      {"a folder entry is no page", 1, "dir/", "", ""},
      {"a name leading up is no page", 1, "a/..", "", ""},
  };
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  extractors_.content = picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::ArchiveKind = c.kind;
    // Needed before each load because the checks below count the calls and look at the first one.
    extractors_.calls.clear();
    const auto result = Load(c.page, kSlotOptions);
    // "dir/" has nothing after its last slash and "a/.." ends in a step up, so neither gives a
    // file name to write to. They must be turned down before any extractor is asked.
    if (*c.extractor == '\0') {
      EXPECT_FALSE(result.found);
      EXPECT_TRUE(extractors_.calls.empty());
      continue;
    }
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.code, 2);
    ASSERT_EQ(extractors_.calls.size(), 1u);
    EXPECT_EQ(extractors_.calls[0].kind, c.extractor);
    // The archive is asked for the entry under its unchanged name; the look-alike spelling is only
    // for the file on disk.
    EXPECT_EQ(extractors_.calls[0].entry, c.page);
    EXPECT_EQ(extractors_.calls[0].folder, modMainStart::TempFolder);
    EXPECT_EQ(extractors_.calls[0].fileName, c.fileName);
    // The extracted file is read into memory and deleted within the load, so nothing is left once
    // the result is back.
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(PageLoadingTest, TheTemporaryFolderIsMadeAgainWhenGoneAndNeverElsewhere) {
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  extractors_.content = pictest::Png(pictest::Sample(30, 20));
  // A path that was not created, standing for a temporary folder deleted while the program runs.
  modMainStart::TempFolder = folder_ + "/gone/";
  EXPECT_TRUE(Load("p.png", kSlotOptions).found);
  // The loader does not recreate the old path. It makes a new folder under the system's temporary
  // one and stores that in the global; `rfind(x, 0) == 0` asks whether the path starts with x.
  EXPECT_NE(modMainStart::TempFolder, folder_ + "/gone/");
  EXPECT_EQ(modMainStart::TempFolder.rfind(environment_.temp, 0), 0u) << modMainStart::TempFolder;
  EXPECT_TRUE(std::filesystem::is_directory(modMainStart::TempFolder));

  // No temporary folder can be made (the system's is a file): the page is not found, and nothing
  // is written anywhere else, the program's folder included.
  setenv("TMPDIR", Write("not-a-folder", "").c_str(), 1);
  // Without this the folder made by the first load would still serve, and the unusable TMPDIR
  // would not be noticed.
  modMainStart::TempFolder.clear();
  extractors_.calls.clear();
  EXPECT_FALSE(Load("p.png", kSlotOptions).found);
  // The folder has to be settled before extraction starts: with nowhere to write, the extractor
  // must not be called.
  EXPECT_TRUE(extractors_.calls.empty());
  EXPECT_TRUE(std::filesystem::is_empty(environment_.program));
}

// Turns, filters and art that show what they were asked.
class RecordingImaging : public imaging::ImagingHooks {
 public:
  // Only records; the picture is not turned. That is why a 40 x 20 page with orientation 6 still
  // reports a width of 40 in the tables below.
  void ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox&, int orientation) override {
    exifTurns.push_back(orientation);
    workBoxes.push_back(workBox.Name());
  }
  // Hands back a blank picture with the sides swapped, so a turn shows in the size: 40 x 20
  // becomes 20 x 40 and the reported width is 20.
  bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool, bool) override {
    turns.push_back(direction);
    const tk::Bitmap32& from = *source.Picture();
    tk::Bitmap32 turned;
    turned.Allocate(from.Height(), from.Width());
    target.SetPicture(tk::MakePicture(turned));
    return true;
  }
  // Crops the page to half its width, as a margin crop would.
  modVisualFunctions::FilterResult ApplyImageFilters(tk::PictureBox& target, bool normalColour) override {
    filters.push_back(normalColour);
    tk::Bitmap32 cropped;
    cropped.Allocate(target.Picture()->Width() / 2, target.Picture()->Height());
    target.SetPicture(tk::MakePicture(cropped));
    return {};
  }
  // The font size is written into the text and the two colour flags are folded into one number, so
  // a test can read from the result which settings arrived. The first flag wins if both are set.
  int16_t ConvertPictureToASCII(bool colourA, bool colourB, int32_t fontSize, tk::PictureBox&, tk::PictureBox&,
                                tk::PictureBox&, std::string& rtf, std::string& text) override {
    rtf = "{\\rtf art}";
    text = "art " + std::to_string(fontSize);
    colours = colourA ? 1 : colourB ? 2 : 0;
    return 1;
  }

  std::vector<int> exifTurns;
  std::vector<std::string> workBoxes;  // of the EXIF turns
  std::vector<tintrel_rotate_type> turns;
  std::vector<bool> filters;  // each run of the filters: with the colour improvement or without
  int colours = -1;           // the colour mode the art was asked in: 1, 2, 0 (neither); -1 before any
};

// The reported width tells when it is measured. It is 20 after a turn-all, so the turn comes
// before it, but it stays 40 where the filters halve the picture, so it does not follow the crop.
TEST_F(PageLoadingTest, FinishingTurnsFiltersAndConvertsOnlyWhenAsked) {
  const std::string jpeg = pictest::Jpeg(pictest::Sample(40, 20), {.exifOrientation = 6});
  const std::string webp = pictest::Webp(pictest::Sample(40, 20), true);
  struct Case {
    const char* name;
    // A reference to one of the strings declared in this test, which have to live as long as the
    // table.
    const std::string& bytes;
    const char* extension;
    // "1" lets the EXIF turn happen and "0" stops it; the caller's skipExif stops it even at "1".
    const char* exifSetting;  // Config 242
    PageLoadOptions options;
    // The orientation values handed to the hook. {1} means that the hook was called for a page
    // that needs no turn, and an empty list that it was not called at all.
    std::vector<int> exifTurns;
    std::vector<tintrel_rotate_type> turns;
    std::vector<bool> filters;  // with the colour improvement or without, per run
    const char* art;            // empty unless the page was converted
    // A thumbnail is not enlarged: the 40 pixel webp page stays 40 when 300 is asked, while the
    // jpg page shrinks to 16 when 16 is asked.
    int lastWidth;              // pixels: before any crop
  };
  const std::string junk = "junk";
  constexpr PageRotation kClockwise = PageRotation::QuarterClockwise;
  constexpr PageRotation kAnticlockwise = PageRotation::QuarterAnticlockwise;
  // clang-format off
  const Case cases[] = {
      {"the slot's load: EXIF turn, filters", jpeg, "jpg", "1", kSlotOptions,
       {6}, {}, {false}, "", 40},
      {"EXIF turns off in the settings", jpeg, "jpg", "0", kSlotOptions,
       {}, {}, {false}, "", 40},
      {"EXIF skipped by the caller", jpeg, "jpg", "1", {.applyFilters = true, .skipExif = true},
       {}, {}, {false}, "", 40},
      {"no filters asked", jpeg, "jpg", "1", {.normalColour = true},
       {6}, {}, {}, "", 40},
      {"the colour improvement on", jpeg, "jpg", "1", {.applyFilters = true, .normalColour = true},
       {6}, {}, {true}, "", 40},
      {"ASCII view on", jpeg, "jpg", "1", {.showErrors = true, .applyFilters = true, .toAscii = true},
       {6}, {}, {false}, "art 9", 40},
      {"turn-all clockwise", jpeg, "jpg", "1", {.applyFilters = true, .turnAll = kClockwise},
       {6}, {TINTREL_ROTATE_QUARTER_CLOCKWISE}, {false}, "", 20},
      {"turn-all anticlockwise", jpeg, "jpg", "1", {.turnAll = kAnticlockwise},
       {6}, {TINTREL_ROTATE_QUARTER_ANTICLOCKWISE}, {}, "", 20},
      {"a thumbnail of a webp page: decoded whole, EXIF turned, no filters", webp, "webp", "1",
       {.thumbnailSize = 300, .applyFilters = true, .toAscii = true, .normalColour = true},
       {1}, {}, {}, "", 40},
      {"a thumbnail of a jpg page: the thumbnailer's, EXIF turned, no filters", jpeg, "jpg", "1",
       {.thumbnailSize = 16, .applyFilters = true, .toAscii = true},
       {6}, {}, {}, "", 16},
      {"a placeholder is neither turned by EXIF nor filtered, nor converted", junk, "jpg", "1",
       {.showErrors = true, .applyFilters = true, .toAscii = true},
       {}, {}, {}, "", 497},
  };
  // clang-format on
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  // The font size from the settings, which comes back as the 9 in "art 9".
  modMainStart::AppConfig.Slot(317) = "9";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each case, so its lists start empty. It is declared before the scoped
    // hook and therefore outlives it.
    RecordingImaging imaging;
    imaging::ScopedImagingHooks useImaging(imaging);
    modMainStart::AppConfig.Slot(242) = c.exifSetting;
    const auto result = Load(Write(std::string("page.") + c.extension, c.bytes), c.options);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(imaging.exifTurns, c.exifTurns);
    EXPECT_EQ(imaging.turns, c.turns);
    EXPECT_EQ(imaging.filters, c.filters);
    EXPECT_EQ(result.asciiText, c.art);
    EXPECT_EQ(result.width, c.lastWidth * kTwips);
    // The work box gives its turned picture back.
    EXPECT_EQ(Resources().PictureRotar2.Picture(), nullptr);
  }
}

// The loader reads where the pages are from the document it is given: the open document and the
// run's folder say otherwise in every case.
TEST_F(PageLoadingTest, FindingAPageFollowsTheDocumentItIsGiven) {
  const std::string picture = pictest::Png(pictest::Sample(30, 20));
  const std::string plain = Write("page.png", picture);
  const std::string work = pmtest::FreshFolder("work") + "/";
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    int16_t archiveKind;
    std::string page;
    bool workerCopy;
    // If not, the callback returns an empty string, which the loader has to take as "no folder":
    // the page is not found and no extractor runs.
    bool folderMade;  // the work folder can be made
    bool found;
    const char* extractor;  // "" when none may be asked
    const char* fileName;
    // How often the callback ran. The folder is asked for only when something is about to be
    // extracted, so a plain file, a worker's copy and a folder entry leave it at 0.
    int foldersAsked;
  };
  const Case cases[] = {
      {"a file of its own", modMainStart::OpenModes::Images, -1, plain, false, true, true, "", "", 0},
      {"an entry of a RAR archive", modMainStart::OpenModes::Archive, 0, "Scans/Ñu.png", false, true, true, "rar",
       "Nu.pmtmp.png", 1},
      {"an entry of a 7z archive", modMainStart::OpenModes::Archive, 3, "Scans/Ñu.png", false, true, true, "7z",
       "Ñu.pmtmp.png", 1},
      {"the worker's copy: no work folder", modMainStart::OpenModes::Archive, 1, "p.png", true, true, true, "", "", 0},
      {"a folder entry: no work folder", modMainStart::OpenModes::Archive, 1, "dir/", false, true, false, "", "", 0},
      {"no work folder to be had", modMainStart::OpenModes::Archive, 1, "p.png", false, false, false, "", "", 1},
  };
  extractors_.content = picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = c.openMode == modMainStart::OpenModes::Archive ? modMainStart::OpenModes::Images
                                                                            : modMainStart::OpenModes::Archive;
    // No case uses kind 2, so a loader that read the global would be caught by an "ace" call.
    modMainStart::ArchiveKind = 2;
    // This folder exists, so using it by mistake would not fail by itself; the comparison of the
    // extractor's folder with `work` is what catches it.
    modMainStart::TempFolder = folder_ + "/";
    worker_.Clear();
    if (c.workerCopy) worker_.Copy(c.page, picture);
    extractors_.calls.clear();
    int asked = 0;
    // The callback captures locals by reference, so the document must not be used after this turn
    // of the loop.
    const modVisualFunctions::PageDocument document{c.openMode, c.archiveKind, [&] {
                                                      ++asked;
                                                      return c.folderMade ? work : std::string();
                                                    }};
    const modVisualFunctions::PageFile file = modVisualFunctions::FindPageFile(c.page, "archive.cbz", document, true);
    EXPECT_EQ(file.found, c.found);
    if (c.found) {
      EXPECT_EQ(file.bytes, picture);
    }
    EXPECT_EQ(asked, c.foldersAsked);
    if (*c.extractor == '\0') {
      EXPECT_TRUE(extractors_.calls.empty());
      continue;
    }
    ASSERT_EQ(extractors_.calls.size(), 1u);
    EXPECT_EQ(extractors_.calls[0].kind, c.extractor);
    EXPECT_EQ(extractors_.calls[0].folder, work);
    EXPECT_EQ(extractors_.calls[0].fileName, c.fileName);
  }
}

// The EXIF turn, its work box and the ASCII art follow the options, whatever the settings hold.
TEST_F(PageLoadingTest, FinishingFollowsTheSettingsItIsGiven) {
  const std::string jpeg = pictest::Jpeg(pictest::Sample(40, 20), {.exifOrientation = 6});
  struct Case {
    const char* name;
    bool exifTurn;
    // Whether the caller lends a box for the EXIF turn. With a null workBox the turn falls back to
    // PictureRotar2, as the first row shows.
    bool ownWorkBox;
    int16_t asciiColours;
    int32_t asciiFontSize;
    std::vector<int> exifTurns;
    std::vector<std::string> workBoxes;
    int colours;
    const char* art;
  };
  const Case cases[] = {
      {"EXIF turn asked", true, false, 0, 7, {6}, {"PictureRotar2"}, 0, "art 7"},
      {"EXIF turn in the caller's work box", true, true, 0, 7, {6}, {"ImageTransB"}, 0, "art 7"},
      {"EXIF turn not asked", false, false, 0, 7, {}, {}, 0, "art 7"},
      {"the first colour mode", false, false, 1, 11, {}, {}, 1, "art 11"},
      {"the second colour mode", false, false, 2, 5, {}, {}, 2, "art 5"},
  };
  // The page is a plain file although the global says archive. It is found because the options
  // carry a document of their own.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  const std::string page = Write("page.jpg", jpeg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings say the opposite.
    modMainStart::AppConfig.Slot(cfg::kExifTurnSlot) = c.exifTurn ? "0" : "1";
    // Picks a setting that differs from the mode asked in every row: 0 is met with "1", 1 with "2"
    // and 2 with "1".
    modMainStart::AppConfig.Slot(cfg::kAsciiColourSlot) = c.asciiColours == 1 ? "2" : "1";
    // No row asks for 9, so "art 9" would betray a size taken from the settings.
    modMainStart::AppConfig.Slot(cfg::kAsciiFontSizeSlot) = "9";
    RecordingImaging imaging;
    imaging::ScopedImagingHooks useImaging(imaging);
    // Called directly because Load follows the settings, as the Config 242 cases above show. Here
    // the options alone must decide.
    const auto result = modVisualFunctions::LoadPage(Slot(), page, "",
                                                     {.applyFilters = true,
                                                      .toAscii = true,
                                                      .exifTurn = c.exifTurn,
                                                      .asciiColours = c.asciiColours,
                                                      .asciiFontSize = c.asciiFontSize,
                                                      .document = {.openMode = modMainStart::OpenModes::Images},
                                                      .workBox = c.ownWorkBox ? &Resources().ImageTransB : nullptr});
    EXPECT_TRUE(result.found);
    EXPECT_EQ(imaging.exifTurns, c.exifTurns);
    EXPECT_EQ(imaging.workBoxes, c.workBoxes);
    EXPECT_EQ(imaging.colours, c.colours);
    EXPECT_EQ(result.asciiText, c.art);
  }
}

// Decoders that report the WebP library missing and count the imaging component's calls.
class WebpMissing : public codecs::Decoders {
 public:
  codecs::DecodedImage Decode(std::string_view bytes, codecs::DecoderRole role,
                              const codecs::DecodeLimits& limits) const override {
    // Other formats go to the real decoders, so only WebP pages meet the missing library.
    if (role != codecs::DecoderRole::WebP) return codecs::Decoders::Decode(bytes, role, limits);
    codecs::DecodedImage missing;
    missing.status = codecs::DecodeStatus::LibraryMissing;
    return missing;
  }
  codecs::DecodedFrame DecodeFrame(std::string_view bytes, int frame,
                                   const codecs::DecodeLimits& limits) const override {
    // Counted because a missing WebP library must not make the loader try this road instead; the
    // test below expects 0 calls.
    ++imagingComponentCalls;
    return codecs::Decoders::DecodeFrame(bytes, frame, limits);
  }
  // Mutable because the decoder's methods are const.
  mutable int imagingComponentCalls = 0;
};

// Two things choose the placeholder. A missing WebP library gives code 3 and the "webp" one; bytes
// that fail to decode give code 1, with "heic" for both .heic and .heif pages and "plain" for the
// rest, a broken webp included.
TEST_F(PageLoadingTest, EachFailureShowsItsPlaceholder) {
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  const std::string webp = pictest::Webp(pictest::Sample(40, 20), false);
  // Cut in half in the table, so the page starts as a real HEIC file but its data is incomplete.
  const std::string heic = pictest::Heif(pictest::Sample(40, 20), pictest::HeifCodec::Hevc);
  struct Case {
    const char* name;
    // The files are all written while the table is built, before the first load, so each needs a
    // name of its own.
    std::string file;
    bool webpMissing;
    int16_t code;
    const char* placeholder;
  };
  const Case cases[] = {
      {"webp with the WebP library missing", Write("p1.webp", webp), true, 3, "webp"},
      {"webp decodes", Write("p2.webp", webp), false, 2, ""},
      {"heic that cannot be decoded", Write("p.heic", heic.substr(0, heic.size() / 2)), false, 1, "heic"},
      {"heif that cannot be decoded", Write("p.heif", "junk"), false, 1, "heic"},
      {"jpg that cannot be decoded", Write("p.jpg", "junk"), false, 1, "plain"},
      {"webp that cannot be decoded", Write("p3.webp", "junk"), false, 1, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebpMissing missing;
    codecs::Decoders real;
    // Both branches are objects that outlive the scope, and the choice binds by reference without
    // a copy. The counter read below is therefore the one the loader used.
    imaging::ScopedDecoders useDecoders(c.webpMissing ? missing : real);
    const auto result = Load(c.file, kSlotOptions);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(PlaceholderShown(), c.placeholder);
    if (c.webpMissing) {
      EXPECT_EQ(missing.imagingComponentCalls, 0);
    }
  }
}

// Once the program's end is requested (a termination signal), a page's file is no longer read, and
// the real extractors give up (the fake one here refuses as they do then). The page is found all
// the same, so no show drops it from the page list; it shows the placeholder for the moment left.
TEST_F(PageLoadingTest, OnceTheEndIsRequestedAPageIsFoundButNotRead) {
  const std::string picture = pictest::Png(pictest::Sample(30, 20));
  enum class Where { PlainFile, WorkerCopy, ExtractionGivenUp };
  struct Case {
    const char* name;
    Where where;
  };
  const Case cases[] = {
      {"plain file", Where::PlainFile},
      {"worker's copy", Where::WorkerCopy},
      {"extraction given up", Where::ExtractionGivenUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool archive = c.where != Where::PlainFile;
    modMainStart::OpenMode = archive ? modMainStart::OpenModes::Archive : modMainStart::OpenModes::Images;
    modMainStart::ArchiveKind = 1;
    const std::string page = archive ? "Scans/p 01.png" : Write("page.png", picture);
    worker_.Clear();
    if (c.where == Where::WorkerCopy) worker_.Copy(page, picture);
    // The same refusal counted as "not found" in the first test. Here the requested end makes the
    // difference: the page must be reported as found.
    extractors_.extracts = false;
    // Raised once the files are in place, so the request is pending for both the direct search and
    // the full load.
    const pmtest::ScopedEndRequest end;
    const modVisualFunctions::PageFile file =
        modVisualFunctions::FindPageFile(page, "archive.cbz", modVisualFunctions::ForOpenDocument({}).document, true);
    EXPECT_TRUE(file.found);
    // Found with no bytes is how the search says "not read". In the load below such a page ends as
    // an undecodable one, with code 1 and the plain placeholder.
    EXPECT_EQ(file.bytes, "");
    const auto result = Load(page, kSlotOptions);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(PlaceholderShown(), "plain");
    EXPECT_TRUE(TempFiles().empty());
  }
}

// Decodes WebP pages into a small picture and notes the threads it decodes on. With `holdOffThread`,
// a decode away from the test's thread is where the program's end is asked for (as a termination
// signal comes in the middle of a long decode), and it waits to be let go.
class NotingDecoders : public codecs::Decoders {
 public:
  explicit NotingDecoders(bool holdOffThread = false) : holdOffThread_(holdOffThread) {}
  codecs::DecodedImage Decode(std::string_view bytes, codecs::DecoderRole role,
                              const codecs::DecodeLimits& limits) const override {
    if (role != codecs::DecoderRole::WebP) return codecs::Decoders::Decode(bytes, role, limits);
    {
      // The lock ends with this block, before the wait below. If it were held while waiting, a
      // call to Threads() from the test would hang.
      std::lock_guard lock(mutex_);
      threads_.push_back(std::this_thread::get_id());
    }
    // A decode on the test's own thread must not wait, since that thread is the one that calls
    // LetGo.
    if (holdOffThread_ && std::this_thread::get_id() != testThread_) {
      platform::RequestEnd();
      letGo_.wait();
    }
    codecs::DecodedImage image;
    image.status = codecs::DecodeStatus::Decoded;
    // The same 40 x 20 picture whatever the bytes are, so the tests can write plain text into a
    // .webp file.
    image.picture.Allocate(40, 20, 0x123456);
    return image;
  }
  std::vector<std::thread::id> Threads() const {
    // Returns a copy made under the lock, as a decode may be adding to the list on another thread.
    std::lock_guard lock(mutex_);
    return threads_;
  }
  // To be called once at most: setting a promise's value a second time throws.
  void LetGo() { release_.set_value(); }

 private:
  const bool holdOffThread_;
  // Taken at construction, so the object has to be made on the test's thread.
  const std::thread::id testThread_ = std::this_thread::get_id();
  std::promise<void> release_;
  // Must stay declared after `release_`, because members are initialized in the order of their
  // declaration.
  std::shared_future<void> letGo_ = release_.get_future().share();
  mutable std::mutex mutex_;
  mutable std::vector<std::thread::id> threads_;
};

// A thumbnail's file is read and decoded on the background lane; the picture comes back through
// the events into the box on the windows' thread.
TEST_F(PageLoadingTest, AThumbnailIsDecodedAwayFromTheWindowsThread) {
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  NotingDecoders decoders;
  const imaging::ScopedDecoders useDecoders(decoders);
  const auto result = Load(Write("p.webp", "the page's bytes"), {.thumbnailSize = 150});
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.code, 2);
  ASSERT_NE(Slot().Picture(), nullptr);
  EXPECT_EQ(Slot().Picture()->Width(), 40);
  // Exactly one decode, and not on this thread: the picture was not decoded a second time here.
  ASSERT_EQ(decoders.Threads().size(), 1u);
  EXPECT_NE(decoders.Threads()[0], std::this_thread::get_id());
}

// The end asked for while the lane decodes a thumbnail: the load returns at once, finding nothing,
// and what the lane gives back later is never put into the box.
TEST_F(PageLoadingTest, TheEndRequestedDuringAThumbnailsDecodeEndsTheLoadWithoutIt) {
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  const pmtest::EndRequestCleared cleared;
  // Asks for the hold: the lane's decode raises the end request and then stays blocked until
  // LetGo.
  NotingDecoders decoders(true);
  const imaging::ScopedDecoders useDecoders(decoders);
  tk::Bitmap32 sentinel;
  sentinel.Allocate(5, 5);
  Slot().SetPicture(tk::MakePicture(sentinel));
  const tk::PictureRef before = Slot().Picture();
  // The lane is still held at this point. A load that waited for its result would never come back,
  // because LetGo is only called further down.
  const auto result = Load(Write("p.webp", "the page's bytes"), {.thumbnailSize = 150});
  EXPECT_FALSE(result.found);
  EXPECT_EQ(Slot().Picture(), before);
  // The order matters: the lane can only become idle once its decode is released, and the events
  // are run last so that a late delivery gets its chance to reach the box before the final check.
  decoders.LetGo();
  platform::BackgroundJobs().WaitIdle();
  tk::DoEvents();
  EXPECT_EQ(Slot().Picture(), before);
  EXPECT_EQ(decoders.Threads().size(), 1u);
}

// Page numbers count from 1 in the order of the file list, so page 2 is the file that does not
// exist.
TEST_F(PageLoadingTest, TheCacheSlotLoadsThroughTheProgramsLoader) {
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modMainStart::FileList().AddItem(Write("p1.png", pictest::Png(pictest::Sample(30, 20))), -1);
  modMainStart::FileList().AddItem(folder_ + "/gone.png", -1);
  PictureCache slot;
  slot.Init(2);
  ASSERT_TRUE(slot.LoadPct(1, modMainStart::FileList(), false, PageRotation::None, {}));
  EXPECT_EQ(slot.mPagNumber, 1);
  // Width over height: 30 / 20 = 1.5.
  EXPECT_DOUBLE_EQ(slot.getSizeRatio(), 1.5);
  EXPECT_EQ(slot.mPictureData->Picture()->Width(), 30);
  EXPECT_FALSE(slot.LoadPct(2, modMainStart::FileList(), false, PageRotation::None, {}));
  // A failed load sets the number to -1, so the slot no longer claims to hold page 1, which it had
  // loaded before.
  EXPECT_EQ(slot.mPagNumber, -1);
}

}  // namespace
}  // namespace pagetest
