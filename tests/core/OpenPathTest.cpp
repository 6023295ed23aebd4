// The path opener: what kind a path is, repairing a command-line path, the image queue and the
// guard against an archive opened twice from outside.
#include "app/modMainStartOpen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "OpenerFixture.h"
#include "containers/DocumentReaders.h"
#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/instance/StartIdentity.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace openertest {
namespace {

namespace fs = std::filesystem;
using app::OpenPath;
using platform::StartIdentity;

constexpr int32_t kMore = modMainStart::kMorePathsMayFollow;
constexpr int32_t kLast = modMainStart::kLastPath;

// A start that began `ticks` of the kernel's clock after this copy's (before it, when negative), with
// the process id `pid`.
StartIdentity Began(int64_t ticks, platform::InstanceId pid) {
  return {platform::OwnStart().began + static_cast<uint64_t>(ticks), pid};
}

bool Contains(const Texts& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class OpenPathTest : public OpenerTest {
 protected:
  frmResources& Resources() { return tk::FormOf<frmResources>(); }
  bool QueueRunning() { return Resources().timerVerImagEncoladas.Enabled(); }
  // An image list of the given pictures, as the page engine leaves it once shown.
  void OpenImageList(const Texts& pictures, int16_t shown) {
    for (const std::string& picture : pictures) modMainStart::FileList().AddItem(picture, -1);
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    modMainStart::CurrentPage = {shown, -1};
    viewer::FirstListShown = true;
  }
  // The lines of the main window's page-list panel, which must be shown.
  static int ListPanelLines(const frmMain& window) {
    EXPECT_TRUE(window.List_FP.Visible());
    return window.List_FP.ListCount();
  }
};

// What a path turns out to be decides where it goes; the first bytes correct the extension, but
// never for pictures, and a file's own signature is not required.
TEST_F(OpenPathTest, KindComesFromTheExtensionCorrectedByTheFirstBytes) {
  const std::string zip = pmtest::ReadFile(ZipPages("source.zip", {"p2.jpg", "p10.jpg", "p1.jpg"}));
  struct Case {
    const char* name;
    std::function<std::string()> make;  // the path to open
    std::function<Texts(const std::string&)> prompts;
    std::function<Texts(const std::string&)> pages;
    modMainStart::OpenModes openMode;
    int16_t archiveKind;
  };
  const Texts none;
  const auto pagesIn = [](const std::string&) { return Texts{"p1.jpg", "p2.jpg", "p10.jpg"}; };
  const Case cases[] = {
      {"a cbr that is a zip", [&] { return File("comic.cbr", zip); }, [&](auto&) { return none; }, pagesIn,
       modMainStart::OpenModes::Archive, 1},
      {"a dat that only starts like a rar", [&] { return File("comic.dat", "Rar! and more"); },
       [](auto&) { return Texts{"comic.dat: Unknown file format"}; }, [&](auto&) { return none; },
       modMainStart::OpenModes::Nothing, 0},
      {"a dat of nothing known", [&] { return File("notes.dat", "plain text"); },
       [](auto&) { return Texts{"Not supported file or wrong extension"}; }, [&](auto&) { return none; },
       modMainStart::OpenModes::Nothing, 0},
      {"a jpg that starts with PK", [&] { return File("photo.jpg", "PK but a picture"); }, [&](auto&) { return none; },
       [](const std::string& p) { return Texts{p}; }, modMainStart::OpenModes::Images, 0},
      {"a zip that is no zip", [&] { return File("broken.zip", "not an archive"); },
       [](const std::string& p) { return Texts{p + ": Unknown file format"}; }, [&](auto&) { return none; },
       modMainStart::OpenModes::Nothing, 0},
      {"a folder named like a comic",
       [&] {
         File("x.cbz/1.jpg", "");
         return folder + "/x.cbz";
       },
       [&](auto&) { return none; }, [&](auto&) { return Texts{folder + "/x.cbz/1.jpg"}; },
       modMainStart::OpenModes::Images, 0},
      {"the same folder with a trailing separator",
       [&] {
         File("x.cbz/1.jpg", "");
         return folder + "/x.cbz/";
       },
       [&](auto&) { return none; }, [&](auto&) { return Texts{folder + "/x.cbz/1.jpg"}; },
       modMainStart::OpenModes::Images, 0},
      {"a missing path", [&] { return folder + "/missing.cbz"; },
       [](const std::string& p) { return Texts{"File cannot be read: " + p}; }, [&](auto&) { return none; },
       modMainStart::OpenModes::Nothing, 0},
      {"only blanks and quotes", [] { return std::string(" \" \" "); }, [&](auto&) { return none; },
       [&](auto&) { return none; }, modMainStart::OpenModes::Nothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::FileList().Clear();
    modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
    modMainStart::ArchiveKind = 0;
    const std::string path = c.make();
    const Texts expected = c.prompts(path);
    for (size_t i = 0; i < expected.size(); ++i) host.AnswerMsgBox(tk::vbOK);
    const size_t before = host.MsgBoxes().size();
    OpenPath(path, false, false, kLast, 1, false);
    const Texts prompts = Prompts();
    EXPECT_EQ(Texts(prompts.begin() + static_cast<ptrdiff_t>(before), prompts.end()), expected);
    EXPECT_EQ(Pages(), c.pages(path));
    EXPECT_EQ(modMainStart::OpenMode, c.openMode);
    EXPECT_EQ(modMainStart::ArchiveKind, c.archiveKind);
  }
}

TEST_F(OpenPathTest, MessagesCarryTheWarningIconAndLeaveFullScreenWhenNothingIsOpen) {
  frmMain& window = LoadMainWindow();
  const std::string missing = folder + "/what?.jpg";
  window.menuFullScreen_Click();
  window.SetWindowState(tk::vbMinimized);
  host.AnswerMsgBox(tk::vbOK);
  OpenPath(missing, false, true, kMore, 1, false);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "File cannot be read, name must contain only ASCII characters: " + missing);
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(window.WindowState(), tk::vbMaximized);
  EXPECT_FALSE(window.m_bFullScreen);

  // With a document open, full screen stays.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  window.menuFullScreen_Click();
  host.AnswerMsgBox(tk::vbOK);
  OpenPath(File("a.xyz", "?"), false, false, kMore, 1, false);
  EXPECT_TRUE(window.m_bFullScreen);
  EXPECT_TRUE(QueueRunning());
}

TEST_F(OpenPathTest, RepairCommandPath) {
  const std::string photo = File("photo.jpg", ""), jpeg = File("photo.jpeg", ""), tif = File("photo.tif", "");
  struct Case {
    const char* name;
    std::string given, repaired;
  } cases[] = {
      {"blanks and quotes around", "  \"" + photo + "\"  ", photo},
      {"an opening quote only", "\"" + photo, photo},
      {"jpegxx", folder + "/photo.jpegxx", jpeg},
      {"jpgxx", folder + "/photo.jpgxx", photo},
      {"tiff", folder + "/photo.tiff", tif},
      {"JPEGXX in capitals keeps four", folder + "/photo.JPEGXX", folder + "/photo.JPEG"},
      {"an existing jpeg as it is", jpeg, jpeg},
      {"a drive-like colon is an ordinary character", folder + "/a c:/photo.jpg", folder + "/a c:/photo.jpg"},
      {"missing, returned repaired", folder + "/gone.jpgabc", folder + "/gone.jpg"},
      {"a non-ASCII extension is cut by characters", folder + "/x.\u00e9\u00e9\u00e9\u00e9\u00e9",
       folder + "/x.\u00e9\u00e9\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::RepairCommandPath(c.given), c.repaired);
  }
}

TEST_F(OpenPathTest, OneImageFromOutsideOpensItsFolderAtItAfterTheQueueDelay) {
  const frmMain& window = LoadMainWindow();
  File("pictures/a10.jpg", "");
  File("pictures/a2.jpg", "");
  const std::string chosen = File("pictures/a9.jpg", "");
  OpenPath(chosen, false, true, kMore, 1, false);
  EXPECT_EQ(modMainStart::QueuedOpenPath, chosen);
  EXPECT_TRUE(Pages().empty());
  EXPECT_EQ(window.Caption(), " (LOADING)");
  Pass(299);
  EXPECT_FALSE(Contains(hooks.calls, "view 2"));
  Pass(1);
  EXPECT_EQ(Pages(), (Texts{folder + "/pictures/a2.jpg", chosen, folder + "/pictures/a10.jpg"}));
  EXPECT_TRUE(Contains(hooks.calls, "view 2"));
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  EXPECT_TRUE(modMainStart::QueuedOpenPath.empty());
}

// A second picture handed over while the first one's folder is being opened (the opening lets
// events run) opens its own folder at the next tick; it is neither lost nor merged into the first.
TEST_F(OpenPathTest, AnImageHandedOverWhileAFolderOpensOpensItsOwnFolderNext) {
  const std::string first = File("first/a.jpg", "");
  const Texts others = {File("second/b1.jpg", ""), File("second/b2.jpg", "")};
  hooks.whileViewing = [&] { OpenPath(others[1], false, true, kMore, 1, false); };
  OpenPath(first, false, true, kMore, 1, false);
  Pass(300);
  EXPECT_EQ(Pages(), Texts{first});
  Pass(300);
  EXPECT_EQ(Pages(), others);
  EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "view 2"), 1);
  EXPECT_TRUE(modMainStart::QueuedOpenPath.empty());
}

TEST_F(OpenPathTest, TwoImagesFromOutsideMakeATwoPageListFromPageOne) {
  const frmMain& window = LoadMainWindow();
  const std::string first = File("b/2.jpg", ""), second = File("a/1.jpg", "");
  OpenPath(first, false, true, kMore, 1, false);
  Pass(100);
  EXPECT_EQ(window.List_FP.ListCount(), 0);
  OpenPath(second, false, true, kMore, 1, false);
  EXPECT_EQ(Pages(), (Texts{first, second}));
  EXPECT_EQ(hooks.calls,
            (Texts{"save position", "rating", "recent " + first, "save position", "rating", "recent " + second}));
  EXPECT_EQ(window.Caption(), " (LOADING)");
  EXPECT_EQ(ListPanelLines(window), 2);
  hooks.calls.clear();
  Pass(300);
  EXPECT_EQ(hooks.calls, (Texts{"view 1", "focus"}));
  EXPECT_EQ(Pages(), (Texts{first, second}));
}

TEST_F(OpenPathTest, AnImageTheOpenListHoldsShowsThatPage) {
  const Texts pictures = {Picture("1.jpg"), Picture("2.jpg"), Picture("3.jpg")};
  OpenImageList(pictures, 1);
  OpenPath(pictures[2], false, true, kMore, 1, false);
  Pass(300);
  EXPECT_TRUE(Contains(hooks.calls, "show 3"));
  EXPECT_EQ(Pages(), pictures);
}

TEST_F(OpenPathTest, AddingToListInsertsAfterTheShownPage) {
  const frmMain& window = LoadMainWindow();
  const Texts pictures = {Picture("1.jpg"), Picture("2.jpg"), Picture("3.jpg"), Picture("4.jpg")};
  const std::string added = Picture("new.jpg");
  OpenImageList(pictures, 3);
  // The cached pages from the new one on move up by one.
  viewer::PageCacheSlots[0].mPagNumber = 3;
  viewer::PageCacheSlots[1].mPagNumber = 4;
  modMainStart::AddingToList = true;
  OpenPath(added, false, false, kLast, 1, false);
  EXPECT_EQ(Pages(), (Texts{pictures[0], pictures[1], pictures[2], added, pictures[3]}));
  EXPECT_EQ(viewer::PageCacheSlots[0].mPagNumber, 3);
  EXPECT_EQ(viewer::PageCacheSlots[1].mPagNumber, 5);
  viewer::PageCacheSlots[0].mPagNumber = viewer::PageCacheSlots[1].mPagNumber = -1;
  EXPECT_EQ(hooks.calls, (Texts{"save position", "rating", "show 4", "focus", "recent " + added}));
  // The caption names the page on screen, the new one, fourth of five.
  EXPECT_TRUE(window.Caption().starts_with("new.jpg  4/5 ")) << window.Caption();
  EXPECT_EQ(ListPanelLines(window), 5);
}

TEST_F(OpenPathTest, AFullListDropsItsLastEntryFirst) {
  Texts pictures;
  for (int i = 1; i <= 9999; ++i) pictures.push_back("/pictures/" + std::to_string(i) + ".jpg");
  OpenImageList(pictures, 1);
  const std::string added = File("more.jpg", "");
  OpenPath(added, false, false, kLast, 1, false);
  ASSERT_EQ(modMainStart::FileList().ListCount(), 9999);
  EXPECT_EQ(modMainStart::FileList().List(9997), "/pictures/9998.jpg");
  EXPECT_EQ(modMainStart::FileList().List(9998), added);
}

// Of the comics one start names, the first opens, however long it takes; a start that began later
// replaces it at once, unless with the same comic less than a second later (a double click counted
// twice), and one that began earlier does not, whichever reached this copy first. A start is told by
// its process's start time and id together: a later one given an earlier one's id is another, and one
// whose start time could not be read is ordered after none. A menu opens what it is asked for.
TEST_F(OpenPathTest, OneStartOpensTheFirstComicItNamesAStartThatBeganLaterReplacesIt) {
  const std::string a = ZipPages("a.cbz", {"1.jpg"}), b = ZipPages("b.cbz", {"1.jpg"});
  const std::string earlier = ZipPages("c.cbz", {"1.jpg"});
  const StartIdentity own = platform::OwnStart(), later = Began(1, 4242);
  struct Case {
    const char* name;
    std::optional<StartIdentity> firstStart, secondStart;  // none: a menu
    const std::string& second;
    int64_t gapMs;
    const std::string& open;
    int opens;
    bool secondStartOpenedBefore = false;  // c.cbz, before the first path
  } cases[] = {
      {"this copy's start names a and b, a slow to open", own, own, b, 1100, a, 1},
      {"one copy hands a and b over", later, later, b, 0, a, 1},
      {"another copy's b at once", own, later, b, 0, b, 2},
      {"the same comic from another copy within a second", own, later, a, 1000, a, 1},
      {"the same comic from another copy after 1.1 s", own, later, a, 1100, a, 2},
      {"a menu between two comics of one start", std::nullopt, own, b, 0, b, 2, true},
      {"a menu twice", std::nullopt, std::nullopt, a, 100, a, 2},
      {"a copy that began before this one hands b over", own, Began(-1, 4242), b, 0, a, 1},
      {"the copy that began later hands over first", Began(2, 4300), Began(1, 4301), b, 0, a, 1},
      {"two copies begun in one tick, the higher id first", Began(1, 4301), Began(1, 4300), b, 0, a, 1},
      {"two copies begun in one tick, the lower id first", Began(1, 4300), Began(1, 4301), b, 0, b, 2},
      {"a later copy given the id of the copy whose comic is open", later, Began(300, 4242), b, 3000, b, 2},
      {"a later copy given this copy's id", own, {{own.began + 300, own.pid}}, b, 3000, b, 2},
      {"a copy whose start time could not be read", own, {{0, 4242}}, b, 0, b, 2},
  };
  const auto open = [](std::optional<StartIdentity> start, const std::string& path) {
    if (start)
      app::OpenStartPath(path, 1, *start);
    else
      OpenPath(path, false, false, kMore, 1, false);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::LastArchiveOpenTime = 0;
    modMainStart::LastStartFromOutside.reset();
    if (c.secondStartOpenedBefore) open(c.secondStart, earlier);
    hooks.calls.clear();
    open(c.firstStart, a);
    Pass(c.gapMs);
    open(c.secondStart, c.second);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "view 1"), c.opens);
    EXPECT_EQ(modMainStart::FileList().Tag(), c.open);
  }
}

