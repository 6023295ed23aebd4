/*
 * Tests how file types are tied to the program through the freedesktop files: desktop entries,
 * mimeapps.list, theme icons and MIME packages. The fixture gives each test folders of its own;
 * Register writes an association there, and the tests then read the files directly or ask
 * modFileAssoc, whose registry-style functions answer from the same files. Later tests run
 * scripts/remove-associations after registering and compare what is left with what was there
 * before. Order matters within a test, since a registration changes the shared mimeapps.list and
 * may remove older entries of the program.
 */
#include "core/modFileAssoc.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/programs/Programs.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/surface/Surface.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set for one test and put back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // getenv returns a pointer into the environment, which the setenv below may make invalid, so
    // the old value is copied first.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // A variable that was not set is removed again; setting it to an empty text would leave a
    // different state, because getenv would then find it.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive the object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

void WriteExecutable(const std::string& path, const std::string& script) {
  pmtest::WriteFile(path, script);
  chmod(path.c_str(), 0755);
}

void WriteIn(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  pmtest::WriteFile(path, text);
}

// Every regular file under a folder with its bytes, by path.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are left out, so two results can be equal even if one tree has an extra empty
    // folder.
    if (entry.is_regular_file()) files[entry.path().string()] = pmtest::ReadFile(entry.path().string());
  }
  return files;
}

// A plain square of the size asked for, in place of the look's drawing of the program's icon.
tk::PictureRef DrawSquare(int size) {
  tk::Bitmap32 square;
  square.Allocate(size, size, 0x00336699);
  return tk::MakePicture(square);
}

// The width a PNG file's header gives (0 for anything else).
int PngWidth(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 4, "\x89PNG") != 0) return 0;
  int width = 0;
  // The width is stored big-endian in bytes 16 to 19: 0, 0, 1, 0 gives 256. The cast keeps bytes
  // above 127 from counting as negative.
  for (int i = 16; i < 20; ++i) width = width * 256 + static_cast<unsigned char>(png[i]);
  return width;
}

// Each test has XDG folders of its own, and the program is an executable file in its folder.
class FileAssociationsTest : public testing::Test {
 protected:
  FileAssociationsTest() { WriteExecutable(program, "#!/bin/sh\nexit 0\n"); }

  void Register(const std::string& extension, const std::string& progId = "Pelmorad_2_820",
                const core::IconDrawer& icon = DrawSquare) {
    modFileAssoc::RegisterFileExtension(extension, env.program, "pelmorad", progId, "Pelmorad", icon);
  }
  std::string Applications() const { return xdg.dataHome + "/applications/"; }
  std::string UserMimeapps() const { return env.config + "/mimeapps.list"; }
  // An installed entry of another program (or an old one of ours) in the system's folder.
  void InstallSystemEntry(const std::string& id) const {
    // A default counts only if the entry it names is installed, so tests that expect another
    // program's entry to be found call this first.
    WriteIn(xdg.dataDirs.front() + "/applications/" + id, "[Desktop Entry]\nType=Application\nName=" + id + "\n");
  }

  // Members are built in this order: env has to set up the folders before program takes its path
  // from them and CurrentXdgFolders is asked, and all three exist when the constructor's body
  // writes the executable.
  pmtest::IsolatedEnvironment env;
  const std::string program = env.program + "/pelmorad";
  const platform::XdgFolders xdg = platform::CurrentXdgFolders();
};

