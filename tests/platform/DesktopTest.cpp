// The desktop layer: which desktop's tools it takes, the file addresses it writes, and the
// gsettings and xfconf-query backends against fake programs on PATH that record their arguments
// and answer reads from files. No test reaches the machine's own desktop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/DesktopBackends.h"
#include "support/TestFolders.h"

namespace {

using platform::desktop::DesktopKind;

// A folder of fake programs as the whole PATH, so the real tools are never found (the fakes
// name the programs they use by their paths).
class FakeTools {
 public:
  // The old PATH is kept before it is replaced, so that the destructor can give it back to the
  // tests that follow in this process.
  FakeTools() : folder(pmtest::FreshFolder("tools")) {
    const char* path = std::getenv("PATH");
    saved_ = path != nullptr ? path : "";
    setenv("PATH", folder.c_str(), 1);
  }
  ~FakeTools() { setenv("PATH", saved_.c_str(), 1); }

  // The file needs its execute bits, or the search along PATH would not run it.
  void Add(const std::string& name, const std::string& script) const {
    const std::string file = folder + "/" + name;
    pmtest::WriteFile(file, script);
    chmod(file.c_str(), 0755);
  }
  // Every call's arguments, one line each.
  std::vector<std::string> Calls() const {
    // Counts lines that end in a line feed, which the fakes write after each call. The arguments
    // are joined by blanks, so an empty last argument shows as a trailing blank.
    std::vector<std::string> lines;
    const std::string text = pmtest::ReadFile(folder + "/calls");
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
      lines.push_back(text.substr(from, end - from));
    return lines;
  }
  void ForgetCalls() const { pmtest::WriteFile(folder + "/calls", ""); }
  // Shares the folder with the scripts and the record of calls, so a name must not clash with
  // either. The added line feed matches what a real tool prints.
  void Store(const std::string& name, const std::string& value) const {
    pmtest::WriteFile(folder + "/" + name, value + "\n");
  }

  std::string folder;