// A damaged comic that opens nothing takes no start's place: the next comic of its start opens. The
// same damaged comic twice within a second is still one launch, with one message.
TEST_F(OpenPathTest, AComicThatOpensNothingLetsTheNextComicOfItsStartOpen) {
  const std::string broken = File("broken.cbz", "not an archive"), b = ZipPages("b.cbz", {"1.jpg"});
  const StartIdentity own = platform::OwnStart(), later = Began(1, 4242);
  const struct Case {
    const char* name;
    StartIdentity firstStart, secondStart;
    const std::string& second;
    int opens;
  } cases[] = {
      {"this copy's start names the damaged comic and b", own, own, b, 1},
      {"one copy hands the damaged comic and b over", later, later, b, 1},
      {"the damaged comic from another copy within a second", own, later, broken, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::LastArchiveOpenTime = 0;
    modMainStart::LastStartFromOutside.reset();
    hooks.calls.clear();
    const size_t before = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    app::OpenStartPath(broken, 1, c.firstStart);
    Pass(100);
    app::OpenStartPath(c.second, 1, c.secondStart);
    EXPECT_EQ(host.MsgBoxes().size() - before, 1u);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "view 1"), c.opens);
    if (c.opens) {
      EXPECT_EQ(modMainStart::FileList().Tag(), b);
    }
  }
}