TEST_F(FileAssociationsTest, RegisteringWritesTheEntryTheIconAndTheDefaultAndKeepsTheRestOfMimeapps) {
  const std::string before =
      "# the user's own\n[Added Associations]\napplication/vnd.comicbook+zip=other.desktop;\n\n"
      "[Default Applications]\nimage/png=other-viewer.desktop\n\n[Removed Associations]\ntext/plain=x.desktop\n";
  pmtest::WriteFile(UserMimeapps(), before);
  // A script with the name of the desktop's tool, put first on PATH, appends its arguments to a
  // file, so the calls can be counted.
  const std::string tools = pmtest::FreshFolder("tools"), calls = tools + "/calls";
  WriteExecutable(tools + "/update-desktop-database", "#!/bin/sh\necho \"$@\" >> '" + calls + "'\n");
  ScopedVariable path("PATH", tools + ":" + std::getenv("PATH"));

  Register("cbz");
  Register("CBR");

  // The new lines go to the end of the defaults group, before its closing blank line, and the
  // other groups stay byte for byte. The ProgID appears in lower case as the entry's name.
  EXPECT_EQ(pmtest::ReadFile(UserMimeapps()),
            "# the user's own\n[Added Associations]\napplication/vnd.comicbook+zip=other.desktop;\n\n"
            "[Default Applications]\nimage/png=other-viewer.desktop\n"
            "application/vnd.comicbook+zip=pelmorad_2_820.desktop\n"
            "application/vnd.comicbook-rar=pelmorad_2_820.desktop\n\n"
            "[Removed Associations]\ntext/plain=x.desktop\n");
  EXPECT_EQ(pmtest::ReadFile(Applications() + "pelmorad_2_820.desktop"),
            "[Desktop Entry]\nType=Application\nName=Pelmorad\nExec=\"" + program +
                "\" %f\nIcon=pelmorad\nTerminal=false\nNoDisplay=true\nCategories=Graphics;Viewer;\n"
                "MimeType=application/vnd.comicbook+zip;application/vnd.comicbook-rar;\n");
  // The drawer handed in draws each of the theme's sizes.
  for (int size : {16, 32, 48, 128}) {
    const std::string side = std::to_string(size);
    SCOPED_TRACE(side);
    EXPECT_EQ(PngWidth(pmtest::ReadFile(xdg.dataHome + "/icons/hicolor/" + side + "x" + side + "/apps/pelmorad.png")),
              size);
  }
  // One call for each of the two registrations, with the folder that holds the entry.
  EXPECT_EQ(pmtest::ReadFile(calls), xdg.dataHome + "/applications\n" + xdg.dataHome + "/applications\n");
  EXPECT_EQ(modFileAssoc::GetExtensionProgID("cbz"), "pelmorad_2_820");
  // The numbers 2 and 820 in the name are read as one number, 2820.
  EXPECT_EQ(modFileAssoc::GetAssociationVersion("cbr", false), 2820);
  // Neither an unknown extension nor an image type is touched by that.
  Register("txt");
  // image/png names other-viewer.desktop in mimeapps.list, but no such entry is installed, so no
  // ProgID is found.
  EXPECT_EQ(modFileAssoc::GetExtensionProgID("png"), "");
  EXPECT_FALSE(fs::exists(xdg.dataHome + "/mime"));
}

TEST_F(FileAssociationsTest, WithoutAnIconTheEntryKeepsItsOwn) {
  WriteIn(Applications() + "pelmorad_2_820.desktop",
          "[Desktop Entry]\nName=Old\nIcon=my-own-icon\nMimeType=image/png;\nX-Other=1\n");
  // An empty drawer means no icon: the Icon line of the old entry is taken over. Its MIME types
  // are merged with the new one, jpe adding image/jpeg after image/png, while the rest is written
  // anew and X-Other is lost.
  Register("jpe", "Pelmorad_2_820", {});
  EXPECT_EQ(pmtest::ReadFile(Applications() + "pelmorad_2_820.desktop"),
            "[Desktop Entry]\nType=Application\nName=Pelmorad\nExec=\"" + program +
                "\" %f\nIcon=my-own-icon\nTerminal=false\nNoDisplay=true\nCategories=Graphics;Viewer;\n"
                "MimeType=image/png;image/jpeg;\n");
  EXPECT_FALSE(fs::exists(xdg.dataHome + "/icons"));
  Register("jfif");
  EXPECT_EQ(platform::DesktopEntryValue(pmtest::ReadFile(Applications() + "pelmorad_2_820.desktop"), "Icon"),
            "pelmorad");
}

