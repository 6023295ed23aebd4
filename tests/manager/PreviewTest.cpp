// The comic manager's preview: the kind by the first bytes, the count line, the info fields, the
// cover's choice, password, decoding, turn and place, the quiet failures and the pass's
// checkpoints, over a recording archive layer and over real archives.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ManagerFixture.h"
#include "PictureFixtures.h"
#include "app/MainWindowHooks.h"
#include "containers/ZipWriter.h"
#include "containers/modPasswords.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "imaging/modXLibrary.h"
#include "manager/ComicPreview.h"
#include "manager/modSearchCache.h"
#include "platform/win32/LocaleInfo.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using manager::PreviewKind;
using Texts = std::vector<std::string>;

// These four bytes are enough for a file to count as a ZIP. What follows them does not matter
// while the fake layer answers for the archive.
const std::string kZipStart("PK\x03\x04", 4);
// The size of the area that covers are fitted into, in the units of ImagePreview's own position
// and size. The expected placements below are worked out from these two numbers.
constexpr double kAreaWidth = 4335, kAreaHeight = 5320;

std::string Cover(int width, int height) {
  return pictest::Jpeg(pictest::Sample(width, height));
}

// Reads the pixel as 0xRRGGBB and wants all three channels below 70. A limit is used instead of an
// exact colour because JPEG changes pixel values slightly.
bool IsDark(uint32_t pixel) {
  return (pixel >> 16 & 0xFF) < 70 && (pixel >> 8 & 0xFF) < 70 && (pixel & 0xFF) < 70;
}

// The entries are stored in the order given, so a test can put them out of alphabetical order. A
// failed ASSERT leaves only this helper and not the test that called it.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  containers::ZipWriter writer;
  ASSERT_TRUE(writer.Open(path));
  for (const auto& [name, bytes] : entries)
    ASSERT_EQ(writer.AddBytes(bytes, name, false), containers::AddResult::Added);
  ASSERT_TRUE(writer.Finish());
}

// Stands in for the archive layer: each comic's pages, info entry and entries by its path, every
// call recorded. With `passThrough` the real listers and extractors answer.
struct FakeArchives : manager::PreviewArchiveHooks {
  // An aggregate, so that tests can fill it with braces in the order pages, info entry, entries,
  // listed. A page without bytes in entries is still listed and counted, but extracting it fails.
  // With listed at false the lister itself refuses.
  struct Comic {
    Texts pages;
    std::string infoEntry;
    std::map<std::string, std::string> entries;  // what extracting each writes
    bool listed = true;
  };
  std::map<std::string, Comic> comics;
  bool passThrough = false;
  Texts calls;
  std::vector<PreviewKind> kinds;
  Texts passwords;  // ArchivePassword at each extraction
  // Runs inside List, after the call is recorded and before it is answered, so a test can act on
  // the window in the middle of a listing.
  std::function<void(int32_t listIndex)> onList;

  bool List(PreviewKind kind, const std::string& path, tk::ListBox& list, bool wantInfo, std::string& infoEntry,
            int32_t listIndex) override {
    // Recorded before anything can fail, so refused listings count as calls too. Listing a.cbz on
    // the first line with its info wanted gives "list a.cbz +info at 0".
    calls.push_back("list " + fs::path(path).filename().string() + (wantInfo ? " +info" : "") + " at " +
                    std::to_string(listIndex));
    kinds.push_back(kind);
    if (onList) onList(listIndex);
    if (passThrough) return PreviewArchiveHooks::List(kind, path, list, wantInfo, infoEntry, listIndex);
    const auto comic = comics.find(path);
    // A refusal leaves the list and infoEntry as the caller passed them.
    if (comic == comics.end() || !comic->second.listed) return false;
    list.Clear();
    for (const std::string& page : comic->second.pages) list.AddItem(page);
    // The entry's name is handed out only on request, so a preview that did not ask cannot come by
    // it through the fake.
    if (wantInfo) infoEntry = comic->second.infoEntry;
    return true;
  }
  bool Extract(PreviewKind kind, const std::string& path, const std::string& entry, const std::string& folder,
               const std::string& fileName) override {
    calls.push_back("extract " + entry + " as " + fileName);
    // The password is a global that the preview changes around an extraction, so it has to be
    // noted at the moment of the call. Afterwards the old value is back.
    passwords.push_back(modMainStart::ArchivePassword);
    if (passThrough) return PreviewArchiveHooks::Extract(kind, path, entry, folder, fileName);
    const auto comic = comics.find(path);
    if (comic == comics.end()) return false;
    const auto bytes = comic->second.entries.find(entry);
    // An entry without bytes fails before anything is written, which leaves no file for the
    // preview to clear away.
    return bytes != comic->second.entries.end() &&
           pmtest::WriteFile(modManageFiles::AddBackslash(folder) + fileName, bytes->second);
  }
};