TEST_F(OpenPathTest, PdfAndVideoGoToTheirDialogs) {
  Texts shown;
  containers::DocumentDialog& pdf = app::PdfDialog();
  containers::DocumentDialog& video = app::VideoDialog();
  const auto pdfShow = pdf.show, videoShow = video.show;
  pdf.show = [&] {
    shown.push_back("pdf " + modMainStart::SourceDocumentPath + " " + std::to_string(modMainStart::PdfToOpen));
  };
  video.show = [&] { shown.push_back("video " + modMainStart::AppConfig.Slot(335)); };
  const std::string book = File("book.PDF", "%PDF"), film = File("film.mkv", ""), clip = File("clip.MP4", "");
  // A minimised main window comes back maximised before the dialog; any other state stays.
  frmMain& window = LoadMainWindow();
  const auto open = [&](const std::string& path, int16_t page, int state, int stateThen) {
    window.SetWindowState(state);
    OpenPath(path, false, false, kLast, page, false);
    EXPECT_EQ(window.WindowState(), stateThen) << path;
  };
  modMainStart::VideoCreateMode = true;
  open(book, 7, tk::vbMinimized, tk::vbMaximized);
  open(film, 7, tk::vbMinimized, tk::vbMaximized);
  modMainStart::VideoCreateMode = true;
  open(clip, 1, tk::vbNormal, tk::vbNormal);
  pdf.show = pdfShow;
  video.show = videoShow;
  EXPECT_EQ(shown, (Texts{"pdf " + book + " 7", "video " + film, "video " + clip}));
  EXPECT_EQ(modMainStart::SessionPdfsOpened, 1);
  EXPECT_FALSE(modMainStart::VideoCreateMode);
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[335]);
  EXPECT_EQ(hooks.calls, (Texts{"focus", "focus", "focus"}));
}

}  // namespace
}  // namespace openertest
