// The names of extraction without files: a page's target name, and the quick extraction's caption.
#include "containers/jobs/ExtractNames.h"

#include <gtest/gtest.h>

#include <string>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"

namespace {

using containers::ExtractNaming;
using containers::ExtractTargetName;

// The container prefix is on, and `entryRoot` stays empty because entry names of such an archive
// are already relative to its top.
ExtractNaming Archive(const std::string& container, bool showLastFolder) {
  ExtractNaming naming;
  naming.openMode = modMainStart::OpenModes::Archive;
  naming.container = container;
  naming.showLastFolder = showLastFolder;
  naming.containerPrefix = true;
  return naming;
}

// Fills in the container, the document and the video together, so a mode that took its name from
// the wrong one would show it in the result.
ExtractNaming Kind(modMainStart::OpenModes openMode) {
  ExtractNaming naming;
  naming.openMode = openMode;
  naming.container = "/pics/Trip";
  naming.sourceDocument = "/docs/Book.v2.pdf";
  naming.videoSource = "/videos/Holiday.mp4";
  naming.containerPrefix = true;
  return naming;
}

// The texts are passed in even when their rule is off, which lets a case prove that a switched-off
// text stays out. The container prefix is left off.
ExtractNaming Custom(bool prefixOn, const std::string& prefix, bool suffixOn, const std::string& suffix) {
  ExtractNaming naming;
  naming.openMode = modMainStart::OpenModes::Images;
  naming.customPrefix = prefixOn;
  naming.prefix = prefix;
  naming.customSuffix = suffixOn;
  naming.suffix = suffix;
  return naming;
}

TEST(ExtractTargetName, TheRulesInFrontOfAndAfterThePagesName) {
  ExtractNaming unpacked = Archive("/c/Comic.cb7", true);
  // Pages of an unpacked archive are full paths in a work folder. The part below this root counts
  // as the entry's own path, so p1.jpg directly under it gets no folder name and "PMTEMP7Z_1"
  // never appears in a target.
  unpacked.entryRoot = "/tmp/PMTEMP7Z_1/";
  // Only the last extension of the container is cut: "Comic.Vol.1.cbz" gives "Comic.Vol.1".
  ExtractNaming both = Archive("/c/Comic.Vol.1.cbz", false);
  both.customPrefix = both.customSuffix = true;
  both.prefix = "my ";
  both.suffix = "_x";
  struct Case {
    const char* name;
    std::string page;
    ExtractNaming naming;
    std::string target;
  };
  // The order is custom prefix, container, last folder, page name, suffix, extension, with "_"
  // after the container and after the folder. Of several folders just the innermost is used, so
  // "Vol\Chapter2\Page01.jpg" gives "Comic_Chapter2_Page01.jpg". For images the prefix is the
  // page's own folder: "/a.jpg" has none and stays "a.jpg" although a container is set.
  const Case cases[] = {
      {"an archive's name", "Chapter2/Page01.jpg", Archive("/c/Comic.cbz", false), "Comic_Page01.jpg"},
      {"pages in several folders", "Chapter2/Page01.jpg", Archive("/c/Comic.cbz", true), "Comic_Chapter2_Page01.jpg"},
      {"folders written with \\", "Vol\\Chapter2\\Page01.jpg", Archive("/c/Comic.cbz", true),
       "Comic_Chapter2_Page01.jpg"},
      {"an entry at the archive's top", "Page01.jpg", Archive("/c/Comic.cbz", true), "Comic_Page01.jpg"},
      {"an unpacked archive's top", "/tmp/PMTEMP7Z_1/p1.jpg", unpacked, "Comic_p1.jpg"},
      {"an unpacked archive's folder", "/tmp/PMTEMP7Z_1/Chapter2/p2.jpg", unpacked, "Comic_Chapter2_p2.jpg"},
      {"a video's frame", "/tmp/frames/frame001.png", Kind(modMainStart::OpenModes::Video), "Holiday_frame001.png"},
      {"a PDF's page", "/tmp/pdf/page-01.png", Kind(modMainStart::OpenModes::Pdf), "Book.v2_page-01.png"},
      {"an image in a folder", "/pics/Trip/a.jpg", Kind(modMainStart::OpenModes::Images), "Trip_a.jpg"},
      {"an image in /", "/a.jpg", Kind(modMainStart::OpenModes::Images), "a.jpg"},
      {"no rule on", "Chapter2/Page01.jpg", ExtractNaming{}, "Page01.jpg"},
      {"suffix without extension", "/p/page7", Custom(false, "", true, "_x"), "page7_x"},
      {"suffix before the extension", "/p/page7.jpg", Custom(false, "", true, "_x"), "page7_x.jpg"},
      {"custom prefix", "/p/page7.jpg", Custom(true, "Scan ", false, ""), "Scan page7.jpg"},
      {"prefix off keeps its text out", "/p/page7.jpg", Custom(false, "Scan ", false, "_x"), "page7.jpg"},
      // A "." in the container's name is no extension of the page.
      {"all rules, a dotted archive", "page7", both, "my Comic.Vol.1_page7_x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractTargetName(c.page, c.naming), c.target);
  }
}

// The target name is joined to the destination, so it has to be one plain file name. Anything else
// gives an empty string, which callers must take as "do not write".
TEST(ExtractTargetName, ANameThatWouldLeaveTheDestinationIsNone) {
  struct Case {
    const char* name;
    std::string page;
    ExtractNaming naming;
  };
  // The check is on the finished name, not on its parts: "/p/" has no file name, and with the
  // prefix ".." the whole result would be "..", the parent folder. The NUL case gives its length
  // of 3, as a plain literal would end at the NUL and leave just "a".
  const Case cases[] = {
      {"a prefix with a folder", "/p/page7.jpg", Custom(true, "a/b", false, "")},
      {"a prefix going up", "/p/page7.jpg", Custom(true, "../", false, "")},
      {"a suffix with a folder", "/p/page7.jpg", Custom(false, "", true, "/x")},
      {"a name that goes up", "/p/..", Custom(false, "", false, "")},
      {"an entry of a folder only", "Chapter2/", Archive("", false)},
      {"a prefix that is ..", "/p/", Custom(true, "..", false, "")},
      {"a NUL", "/p/page7.jpg", Custom(true, std::string("a\0b", 3), false, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractTargetName(c.page, c.naming), "");
  }
}

TEST(QuickExtractCaption, TheFolderWholeOrItsLastNameCut) {
  struct Case {
    const char* name;
    std::string folder;
    std::string shown;
  };
  // Up to 14 characters the folder is shown whole; "/home/u/comics" has exactly 14, and one more
  // leaves the last name alone. A last name that is itself too long keeps its first 13 characters
  // and gets "..". Ten two-byte letters after "/d/" are 23 bytes but 13 characters, so that folder
  // still fits.
  const Case cases[] = {
      {"a short folder", "/tmp/out", " /tmp/out/"},
      {"with its /", "/tmp/out/", " /tmp/out/"},
      {"14 characters", "/home/u/comics", " /home/u/comics/"},
      {"15 characters", "/home/u/comicsX", " /comicsX/"},
      {"a long folder", "/home/user/Pictures/Scans", " /Scans/"},
      {"a long last name", "/home/user/AVeryLongFolderName", " /AVeryLongFold../"},
      {"letters of two bytes count once", "/d/\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
       " /d/\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9/"},
      {"nothing chosen yet: the text alone", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `shown` brings its own leading blank, so with no folder the text runs straight into the tab.
    EXPECT_EQ(containers::QuickExtractCaption("Quick", c.folder, "Shift+E"), "Quick" + c.shown + "\tShift+E");
  }
}

TEST(QuickExtractCaption, ComesFromTheDestinationTheLanguageAndTheShortcut) {
  // The settings and language are global, so the test starts from a clean state and restores it at
  // the end. The language is loaded and selected before the caption is asked for, because its text
  // comes from there.
  modMainStart::ResetCoreState();
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  // At 25 characters the path is over the limit, so "Scans" alone is expected.
  modMainStart::AppConfig.Slot(65) = "/home/user/Pictures/Scans";
  modMainStart::AppConfig.Slot(251) = "2";   // Shift
  modMainStart::AppConfig.Slot(256) = "17";  // E
  EXPECT_EQ(containers::QuickExtractCaption(), "Quickly Extract image files /Scans/\tShift+E");
  modMainStart::ResetCoreState();
}

}  // namespace