// Each test gets a fake archive layer, file descriptions switched on and GDI+ running. Tests write
// comics, load the manager over them and select lines. The preview runs inside SetListIndex, so
// its labels, cover and recorded calls can be checked as soon as that returns.
class PreviewTest : public ManagerTest {
 protected:
  PreviewTest() {
    modMainStart::AppConfig.Slot(cfg::kManagerDescriptionSlot) = "1";
    modXLibrary::StartGdiPlus();
  }
  ~PreviewTest() override {
    modXLibrary::StopGdiPlus();
    // GDI+ and this flag are global and outlive the fixture, so the flag is cleared for the next
    // test's start.
    modXLibrary::GdiPlusStarted = 0;
  }

  // A comic that the fake archive layer reads; its first bytes make it a ZIP.
  std::string Archive(const std::string& name, FakeArchives::Comic comic) {
    // The name after the ZIP start gives each comic different bytes.
    const std::string path = Put(name, kZipStart + name);
    archives.comics[path] = std::move(comic);
    return path;
  }
  // A comic whose first page is a cover of this size.
  std::string WithCover(const std::string& name, int width = 30, int height = 40) {
    // p2.jpg is counted but has no bytes. Were it picked as the cover, the extraction would fail
    // and no cover would show.
    return Archive(name, {{"p1.jpg", "p2.jpg"}, "", {{"p1.jpg", Cover(width, height)}}});
  }
  // The manager over these comics (listed by name, so in this order when named so), nothing
  // selected; the caller unloads it.
  frmSearchCb& Over(const std::vector<std::string>& paths) {
    // The cache file has to be there before the window loads, since the load takes its comics from
    // it.
    WriteCache(paths);
    return Loaded();
  }
  static Texts Labels(const frmSearchCb& w) {
    return {w.lblAuthorInput.Caption(), w.lblDateInput.Caption(), w.lblTypeInput.Caption(),
            w.lblNumImagesInput.Caption()};
  }
  // A line's ItemData is the index of its result, which need not equal the line number. A line
  // must be selected, because ListIndex is -1 otherwise. The reference is good only until the
  // results change.
  static const cache::SearchResultEntry& Selected(const frmSearchCb& w) {
    return cache::SearchResults[static_cast<size_t>(w.listVisible.ItemData(w.listVisible.ListIndex()))];
  }
  // The files the preview left in its folder.
  static Texts Leftovers(const frmSearchCb& w) {
    Texts names;
    // With the error code, a folder that does not exist gives an empty range instead of an
    // exception, so it counts as no leftovers.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(w.preview_folder, error))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // The count line of a comic of the test folder.
  std::string CountOf(int images, const std::string& path) const {
    // Megabytes are millions of bytes here, rounded to two decimals: 12345678 bytes read 12.35.
    // The file must exist, as file_size throws otherwise.
    return std::to_string(images) + "    (" + platform::FormatFixedNumber(fs::file_size(path) / 1e6, 2) + " MB)";
  }

  FakeArchives archives;
  // Declared after archives, so it is destroyed first and the hooks are put back while the fake
  // they point to still exists.
  manager::ScopedPreviewArchiveHooks useArchives{archives};
};

TEST_F(PreviewTest, TheKindComesFromTheFirstBytesAlone) {
  // Long enough to place a mark at its offset: "**ACE**" stands at byte 7 and "ustar" at byte 257.
  const std::string zeros(300, '\0');
  const struct Case {
    const char* name;
    std::string file, bytes;
    PreviewKind kind;
  } cases[] = {
      {"a ZIP named .cbr", "zip.cbr", kZipStart + zeros, PreviewKind::Zip},
      {"a RAR named .cbz", "rar.cbz", "Rar!\x1A\x07" + zeros, PreviewKind::Rar},
      {"an ACE named .cbz", "ace.cbz", zeros.substr(0, 7) + "**ACE**" + zeros, PreviewKind::Ace},
      {"a 7z named .cbr", "7z.cbr", "7z\xBC\xAF\x27\x1C" + zeros, PreviewKind::SevenZip},
      {"a tar: the RAR reader's", "t.cbt", zeros.substr(0, 257) + "ustar" + zeros, PreviewKind::Rar},
      {"junk: the RAR reader's", "junk.cbz", "nothing of the kind" + zeros, PreviewKind::Rar},
      {"a file of two bytes", "short.cbz", "PK", PreviewKind::Zip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(manager::PreviewKindOf(Put(c.file, c.bytes)), c.kind);
  }
  // A file that cannot be read falls back to the RAR reader, as junk does.
  EXPECT_EQ(manager::PreviewKindOf(folder + "/missing.cbz"), PreviewKind::Rar);
}

TEST_F(PreviewTest, RealArchivesShowTheirCountInfoAndCoverOrWhatTheirKindAllows) {
  // The calls and kinds are still recorded, but real readers do the work from here on.
  archives.passThrough = true;
  const std::string real = folder + "/a real zip.cbr";
  // The two pages differ in shape, so the placement checked at the end also tells which one became
  // the cover: P01.jpg is upright, p02.jpg lies flat. The info entry is not a page, hence a count
  // of 2 for three entries.
  WriteZip(real, {{"ComicInfo.XML",
                   "<ComicInfo><Writer>Ann</Writer><Penciller>Bo</Penciller><Year>1999</Year><Month>4</Month>"
                   "<Genre>Noir</Genre></ComicInfo>"},
                  {"p02.jpg", Cover(90, 60)},
                  {"P01.jpg", Cover(60, 90)}});
  // The bytes after each mark are zeros, so the tar and the junk give their reader nothing to list
  // and show a count of 0. The 7z stops earlier and keeps "-" in that label.
  const std::string zeros(2000, '\0');
  const std::string tar = Put("b tar.cbt", zeros.substr(0, 257) + "ustar" + zeros);
  const std::string sevenZip = Put("c seven.cbz", "7z\xBC\xAF\x27\x1C" + zeros);
  const std::string junk = Put("d junk.cbr", "nothing of the kind" + zeros);
  frmSearchCb& window = Over({real, tar, sevenZip, junk});
  const struct Case {
    const char* name;
    int line;
    Texts labels;
    bool cover;
  } cases[] = {
      {"the ZIP named .cbr", 0, {"Ann/Bo", "1999-4", "Noir", CountOf(2, real)}, true},
      {"a tar: the RAR reader finds nothing", 1, {"-", "-", "-", CountOf(0, tar)}, false},
      {"a 7z: no preview", 2, {"-", "-", "-", "-"}, false},
      {"junk: the RAR reader finds nothing", 3, {"-", "-", "-", CountOf(0, junk)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.listVisible.SetListIndex(c.line);
    EXPECT_EQ(Labels(window), c.labels);
    EXPECT_EQ(window.ImagePreview.Visible(), c.cover);
    EXPECT_EQ(Leftovers(window), Texts{});
    EXPECT_EQ(window.preview_busy, 0);
    EXPECT_EQ(window.MousePointer(), tk::vbDefault);
  }
  // The 7z got no lister at all; the first bytes, not the names, chose the others'.
  EXPECT_EQ(archives.kinds, (std::vector<PreviewKind>{PreviewKind::Zip, PreviewKind::Rar, PreviewKind::Rar}));
  EXPECT_TRUE(host.MsgBoxes().empty());
  EXPECT_EQ(fs::path(window.preview_folder).parent_path().filename().string().rfind("PMTEMPPREVIEW", 0), 0u);
  // The cover, 1.5 times as high as wide, takes the area's height and stands in its middle.
  window.listVisible.SetListIndex(0);
  // The height limits the cover: 5320 * 60 / 90 = 3546.7 wide, which leaves (4335 - 3546.7) / 2 =
  // 394.2 on the left.
  EXPECT_NEAR(window.ImagePreview.Width(), 3546.7, 0.1);
  EXPECT_NEAR(window.ImagePreview.Height(), kAreaHeight, 0.1);
  EXPECT_NEAR(window.ImagePreview.Left(), 394.2, 0.1);
  EXPECT_NEAR(window.ImagePreview.Top(), 0, 0.1);
  // Copied first, because the path is needed after the window has been unloaded.
  const std::string shownFolder = window.preview_folder;
  tk::Unload(window);
  EXPECT_FALSE(fs::exists(shownFolder));
}

TEST_F(PreviewTest, TheCoverIsTheFirstEntryInCaseBlindAlphabeticalOrder) {
  // The order is that of plain text without case. "Page1.jpg" comes before "page10.jpg" because a
  // dot sorts before 0, and "page10" before "page2" because 1 sorts before 2. "Comic/001.jpg"
  // beats "cover.jpg" at the third letter, m before v.
  const struct Case {
    const char* name;
    Texts pages;
    std::string cover, copy;
  } cases[] = {
      {"not the natural order", {"page10.jpg", "page2.jpg", "Page1.jpg"}, "Page1.jpg", "Page1.pmtmp.jpg"},
      {"case does not count", {"b.jpg", "A.jpg"}, "A.jpg", "A.pmtmp.jpg"},
      {"a folder before a name", {"cover.jpg", "Comic/001.jpg"}, "Comic/001.jpg", "001.pmtmp.jpg"},
      {"the copy takes the last level", {"Comics/Vol 1/page001.jpg"}, "Comics/Vol 1/page001.jpg", "page001.pmtmp.jpg"},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    std::map<std::string, std::string> entries;
    for (const std::string& page : c.pages) entries[page] = Cover(8, 8);
    // The files are named a.cbz, b.cbz and so on, so that the line number in the list equals the
    // index of the case.
    paths.push_back(Archive(std::string(1, static_cast<char>('a' + paths.size())) + ".cbz", {c.pages, "", entries}));
  }
  frmSearchCb& window = Over(paths);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    archives.calls.clear();
    window.listVisible.SetListIndex(static_cast<int>(i));
    // One listing and one extraction, as these comics have no info entry. This is an ASSERT
    // because the next line reads the second call.
    ASSERT_EQ(archives.calls.size(), 2u);
    EXPECT_EQ(archives.calls[1], "extract " + c.cover + " as " + c.copy);
    EXPECT_TRUE(window.ImagePreview.Visible());
  }
}

TEST_F(PreviewTest, InfoFieldsAreReadOnceShortenedAndKeptWhole) {
  const std::string author30 = "An author of thirty characters";
  // The label keeps 23 characters and adds two dots, so the expected text depends on an author
  // longer than that.
  ASSERT_EQ(author30.size(), 30u);
  const struct Case {
    const char* name;
    std::string infoEntry, text;
    Texts shown;  // author, date, type
    // A missing field is kept as an empty text. The "-" belongs to the label and must not get into
    // the result.
    Texts kept;   // what the result keeps
    bool loaded;
  } cases[] = {
      {"ComicInfo in capitals is read as XML",
       "ComicInfo.XML",
       "<ComicInfo><Writer>W</Writer><Year>2001</Year><Genre>G</Genre></ComicInfo>",
       {"W", "2001", "G"},
       {"W", "2001", "G"},
       true},
      {"the later of two author lines",
       "info/notes.txt",
       "AUTHOR-> First\r\nAUTHOR-> Second\r\nTYPE-> Strip\r\n",
       {"Second", "-", "Strip"},
       {"Second", "", "Strip"},
       true},
      {"an nfo without headers: read, and empty", "release.nfo", "just words\r\n", {"-", "-", "-"}, {"", "", ""}, true},
      {"a long author is cut for the label only",
       "fileinfo.txt",
       "AUTHOR-> " + author30 + "\r\n",
       {author30.substr(0, 23) + "..", "-", "-"},
       {author30, "", ""},
       true},
      {"no info entry: asked again next time", "", "", {"-", "-", "-"}, {"", "", ""}, false},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    FakeArchives::Comic comic{{"p.jpg"}, c.infoEntry, {{"p.jpg", Cover(8, 8)}}};
    if (!c.infoEntry.empty()) comic.entries[c.infoEntry] = c.text;
    paths.push_back(Archive(std::string(1, static_cast<char>('a' + paths.size())) + ".cbz", comic));
  }
  // A further comic to move the selection to, because selecting the line that is already selected
  // starts no preview.
  paths.push_back(WithCover("z.cbz"));
  frmSearchCb& window = Over(paths);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string name = fs::path(paths[i]).filename().string();
    // The second round shows what the first one left in the result: fields that were read are
    // shown again without another extraction.
    for (bool again : {false, true}) {
      window.listVisible.SetListIndex(static_cast<int>(paths.size()) - 1);
      archives.calls.clear();
      window.listVisible.SetListIndex(static_cast<int>(i));
      const Texts labels = Labels(window);
      // The fourth label, the count line, is left out here.
      EXPECT_EQ(Texts(labels.begin(), labels.begin() + 3), c.shown);
      const cache::SearchResultEntry& result = Selected(window);
      EXPECT_EQ((Texts{result.InfoAuthor, result.InfoDate, result.InfoType}), c.kept);
      EXPECT_EQ(result.InfoLoaded, c.loaded);
      // Once read, the info entry is neither asked for nor taken out again.
      const bool asks = !again || !c.loaded;
      EXPECT_EQ(archives.calls.front(), "list " + name + (asks ? " +info" : "") + " at " + std::to_string(i));
      const bool extractsInfo = !c.infoEntry.empty() && !again;
      // Three calls are the listing, the info entry and the cover. Without an info entry to take
      // out, two remain.
      EXPECT_EQ(archives.calls.size(), extractsInfo ? 3u : 2u);
      EXPECT_EQ(Leftovers(window), Texts{});
    }
  }
}

TEST_F(PreviewTest, ACountLineInTheUsersSeparator) {
  // No page has bytes, so the cover's extraction fails. The count line must be there all the same,
  // since it is filled in before that.
  const std::string path = Archive("big.cbz", {Texts(24, "p.jpg"), "", {}});
  fs::resize_file(path, 12345678);
  frmSearchCb& window = Over({path});
  for (const auto& [locale, line] : {std::pair{"en_US", "24    (12.35 MB)"}, std::pair{"de_DE", "24    (12,35 MB)"}}) {
    SCOPED_TRACE(locale);
    platform::ScopedNumberLocale numbers(locale);
    // The window remembers the line it previewed last. Both this and the selection are reset, so
    // that the same line is previewed again in the new locale.
    window.last_selected_index = -1;
    window.listVisible.SetListIndex(-1);
    window.listVisible.SetListIndex(0);
    EXPECT_EQ(window.lblNumImagesInput.Caption(), line);
  }
}

TEST_F(PreviewTest, EachFailureEndsThePassQuietlyAndHidesTheLastCover) {
  const std::string info = "AUTHOR-> Kept\r\n";
  const struct Case {
    const char* name;
    FakeArchives::Comic comic;
    bool remove;  // the comic is gone before it is previewed
    // Only the part of the count line before its first blank is compared. A refused or empty
    // listing shows 0, while a comic that is gone shows "-" because its size cannot be read.
    Texts labels;
    // One call is the listing alone, two add the cover and three add the info entry as well.
    size_t calls;
  } cases[] = {
      {"the lister refuses", {{"p.jpg"}, "", {}, false}, false, {"-", "-", "-", "0"}, 1},
      {"no pages", {{}, "", {}}, false, {"-", "-", "-", "0"}, 1},
      {"the comic is gone", {{"p.jpg"}, "", {}}, true, {"-", "-", "-", "-"}, 1},
      {"the cover cannot be extracted", {{"p.jpg"}, "i.txt", {{"i.txt", info}}}, false, {"Kept", "-", "-", "1"}, 3},
      {"the cover cannot be decoded",
       {{"p.jpg"}, "", {{"p.jpg", "no picture at all"}}},
       false,
       {"-", "-", "-", "1"},
       2},
  };
  std::vector<std::string> paths{WithCover("a good.cbz")};
  for (const Case& c : cases) paths.push_back(Archive("case " + std::to_string(paths.size()) + ".cbz", c.comic));
  frmSearchCb& window = Over(paths);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Every case starts with a cover on show. Otherwise a hidden picture afterwards would prove
    // nothing.
    window.listVisible.SetListIndex(0);
    ASSERT_TRUE(window.ImagePreview.Visible());
    // The fake goes by the path and still lists a removed comic, so the preview gets past the
    // listing and ends at the missing file.
    if (c.remove) fs::remove(paths[i + 1]);
    archives.calls.clear();
    window.listVisible.SetListIndex(static_cast<int>(i) + 1);
    Texts labels = Labels(window);
    // "1    (0.00 MB)" becomes "1". A "-" has no blank, so find gives npos and substr keeps the
    // whole text.
    labels[3] = labels[3].substr(0, labels[3].find(' '));
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(archives.calls.size(), c.calls);
    EXPECT_FALSE(window.ImagePreview.Visible());
    EXPECT_EQ(window.ImagePreview.Picture(), nullptr);
    EXPECT_EQ(Leftovers(window), Texts{});
    // A preview_busy left above 0 would make the next selections look as if a pass were still
    // running.
    EXPECT_EQ(window.preview_busy, 0);
    EXPECT_EQ(window.MousePointer(), tk::vbDefault);
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(PreviewTest, ARememberedPasswordServesTheCoverAloneAndTheViewersComesBack) {
  FakeArchives::Comic locked{{"p.jpg"}, "i.txt", {{"p.jpg", Cover(8, 8)}, {"i.txt", "AUTHOR-> A\r\n"}}};
  const std::string good = Archive("a locked.cbz", locked);
  // Without the cover's bytes the second comic still lists and gives its info, but its cover
  // cannot be extracted while the remembered password is in force.
  locked.entries.erase("p.jpg");
  const std::string broken = Archive("b locked, damaged.cbz", locked);
  const std::string open = WithCover("c open.cbz");
  Texts lines;
  // The file holds the encoded password, yet the extraction has to see the plain "secret", so the
  // preview decodes it first.
  for (const std::string& path : {good, broken}) lines.push_back(Key(path) + " " + modPUC::EncodeString2("secret"));
  pmtest::WriteFile(Store(modPasswords::kPasswordFileName), CrLf(lines));
  modPasswords::ReadSavedPasswords();
  modMainStart::ArchivePassword = "the viewer's";
  frmSearchCb& window = Over({good, broken, open});
  const struct Case {
    const char* name;
    Texts passwords;  // at the extractions: the info entry, then the cover
    bool cover;
  } cases[] = {
      {"the cover taken out", {"the viewer's", "secret"}, true},
      {"the cover's extraction failed", {"the viewer's", "secret"}, false},
      {"nothing remembered", {"the viewer's"}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    archives.passwords.clear();
    window.listVisible.SetListIndex(static_cast<int>(i));
    EXPECT_EQ(archives.passwords, cases[i].passwords);
    EXPECT_EQ(window.ImagePreview.Visible(), cases[i].cover);
    // Checked after the failed extraction too: the viewer's password must come back on that path
    // as well, or the open comic would be read with the wrong one.
    EXPECT_EQ(modMainStart::ArchivePassword, "the viewer's");
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

TEST_F(PreviewTest, ACoverFitsTheAreaInItsProportionsAndACoverTurnedByItsPhotoTakesItsTurnedSize) {
  const struct Case {
    const char* name;
    double width, height;
    manager::CoverPlacement placed;
  } cases[] = {
      {"a large cover shrinks to the area's height", 15000, 22500, {394.2, 0, 3546.7, 5320}},
      {"a small wide cover grows to the area's width", 1500, 750, {0, 1576.2, 4335, 2167.5}},
      {"a cover of the area's size stays", kAreaWidth, kAreaHeight, {0, 0, kAreaWidth, kAreaHeight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The smaller of the two ratios sets the scale. For 1500 x 750 these are 4335 / 1500 = 2.89
    // and 5320 / 750 = 7.09, so the cover becomes 4335 x 2167.5 and stands (5320 - 2167.5) / 2 =
    // 1576.2 from the top.
    const manager::CoverPlacement placed = manager::PlaceCover(c.width, c.height, kAreaWidth, kAreaHeight);
    EXPECT_NEAR(placed.left, c.placed.left, 0.1);
    EXPECT_NEAR(placed.top, c.placed.top, 0.1);
    EXPECT_NEAR(placed.width, c.placed.width, 0.1);
    EXPECT_NEAR(placed.height, c.placed.height, 0.1);
  }

  // A photo stored 90 x 60 with orientation 6 stands 60 x 90, its dark corner top left.
  const QImage upright = pictest::Sample(60, 90);
  // The sample is turned a quarter to the left before it is stored, and orientation 6 asks for a
  // quarter to the right, so applying it restores the upright picture.
  const std::string photo = pictest::Jpeg(upright.transformed(QTransform().rotate(-90)), {.exifOrientation = 6});
  frmSearchCb& window = Over({Archive("photo.cbz", {{"p.jpg"}, "", {{"p.jpg", photo}}})});
  for (const char* setting : {"1", "0"}) {
    SCOPED_TRACE(std::string("slot 242 ") + setting);
    modMainStart::AppConfig.Slot(242) = setting;
    // The same line has to be previewed under both settings, so the window must forget that it has
    // shown it.
    window.last_selected_index = -1;
    window.listVisible.SetListIndex(-1);
    window.listVisible.SetListIndex(0);
    ASSERT_TRUE(window.ImagePreview.Visible());
    const bool turned = setting[0] == '1';
    // Turned, the cover is 60 x 90 and fills the height, 3546.7 wide. Unturned it is 90 x 60 and
    // fills the width, 4335 * 60 / 90 = 2890 high.
    EXPECT_NEAR(window.ImagePreview.Height(), turned ? kAreaHeight : kAreaWidth * 60 / 90, 0.1);
    EXPECT_NEAR(window.ImagePreview.Width(), turned ? kAreaHeight * 60 / 90 : kAreaWidth, 0.1);
    // The sample's dark corner is at the top left only once the picture has been turned, so this
    // tells a real turn from a mere change of size.
    EXPECT_EQ(IsDark(window.ImagePreview.Image().At(4, 4)), turned);
    // The full-size picture is let go once drawn.
    EXPECT_EQ(window.PicturePreviewAux.Picture(), nullptr);
  }
}

TEST_F(PreviewTest, ASelectionMadeDuringAPassIsTakenUpOnceForTheLineSelectedLast) {
  std::vector<std::string> paths;
  for (const char* name : {"a.cbz", "b.cbz", "c.cbz"})
    paths.push_back(Archive(name, {{"p1.jpg"}, "i.txt", {{"p1.jpg", Cover(8, 8)}, {"i.txt", "TYPE-> T\r\n"}}}));
  const std::string &a = paths[0], &b = paths[1], &c = paths[2];
  // Only c gets a rating, so the rating box shows which line was taken up: 5 for c and 0 for b
  // further down.
  ASSERT_TRUE(cache::SetRating(5, c, false));
  cache::ResetSearchCacheState();
  frmSearchCb& window = Over({a, b, c});
  // Counts the dispatches that happen during a pass. The test for preview_busy comes first, so
  // others do not raise it, and only the first one moves the selection.
  int dispatches = 0;
  windowHooks.onDispatch = [&] {
    // The user goes down two lines while a's listing is checked.
    if (window.preview_busy == 0 || ++dispatches != 1) return;
    window.listVisible.SetListIndex(1);
    window.listVisible.SetListIndex(2);
  };
  window.listVisible.SetListIndex(0);
  // a is given up after its listing, without any extraction. b was selected only in passing and
  // does not appear at all.
  EXPECT_EQ(archives.calls, (Texts{"list a.cbz +info at 0", "list c.cbz +info at 2", "extract i.txt as i.txt",
                                   "extract p1.jpg as p1.pmtmp.jpg"}));
  EXPECT_EQ(window.last_selected_index, 2);
  EXPECT_EQ(window.cmbRating.ListIndex(), 5);
  EXPECT_TRUE(window.ImagePreview.Visible());

  // Clicking the line already selected takes nothing up; with the description off a new line
  // shows its rating only.
  windowHooks.onDispatch = nullptr;
  archives.calls.clear();
  window.listVisible.Raise(window.listVisible.Click);
  window.chkFileDescription.SetChecked(false);
  window.listVisible.SetListIndex(1);
  EXPECT_EQ(archives.calls, Texts{});
  EXPECT_EQ(window.cmbRating.ListIndex(), 0);
}

TEST_F(PreviewTest, AComicPutOnTheLineDuringAPassGetsAPassOfItsOwn) {
  const std::string a = Archive("a.cbz", {{"a1.jpg"}, "", {{"a1.jpg", Cover(8, 8)}}});
  const std::string b = Archive("b.cbz", {{"b1.jpg"}, "", {{"b1.jpg", Cover(8, 8)}}});
  frmSearchCb& window = Over({a, b});
  bool removed = false;
  // exchange gives back the old value, so the body runs once, at the first dispatch during a pass.
  // Outside a pass it is not reached and the flag stays false.
  windowHooks.onDispatch = [&] {
    // The previewed comic leaves the list while its listing is checked; b moves up to its line.
    if (window.preview_busy == 0 || std::exchange(removed, true)) return;
    // The line number stays 0 while the comic behind it changes. A pass that compared only line
    // numbers would go on and extract a's cover for b's line.
    cache::SearchResults.Erase(0);
    window.WriteListfiles();
    window.listVisible.SetListIndex(0);
  };
  window.listVisible.SetListIndex(0);
  EXPECT_EQ(archives.calls,
            (Texts{"list a.cbz +info at 0", "list b.cbz +info at 0", "extract b1.jpg as b1.pmtmp.jpg"}));
  EXPECT_TRUE(window.ImagePreview.Visible());
}

TEST_F(PreviewTest, TheLoadsOwnSelectionPreviewsWithoutLettingEventsRun) {
  const std::string a = WithCover("a.cbz"), b = WithCover("b.cbz");
  WriteCache({a, b});
  // With b as the open comic, the load selects b's line by itself, before the test makes any
  // selection.
  OpenComic(b, 10, 3);
  int duringPreview = 0;
  windowHooks.onDispatch = [&] {
    // Goes through FormOf because the dispatches of interest come during Loaded, before the test
    // has its reference to the window.
    if (tk::FormOf<frmSearchCb>().preview_busy != 0) ++duringPreview;
  };
  frmSearchCb& window = Loaded();
  EXPECT_EQ(window.listVisible.ListIndex(), 1);
  // The load's own preview passes -1 instead of the line number 1, which sets it apart from a
  // selection by the user.
  EXPECT_EQ(archives.calls.front(), "list b.cbz +info at -1");
  EXPECT_TRUE(window.ImagePreview.Visible());
  EXPECT_EQ(duringPreview, 0);
  // The user's own selections let events run.
  window.listVisible.SetListIndex(0);
  // The first two calls were b's listing and cover, so a's listing is the third.
  EXPECT_EQ(archives.calls[2], "list a.cbz +info at 0");
  EXPECT_GT(duringPreview, 0);
}

// The archive layer asks the manager through the main window's hooks; the user presses Cancel
// a hundred entries into the listing.
struct CancellingArchiveHooks : app::MainWindowArchiveHooks {
  int asked = 0;
  bool PreviewListingAbandoned(int32_t searchIndex) override {
    // Cancel is pressed before the base class is asked, so the answer to this same question
    // already reports the listing as abandoned.
    if (++asked == 100) tk::FormOf<frmSearchCb>().cmdCancelar.SetValue(true);
    return MainWindowArchiveHooks::PreviewListingAbandoned(searchIndex);
  }
};

TEST_F(PreviewTest, CancelDuringTheListingOfALargeZipClosesTheWindowOnceThePassHasCleanedUp) {
  archives.passThrough = true;
  const std::string small = folder + "/a small.cbz", large = folder + "/b large.cbz";
  WriteZip(small, {{"p1.jpg", Cover(20, 30)}});
  std::vector<std::pair<std::string, std::string>> pages;
  // Adding 10000 gives all the numbers five digits, p10001.jpg to p15000.jpg. The listing is to
  // end long before the last of them, and the bytes need not be a picture because none is
  // extracted.
  for (int i = 1; i <= 5000; ++i) pages.emplace_back("p" + std::to_string(10000 + i) + ".jpg", "page");
  WriteZip(large, pages);
  WriteCache({small, large});
  CancellingArchiveHooks archiveHooks;
  // Lasts until the end of the test, so the listings of both comics ask these hooks.
  containers::ScopedArchiveHooks useArchiveHooks(archiveHooks);
  std::string previewFolder;
  // Runs while the window is shown modally. Show returns after it, and only then can the closing
  // of the window be checked.
  host.OnModal<frmSearchCb>([&](frmSearchCb& window) {
    window.listVisible.SetListIndex(0);
    ASSERT_TRUE(window.ImagePreview.Visible());
    previewFolder = window.preview_folder;
    // The small comic's listing asks as well, so the count starts again for the large one.
    archiveHooks.asked = 0;
    window.listVisible.SetListIndex(1);
  });
  tk::FormOf<frmSearchCb>().Show(tk::vbModal);
  EXPECT_FALSE(tk::FormOf<frmSearchCb>().IsLoaded());
  // No question comes after the hundredth, so the listing stopped at that answer and did not run
  // through the 5000 entries.
  EXPECT_EQ(archiveHooks.asked, 100);
  EXPECT_EQ(archives.calls.back(), "list b large.cbz +info at 1");
  EXPECT_FALSE(fs::exists(previewFolder));
  EXPECT_EQ(windowHooks.chosen, "");
}

TEST_F(PreviewTest, ALineBeyondWhatSixteenBitsHoldKeepsItsListingGoing) {
  frmSearchCb& window = Loaded();
  for (int i = 0; i < 40000; ++i) {
    cache::SearchResultEntry result;
    result.FileName = "c" + std::to_string(100000 + i) + ".cbz";
    result.FullPath = folder + "/" + result.FileName;
    cache::SearchResults.Append(result);
  }
  window.WriteListfiles();
  app::MainWindowArchiveHooks archiveHooks;
  containers::ScopedArchiveHooks useArchiveHooks(archiveHooks);
  std::vector<bool> abandoned;
  archives.onList = [&](int32_t listIndex) {
    // Asked twice in one listing. While the line is still selected the answer is false, and once
    // the selection has moved to 39998 it is true.
    abandoned.push_back(containers::CurrentArchiveHooks().PreviewListingAbandoned(listIndex));
    window.listVisible.SetListIndex(listIndex - 1);
    abandoned.push_back(containers::CurrentArchiveHooks().PreviewListingAbandoned(listIndex));
    archives.onList = nullptr;
  };
  window.listVisible.SetListIndex(39999);
  EXPECT_EQ(archives.calls.front(), "list c139999.cbz +info at 39999");
  EXPECT_EQ(abandoned, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace storestest