 private:
  std::string saved_;
};

// A gsettings that keeps each key in a file named "schema.key" and the schema's keys in
// "schema.keys"; reset puts the desktop's default picture back.
constexpr const char* kGsettings = R"(#!/bin/sh
dir=${0%/*}
printf '%s\n' "$*" >> "$dir/calls"
case $1 in
  get) /bin/cat "$dir/$2.$3" 2>/dev/null || echo "''" ;;
  set) printf '%s\n' "$4" > "$dir/$2.$3" ;;
  reset) echo "'file:///usr/share/backgrounds/default.png'" > "$dir/$2.$3" ;;
  list-keys) /bin/cat "$dir/$2.keys" ;;
esac
)";

constexpr const char* kGnome = "org.gnome.desktop.background";
// The blank, the apostrophe and the percent sign each need escaping in the address: %20, %27 and
// %25. The apostrophe would also end the single quotes that gsettings values are written in.
const std::string kPath = "/home/u/my pictures/it's 100%.bmp";
const std::string kUri = "file:///home/u/my%20pictures/it%27s%20100%25.bmp";

TEST(Desktop, TheFirstKnownNameOfTheListDecides) {
  struct Case {
    const char* name;
    DesktopKind kind;
  } cases[] = {
      {"GNOME", DesktopKind::Gnome},         {"ubuntu:GNOME", DesktopKind::Gnome}, {"Budgie:GNOME", DesktopKind::Gnome},
      {"X-Cinnamon", DesktopKind::Cinnamon}, {"KDE", DesktopKind::Plasma},         {"XFCE", DesktopKind::Xfce},
      {"xfce:Unity", DesktopKind::Xfce},     {"MATE", DesktopKind::Unknown},       {"", DesktopKind::Unknown},
  };
  // Unknown names are passed over until a known one turns up, so "ubuntu:GNOME" is Gnome, and case
  // doesn't matter, as "xfce:Unity" shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::desktop::DesktopKindOf(c.name), c.kind);
  }
}

TEST(Desktop, FileAddressesEscapeEverythingButPlainCharactersAndReadBack) {
  EXPECT_EQ(platform::desktop::FileUri(kPath), kUri);
  // Each UTF-8 byte is escaped by itself, so one accented letter becomes two escapes.
  EXPECT_EQ(platform::desktop::FileUri("/a/\xc3\xa9t\xc3\xa9.bmp"), "file:///a/%C3%A9t%C3%A9.bmp");
  EXPECT_EQ(platform::desktop::PathOfUri(kUri), kPath);
  // The host name is dropped and lower-case hex digits are accepted. A plain path passes
  // unchanged, while an address of another scheme gives an empty path.
  EXPECT_EQ(platform::desktop::PathOfUri("file://localhost/a%2fb.png"), "/a/b.png");
  EXPECT_EQ(platform::desktop::PathOfUri("/plain/path.png"), "/plain/path.png");
  EXPECT_EQ(platform::desktop::PathOfUri("https://example.org/a.png"), "");
  EXPECT_EQ(platform::desktop::PathOfUri(""), "");
}

TEST(Desktop, NoKnownDesktopFailsEveryWallpaperCallWithItsReason) {
  const std::string supported = "; the supported desktops are GNOME, Cinnamon, Budgie, KDE Plasma and XFCE";
  const struct {
    const char* name;
    std::string reason;
  } cases[] = {
      {"", "no desktop is named in XDG_CURRENT_DESKTOP" + supported},
      {"MATE", "the desktop \"MATE\" named in XDG_CURRENT_DESKTOP is not supported" + supported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto service = platform::MakeDesktopService(c.name);
    platform::ScopedDesktop installed(*service);
    // Starts from values that a failed read must overwrite, so that leaving them untouched would
    // fail the checks below.
    std::string style = "0", path = "/old.bmp", reason;
    EXPECT_FALSE(platform::Wallpaper::Get(style, path, &reason));
    EXPECT_EQ(style, "-1");
    EXPECT_EQ(path, "");
    EXPECT_EQ(reason, c.reason);
    // Emptied so that the next check sees the reason given by Set and not the one left by Get.
    reason.clear();
    EXPECT_FALSE(platform::Wallpaper::Set("0", "/new.bmp", &reason));
    EXPECT_EQ(reason, c.reason);
  }
}

class GsettingsTest : public testing::Test {
 protected:
  GsettingsTest() {
    tools.Add("gsettings", kGsettings);
    // Values are stored as gsettings prints them, in single quotes. The dark key is listed but has
    // no value yet, so the fake answers a read of it with an empty quoted text.
    tools.Store(std::string(kGnome) + ".keys", "picture-uri\npicture-uri-dark\npicture-options");
    tools.Store(std::string(kGnome) + ".picture-uri", "'file:///usr/share/backgrounds/default.png'");
    tools.Store(std::string(kGnome) + ".picture-options", "'zoom'");
  }
  FakeTools tools;
  // Comes after tools, so the fake PATH is already in place when the service is made. Members are
  // built in the order they are declared.
  std::unique_ptr<platform::DesktopService> gnome = platform::MakeDesktopService("ubuntu:GNOME");
  std::string reason;
};

TEST_F(GsettingsTest, EachStyleIsWrittenAndReadBackWithTheEscapedAddress) {
  struct Case {
    const char* style;
    const char* option;
  } cases[] = {{"0", "stretched"}, {"1", "centered"}, {"2", "wallpaper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    tools.ForgetCalls();
    // Puts another picture in both keys before each round. Otherwise the second round would find
    // its own address already set, and reset calls would join the expected list.
    for (const char* key : {".picture-uri", ".picture-uri-dark"})
      tools.Store(std::string(kGnome) + key, "'file:///elsewhere.png'");
    ASSERT_TRUE(gnome->SetWallpaper(c.style, kPath, reason)) << reason;
    const std::string schema = kGnome;
    // The order is part of the check. Each picture key is read before it is written, to see
    // whether it holds the same address already, and list-keys tells whether the schema has a dark
    // key.
    EXPECT_EQ(tools.Calls(), (std::vector<std::string>{
                                 "get " + schema + " picture-uri",
                                 "list-keys " + schema,
                                 "set " + schema + " picture-options '" + c.option + "'",
                                 "set " + schema + " picture-uri '" + kUri + "'",
                                 "get " + schema + " picture-uri-dark",
                                 "set " + schema + " picture-uri-dark '" + kUri + "'",
                             }));
    std::string style = "x", path;
    ASSERT_TRUE(gnome->GetWallpaper(style, path, reason)) << reason;
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(path, kPath);
  }
}

// GNOME keeps its picture when the same address is set again: the setting goes back first.
TEST_F(GsettingsTest, TheSameAddressAgainIsResetFirstSoTheRewrittenFileShows) {
  // The first call makes the address current, and the second is the one under test.
  ASSERT_TRUE(gnome->SetWallpaper("0", kPath, reason)) << reason;
  tools.ForgetCalls();
  ASSERT_TRUE(gnome->SetWallpaper("0", kPath, reason)) << reason;
  const std::vector<std::string> calls = tools.Calls();
  const std::string schema = kGnome;
  // Gives the number of calls when the call isn't there. That is why set is checked against the
  // size first, and why a missing reset can't come out as less than set.
  const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  const auto set = at("set " + schema + " picture-uri '" + kUri + "'");
  ASSERT_LT(set, static_cast<long>(calls.size()));
  EXPECT_LT(at("reset " + schema + " picture-uri"), set);
  EXPECT_LT(at("reset " + schema + " picture-uri-dark"), static_cast<long>(calls.size()));
}

TEST_F(GsettingsTest, AnOptionBeyondTheThreeReadsAsSuccessAndLeavesTheStyle) {
  for (const char* option : {"'zoom'", "'scaled'", "'spanned'", "'none'"}) {
    SCOPED_TRACE(option);
    tools.Store(std::string(kGnome) + ".picture-options", option);
    // The style is preset to 2, and an option that matches none of the three must leave it so
    // while the path is still read.
    std::string style = "2", path;
    EXPECT_TRUE(gnome->GetWallpaper(style, path, reason)) << reason;
    EXPECT_EQ(style, "2");
    EXPECT_EQ(path, "/usr/share/backgrounds/default.png");
  }
}

TEST_F(GsettingsTest, AnotherStyleTextSetsOnlyTheFileAndASchemaWithoutDarkKeyHasNone) {
  tools.Store("org.cinnamon.desktop.background.keys", "picture-uri\npicture-options");
  const auto cinnamon = platform::MakeDesktopService("X-Cinnamon");
  // The style -1 is none of the three, so picture-options isn't written. The key list has no dark
  // key, so neither a read nor a write of one may appear.
  ASSERT_TRUE(cinnamon->SetWallpaper("-1", kPath, reason)) << reason;
  const std::string schema = "org.cinnamon.desktop.background";
  EXPECT_EQ(tools.Calls(), (std::vector<std::string>{"get " + schema + " picture-uri", "list-keys " + schema,
                                                     "set " + schema + " picture-uri '" + kUri + "'"}));
}

TEST_F(GsettingsTest, WithoutGsettingsBothCallsFailNamingItsPackage) {
  // PATH holds nothing but the tools folder, so deleting the fake makes the program impossible to
  // find.
  std::remove((tools.folder + "/gsettings").c_str());
  std::string style = "0", path = "/x";
  {
    // Goes through Wallpaper::Get, which turns a failure into style -1 and an empty path. The set
    // below is called on the service itself.
    platform::ScopedDesktop installed(*gnome);
    EXPECT_FALSE(platform::Wallpaper::Get(style, path, &reason));
  }
  EXPECT_EQ(style, "-1");
  EXPECT_EQ(path, "");
  EXPECT_EQ(reason, "Debian package libglib2.0-bin");
  EXPECT_FALSE(gnome->SetWallpaper("0", kPath, reason));
  EXPECT_EQ(reason, "Debian package libglib2.0-bin");
}

// An xfconf-query that lists the backdrops from "listing" and records every call.
constexpr const char* kXfconf = R"(#!/bin/sh
dir=${0%/*}
printf '%s\n' "$*" >> "$dir/calls"
case "$*" in
  *"-l -v"*) /bin/cat "$dir/listing" ;;
esac
)";

class XfceTest : public testing::Test {
 protected:
  XfceTest() {
    tools.Add("xfconf-query", kXfconf);
    // The first workspace already shows kPath, the second shows another picture and has no style
    // entry, and the last line is no backdrop and must be passed over.
    tools.Store("listing",
                "/backdrop/screen0/monitorHDMI-1/workspace0/image-style   5\n"
                "/backdrop/screen0/monitorHDMI-1/workspace0/last-image    " +
                    kPath +
                    "\n"
                    "/backdrop/screen0/monitorHDMI-1/workspace1/last-image    /usr/share/backgrounds/xfce.png\n"
                    "/desktop-icons/style                                     2");
  }
  FakeTools tools;
  std::unique_ptr<platform::DesktopService> xfce = platform::MakeDesktopService("XFCE");
  std::string reason;
};

TEST_F(XfceTest, EveryBackdropGetsTheImageAndTheStyleAndTheSameImageIsEmptiedFirst) {
  ASSERT_TRUE(xfce->SetWallpaper("1", kPath, reason)) << reason;
  const std::string w0 = "-c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/";
  const std::string w1 = "-c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace1/";
  // Workspace 0 holds this very image, so it is emptied before being set again, while workspace 1
  // goes straight to the new one. The -n and -t int options let the style be created where it is
  // missing, as on workspace 1.
  EXPECT_EQ(tools.Calls(), (std::vector<std::string>{
                               "-c xfce4-desktop -l -v",
                               w0 + "image-style -n -t int -s 1",
                               w0 + "last-image -s ",
                               w0 + "last-image -s " + kPath,
                               w1 + "image-style -n -t int -s 1",
                               w1 + "last-image -s " + kPath,
                           }));
}

TEST_F(XfceTest, StylesMapBothWaysAndOthersLeaveTheStyle) {
  struct Case {
    const char* style;
    const char* number;
  } cases[] = {{"0", "3"}, {"1", "1"}, {"2", "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    tools.ForgetCalls();
    ASSERT_TRUE(xfce->SetWallpaper(c.style, "/other.bmp", reason)) << reason;
    // Entry 0 is the listing, so entry 1 is the first write, the style of workspace 0. Style 0
    // must go out as 3 there.
    EXPECT_EQ(tools.Calls()[1],
              std::string("-c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/image-style -n -t int -s ") +
                  c.number);
    // The fake records writes without storing them, so the listing is rewritten by hand with the
    // number just sent. A single blank parts name and value here, and the path has a blank of its
    // own that must survive.
    tools.Store("listing", std::string("/backdrop/screen0/monitor0/workspace0/image-style ") + c.number +
                               "\n/backdrop/screen0/monitor0/workspace0/last-image /a b.png");
    std::string style = "x", path;
    ASSERT_TRUE(xfce->GetWallpaper(style, path, reason)) << reason;
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(path, "/a b.png");
    // Brings back the two workspaces for the next round. After the last round it also serves the
    // check below, where number 5 fits no style and the first backdrop's image is reported.
    tools.Store("listing",
                "/backdrop/screen0/monitorHDMI-1/workspace0/image-style   5\n"
                "/backdrop/screen0/monitorHDMI-1/workspace0/last-image    /x.png\n"
                "/backdrop/screen0/monitorHDMI-1/workspace1/last-image    /y.png");
  }
  std::string style = "2", path;
  ASSERT_TRUE(xfce->GetWallpaper(style, path, reason)) << reason;
  EXPECT_EQ(style, "2");  // 5, zoomed
  EXPECT_EQ(path, "/x.png");
}

TEST_F(XfceTest, WithoutXfconfQueryTheReasonNamesItsPackage) {
  std::remove((tools.folder + "/xfconf-query").c_str());
  std::string style, path;
  EXPECT_FALSE(xfce->GetWallpaper(style, path, reason));
  EXPECT_EQ(reason, "xfconf");
  EXPECT_FALSE(xfce->SetWallpaper("0", kPath, reason));
  EXPECT_EQ(reason, "xfconf");
}

TEST(Desktop, PlasmasScriptSetsEveryDesktopWithTheFillModeAndTheImageClearedFirst) {
  struct Case {
    const char* style;
    const char* fill;
  } cases[] = {{"0", "d.writeConfig(\"FillMode\", 0);"},
               {"1", "d.writeConfig(\"FillMode\", 6);"},
               {"2", "d.writeConfig(\"FillMode\", 3);"},
               {"-1", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Only the script's text is checked, nothing is run. Styles 0, 1 and 2 become fill modes 0, 6
    // and 3, and any other style must leave the fill mode out altogether.
    const std::string script = platform::desktop::PlasmaSetScript(c.style, kUri);
    EXPECT_NE(script.find("var all = desktops();"), std::string::npos);
    EXPECT_NE(script.find("d.wallpaperPlugin = \"org.kde.image\";"), std::string::npos);
    if (c.fill != nullptr)
      EXPECT_NE(script.find(c.fill), std::string::npos) << script;
    else
      EXPECT_EQ(script.find("FillMode"), std::string::npos) << script;
    const size_t cleared = script.find("d.writeConfig(\"Image\", \"\");");
    const size_t set = script.find("d.writeConfig(\"Image\", \"" + kUri + "\");");
    ASSERT_NE(set, std::string::npos) << script;
    // If the clearing line were missing, cleared would be npos, the largest value, and this check
    // would fail as well.
    EXPECT_LT(cleared, set);
  }
}

TEST(Desktop, TheFileFakeKeepsTheWallpaperAndTheStyleBeyondTheThreeKeepsTheLastOne) {
  platform::FileDesktop fake(pmtest::FreshFolder("fake") + "/wallpaper");
  std::string style = "x", path = "x", reason;
  // Nothing has been set yet, and that counts as a successful read with empty style and path, not
  // as a failure.
  ASSERT_TRUE(fake.GetWallpaper(style, path, reason));
  EXPECT_EQ(style, "");
  EXPECT_EQ(path, "");
  ASSERT_TRUE(fake.SetWallpaper("2", "/a.bmp", reason));
  // An empty style is none of the three, so the 2 from the call before stays while the path
  // changes.
  ASSERT_TRUE(fake.SetWallpaper("", "/b.bmp", reason));
  ASSERT_TRUE(fake.GetWallpaper(style, path, reason));
  EXPECT_EQ(style, "2");
  EXPECT_EQ(path, "/b.bmp");
  fake.failure = "refused";
  EXPECT_FALSE(fake.SetWallpaper("0", "/c.bmp", reason));
  EXPECT_EQ(reason, "refused");
  // Counts the refused call too: two that succeeded and one that failed.
  EXPECT_EQ(fake.sets.size(), 3u);
}

}  // namespace