// The version an extension's association stands for, as the default of its MIME type names it;
// the four JPEG extensions share theirs.
TEST_F(FileAssociationsTest, TheVersionComesFromTheDefaultEntryOfTheType) {
  struct Case {
    const char* name;
    const char* named;  // the default line's entry; "" for no line
    bool installed;
    // The two answers differ for a default that is not the program's: 0 when the second argument
    // is true, kUnclaimedAssociation when it is false.
    int32_t claimed, unclaimed;
  };
  const Case cases[] = {
      {"an older build", "pelmorad_2_790.desktop", true, 2790, 2790},
      {"a newer build in capitals", "PELMORAD_2_830.desktop", true, 2830, 2830},
      {"the word alone", "pelmorad.desktop", true, 0, 0},
      {"a beta: every digit counts", "pelmorad_2_820_b3.desktop", true, 28203, 28203},
      {"another program's", "org.example.Viewer.desktop", true, 0, core::kUnclaimedAssociation},
      {"none", "", false, 0, core::kUnclaimedAssociation},
      {"a default that is not installed", "pelmorad_2_790.desktop", false, 0, core::kUnclaimedAssociation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the entries of the case before, so that a default counts as installed only through
    // this case's entry.
    fs::remove_all(xdg.dataDirs.front());
    if (c.installed) InstallSystemEntry(c.named);
    pmtest::WriteFile(UserMimeapps(), std::string("[Default Applications]\n") +
                                          (*c.named != '\0' ? std::string("image/jpeg=") + c.named + "\n" : ""));
    for (const char* extension : {"jpg", "JFIF"}) {
      EXPECT_EQ(modFileAssoc::GetAssociationVersion(extension, true), c.claimed) << extension;
      EXPECT_EQ(modFileAssoc::GetAssociationVersion(extension, false), c.unclaimed) << extension;
    }
  }
}

TEST_F(FileAssociationsTest, TheDefaultIsLookedUpInTheXdgOrder) {
  // XDG_CURRENT_DESKTOP is a list. No file here belongs to X-Test, so the search goes on to GNOME,
  // whose name is used in lower case in gnome-mimeapps.list.
  ScopedVariable desktop("XDG_CURRENT_DESKTOP", "X-Test:GNOME");
  // These four entries are installed, so the order of the files alone decides between them;
  // gone.desktop is not among them and has to be skipped.
  for (const char* id : {"desktop.desktop", "user.desktop", "system.desktop", "data.desktop"}) InstallSystemEntry(id);
  const std::string desktopFile = env.config + "/gnome-mimeapps.list";
  const std::string systemFile = xdg.configDirs.front() + "/mimeapps.list";
  pmtest::WriteFile(desktopFile, "[Default Applications]\nimage/png=desktop.desktop\n");
  pmtest::WriteFile(UserMimeapps(), "[Default Applications]\nimage/png=gone.desktop;user.desktop\n");
  WriteIn(systemFile, "[Default Applications]\nimage/png=system.desktop\n");
  WriteIn(xdg.dataDirs.front() + "/applications/mimeapps.list", "[Default Applications]\nimage/png=data.desktop\n");
  struct Step {
    const char* name;
    std::string removed;  // before the look-up
    const char* found;
  };
  // The steps build on each other: each one after the first removes the file that gave the
  // previous answer, so the next in order has to answer.
  const Step steps[] = {{"the desktop's own file first", "", "desktop"},
                        {"an entry not installed is passed over", desktopFile, "user"},
                        {"then the system's config folders", UserMimeapps(), "system"},
                        {"then the data folders", systemFile, "data"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (!step.removed.empty()) fs::remove(step.removed);
    EXPECT_EQ(modFileAssoc::GetExtensionProgID("png"), step.found);
  }
}

TEST_F(FileAssociationsTest, RegistryReadsAnswerFromTheAssociations) {
  Register("cbz");
  InstallSystemEntry("org.example.Viewer.desktop");
  struct Case {
    const char* name;
    uint32_t root;
    std::string key, valueName, value;
  };
  // Extensions are matched without regard to case, and the subkeys of a ProgID are answered from
  // the lines of its desktop entry: DefaultIcon from Icon, the open command from Exec. The Name of
  // the example viewer is its file name, because InstallSystemEntry writes it so.
  const Case cases[] = {
      {"an extension", modFileAssoc::HKEY_CLASSES_ROOT, ".CBZ", "", "pelmorad_2_820"},
      {"the ProgID", modFileAssoc::HKEY_CLASSES_ROOT, "Pelmorad_2_820", "", "Pelmorad"},
      {"its icon", modFileAssoc::HKEY_CLASSES_ROOT, "Pelmorad_2_820\\DefaultIcon", "", "pelmorad"},
      {"its command", modFileAssoc::HKEY_CLASSES_ROOT, "Pelmorad_2_820\\shell\\open\\command\\", "",
       "\"" + program + "\" %f"},
      {"another program's ProgID", modFileAssoc::HKEY_CLASSES_ROOT, "org.example.Viewer", "",
       "org.example.Viewer.desktop"},
      {"an extension without a default", modFileAssoc::HKEY_CLASSES_ROOT, ".png", "", "default"},
      {"an extension of no type", modFileAssoc::HKEY_CLASSES_ROOT, ".xyz", "", "default"},
      {"a program not installed", modFileAssoc::HKEY_CLASSES_ROOT, "WinRAR\\shell\\open\\command\\", "", "default"},
      {"a named value", modFileAssoc::HKEY_CLASSES_ROOT, ".cbz", "Content Type", "default"},
      {"another root", modFileAssoc::HKEY_CURRENT_USER, ".cbz", "", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent value gives back the caller's default text here, while RegQueryDefaultValue has no
    // such argument and gives an empty string.
    EXPECT_EQ(modFileAssoc::RegQueryStringValue(c.root, c.key, c.valueName, "default"), c.value);
    if (c.valueName.empty()) {
      EXPECT_EQ(modFileAssoc::RegQueryDefaultValue(c.key, c.root), c.value == "default" ? "" : c.value);
    }
  }
}

// An upgrade leaves no stale entry: an older entry of the program's own goes once no default of
// any file names it; entries that are not of that shape stay, the user's own among them however
// their names begin and whatever digits they hold.
TEST_F(FileAssociationsTest, OlderOwnEntriesGoOnceNoDefaultNamesThem) {
  // bmp moves from 1_5 to 2_800, which leaves 1_5 without a default. 2_790 keeps two, for cbz and
  // png, and may go only when both have moved to 2_820.
  Register("cbz", "Pelmorad_2_790");
  Register("png", "Pelmorad_2_790", {});
  Register("bmp", "Pelmorad_1_5", {});
  Register("bmp", "Pelmorad_2_800", {});
  // pelmorad_2_900 has the program's shape but is newer than 2_820, so it stays as well.
  const char* const users[] = {"pelmorad.desktop",           "pelmorad_2_900.desktop",
                               "pelmorad_backup1.desktop",   "pelmorad_2_790 copy.desktop",
                               "pelmorad_2_790_old.desktop", "pelmorad_2.desktop"};
  for (const char* entry : users) WriteIn(Applications() + entry, "[Desktop Entry]\nName=the user's\n");
  Register("cbz");
  EXPECT_TRUE(fs::exists(Applications() + "pelmorad_2_790.desktop"));  // png's default still
  EXPECT_FALSE(fs::exists(Applications() + "pelmorad_1_5.desktop"));
  Register("png");
  EXPECT_FALSE(fs::exists(Applications() + "pelmorad_2_790.desktop"));
  for (const char* kept : users) EXPECT_TRUE(fs::exists(Applications() + kept)) << kept;
  EXPECT_TRUE(fs::exists(Applications() + "pelmorad_2_820.desktop"));
}

// The desktop's own tools, as test tools, read what the program wrote.
TEST_F(FileAssociationsTest, TheFreedesktopToolsFindTheDefaultAndTheComicType) {
  for (const char* tool : {"xdg-mime", "update-mime-database", "gio"}) {
    if (platform::FindProgramInPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  Register("cbz");
  Register("cba");
  // For cba the program writes a MIME package of its own, which ties the file name pattern to a
  // type.
  EXPECT_NE(pmtest::ReadFile(xdg.dataHome + "/mime/packages/pelmorad-cba.xml").find("<glob pattern=\"*.cba\"/>"),
            std::string::npos);
  const std::string comic = env.temp + "/story.cba";
  // The text matches no archive format, so the type can come only from the name.
  pmtest::WriteFile(comic, "not an archive at all");
  const auto run = [](std::vector<std::string> arguments) {
    platform::ProcessRequest request{"xdg-mime", std::move(arguments), "", platform::OutputMode::Capture};
    return platform::RunProcess(request, {.timeoutMs = 60000}).output;
  };
  EXPECT_EQ(run({"query", "default", "application/vnd.comicbook+zip"}), "pelmorad_2_820.desktop\n");
  EXPECT_EQ(run({"query", "default", "application/x-cba"}), "pelmorad_2_820.desktop\n");
  // xdg-mime asks gio for a file's type on this desktop; gio reads the user's MIME database.
  ScopedVariable desktop("XDG_CURRENT_DESKTOP", "GNOME");
  EXPECT_EQ(run({"query", "filetype", comic}), "application/x-cba\n");
}

// scripts/remove-associations, run as a user would run it.
platform::ProcessResult RemoveAssociations() {
  platform::ProcessRequest request{
      PELMORAD_SOURCE_DIR "/scripts/remove-associations", {}, "", platform::OutputMode::Capture};
  return platform::RunProcess(request, {.timeoutMs = 60000});
}

TEST_F(FileAssociationsTest, RemoveAssociationsGivesBackTheFormerFiles) {
  // CR LF and bare LF are mixed here, and the script has to keep each line's own ending.
  pmtest::WriteFile(UserMimeapps(),
                    "[Default Applications]\r\nimage/png=other.desktop\r\n\r\n# a comment\n[Added Associations]\n"
                    "image/png=other.desktop;\n");
  WriteIn(Applications() + "other.desktop", "[Desktop Entry]\nName=other\n");
  WriteIn(Applications() + "pelmorad.desktop", "[Desktop Entry]\nName=a launcher of the user's\n");
  WriteIn(xdg.dataHome + "/icons/hicolor/32x32/apps/other.png", "png");
  const auto before = FilesUnder(env.home);
  for (const char* extension : {"cbz", "cba", "jpg", "tif"}) Register(extension);
  Register("bmp", "Pelmorad_2_790");
  // Another program took the TIFF type over since: that line is its own now.
  pmtest::WriteFile(UserMimeapps(), platform::WithDefault(pmtest::ReadFile(UserMimeapps()), "image/tiff", "t.desktop"));
  // Shows that the registrations did change files; otherwise the comparison at the end could pass
  // without any removal.
  ASSERT_NE(FilesUnder(env.home), before);

  const platform::ProcessResult result = RemoveAssociations();
  EXPECT_TRUE(result.Succeeded()) << result.output;

  // The expected state is the former one plus the line for t.desktop, so entries, icons and the
  // MIME package of the program must all be gone.
  auto expected = before;
  expected[UserMimeapps()] =
      "[Default Applications]\r\nimage/png=other.desktop\r\n\r\n# a comment\nimage/tiff=t.desktop\n"
      "[Added Associations]\nimage/png=other.desktop;\n";
  EXPECT_EQ(FilesUnder(env.home), expected);
}

// Only the names the program writes go: the user's own entries, defaults and MIME packages whose
// names begin as the program's do stay.
TEST_F(FileAssociationsTest, RemoveAssociationsTakesOnlyTheProgramsOwnNames) {
  const std::string packages = xdg.dataHome + "/mime/packages/";
  const std::vector<std::string> users = {
      Applications() + "pelmorad.desktop", Applications() + "pelmorad_backup1.desktop",
      Applications() + "Pelmorad_2_790 copy.desktop", Applications() + "pelmorad_2_820_mine.desktop",
      packages + "pelmorad-mine.xml"};
  for (const std::string& file : users) WriteIn(file, "the user's");
  // Names an entry that begins like the program's but is the user's, so the line has to survive
  // the script.
  const std::string defaults = "[Default Applications]\ntext/plain=pelmorad_backup1.desktop\n";
  pmtest::WriteFile(UserMimeapps(), defaults);
  Register("cba");
  Register("bmp", "Pelmorad_2_790");
  // Without this the check for its removal below could pass for a file that never existed.
  ASSERT_TRUE(fs::exists(packages + "pelmorad-cba.xml"));

  const platform::ProcessResult result = RemoveAssociations();
  EXPECT_TRUE(result.Succeeded()) << result.output;
  for (const std::string& file : users) EXPECT_EQ(pmtest::ReadFile(file), "the user's") << file;
  EXPECT_EQ(pmtest::ReadFile(UserMimeapps()), defaults);
  for (const std::string& own : {Applications() + "pelmorad_2_820.desktop", Applications() + "pelmorad_2_790.desktop",
                                 packages + "pelmorad-cba.xml"})
    EXPECT_FALSE(fs::exists(own)) << own;
}

// An entry is the program's only when its name is exactly what a ProgID of its gives: each number
// without a leading zero, the two read together within 32 bits. The renewal at the start and
// scripts/remove-associations leave any other entry, and a default that names it, as they were.
TEST_F(FileAssociationsTest, EntriesWithNumbersPastWhatTheProgramWritesStay) {
  struct Case {
    const char* name;
    std::string id;
    bool own;
    bool older;  // than this build's, so the renewal takes it
  };
  // The two numbers are joined as digits: 21474 and 83647 give 2147483647, the largest signed
  // 32-bit value, and 83648 is one past it. That highest version is the program's own but not
  // older than 2_820, so the renewal leaves it and the script takes it.
  const Case cases[] = {
      {"a major with a leading zero", "pelmorad_01_2.desktop", false, false},
      {"a minor with a leading zero", "pelmorad_1_02.desktop", false, false},
      {"a version past 32 bits", "pelmorad_21474_83648.desktop", false, false},
      {"an older build's", "pelmorad_1_2.desktop", true, true},
      {"a major of 0", "pelmorad_0_5.desktop", true, true},
      {"the highest version", "pelmorad_21474_83647.desktop", true, false},
  };
  for (const Case& c : cases) WriteIn(Applications() + c.id, "[Desktop Entry]\nName=" + c.id + "\n");
  Register("cbz");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("the renewal: ") + c.name);
    EXPECT_EQ(fs::exists(Applications() + c.id), !c.older);
  }

  std::string defaults = pmtest::ReadFile(UserMimeapps());
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The renewal has removed the older entries, so all of the cases are written again, each now
    // with a default under a type of its own.
    WriteIn(Applications() + cases[i].id, "[Desktop Entry]\nName=" + cases[i].id + "\n");
    defaults = platform::WithDefault(defaults, "x-test/" + std::to_string(i), cases[i].id);
  }
  pmtest::WriteFile(UserMimeapps(), defaults);
  const platform::ProcessResult result = RemoveAssociations();
  EXPECT_TRUE(result.Succeeded()) << result.output;
  const std::string left = pmtest::ReadFile(UserMimeapps());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string("scripts/remove-associations: ") + cases[i].name);
    EXPECT_EQ(fs::exists(Applications() + cases[i].id), !cases[i].own);
    // The default line goes or stays together with the entry it names.
    EXPECT_EQ(left.find("x-test/" + std::to_string(i) + "=" + cases[i].id + "\n") != std::string::npos, !cases[i].own);
  }
  EXPECT_FALSE(fs::exists(Applications() + "pelmorad_2_820.desktop"));
}

// A defaults group, or the whole file, that only the program's lines made goes with them.
TEST_F(FileAssociationsTest, RemoveAssociationsTakesBackAGroupOrAFileOfItsOwn) {
  struct Case {
    const char* name;
    std::optional<std::string> mimeapps;
  };
  // A file that the registration created has to disappear; one that existed without a defaults
  // group has to come back byte for byte, without the group.
  const Case cases[] = {{"no file", std::nullopt},
                        {"no defaults group", "# mine\n[Added Associations]\nimage/png=other.desktop;\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the file; the nullopt case needs it absent and not empty.
    fs::remove(UserMimeapps());
    if (c.mimeapps) pmtest::WriteFile(UserMimeapps(), *c.mimeapps);
    Register("cbt");
    ASSERT_TRUE(RemoveAssociations().Succeeded());
    if (c.mimeapps) {
      EXPECT_EQ(pmtest::ReadFile(UserMimeapps()), *c.mimeapps);
    } else {
      EXPECT_FALSE(fs::exists(UserMimeapps()));
    }
  }
}

}  // namespace
