#include "platform/Folders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestFolders.h"

namespace {

class FoldersTest : public testing::Test {
 protected:
  pmtest::IsolatedEnvironment env;
};

TEST_F(FoldersTest, FoldersFollowTheEnvironment) {
  struct Case {
    const char* name;
    const char* variable;
    const char* value;  // nullptr: unset
    std::string (*folder)();
    std::string expected;
  } cases[] = {
      {"program folder override", "PELMORAD_PROGRAM_DIR", "/opt/pm/", platform::ProgramFolder, "/opt/pm"},
      {"config home", "XDG_CONFIG_HOME", "/cfg", platform::AppDataFolder, "/cfg"},
      {"relative config home is ignored", "XDG_CONFIG_HOME", "cfg", platform::AppDataFolder, env.home + "/.config"},
      {"config home unset", "XDG_CONFIG_HOME", nullptr, platform::AppDataFolder, env.home + "/.config"},
      {"temp ends with a slash", "TMPDIR", "/var/tmp", platform::SystemTempFolder, "/var/tmp/"},
      {"temp unset", "TMPDIR", nullptr, platform::SystemTempFolder, "/tmp/"},
      {"runtime", "XDG_RUNTIME_DIR", "/run/user/7/", platform::RuntimeFolder, "/run/user/7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string saved = getenv(c.variable) ? getenv(c.variable) : "";
    if (c.value != nullptr) {
      setenv(c.variable, c.value, 1);
    } else {
      unsetenv(c.variable);
    }
    EXPECT_EQ(c.folder(), c.expected);
    setenv(c.variable, saved.c_str(), 1);
  }
}

TEST_F(FoldersTest, ThePicturesFolderComesFromTheVariableElseTheDesktopsList) {
  struct Case {
    const char* name;
    const char* variable;  // nullptr: unset
    const char* listLine;  // nullptr: no user-dirs.dirs
    std::string expected;
  } cases[] = {
      {"the variable", "/data/pics/", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/data/pics"},
      {"the list under the home folder", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", env.home + "/Bilder"},
      {"an absolute path in the list", nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
      {"a relative path", "pics", nullptr, ""},
      {"neither", nullptr, nullptr, ""},
      {"the home folder itself", nullptr, "XDG_PICTURES_DIR=\"$HOME/\"", env.home},
  };
  const std::string list = platform::AppDataFolder() + "/user-dirs.dirs";
  std::filesystem::create_directories(platform::AppDataFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.variable != nullptr) {
      setenv("XDG_PICTURES_DIR", c.variable, 1);
    } else {
      unsetenv("XDG_PICTURES_DIR");
    }
    std::filesystem::remove(list);
    if (c.listLine != nullptr) pmtest::WriteFile(list, "# written by a tool\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + std::string(c.listLine) + "\n");
    EXPECT_EQ(platform::PicturesFolder(), c.expected);
  }
  unsetenv("XDG_PICTURES_DIR");
}

TEST_F(FoldersTest, ProgramFolderDefaultsToTheExecutablesFolder) {
  unsetenv("PELMORAD_PROGRAM_DIR");
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(platform::ProgramFolder(), exe);
}

TEST_F(FoldersTest, RuntimeFallbackIsPrivateAndRefusesALink) {
  unsetenv("XDG_RUNTIME_DIR");
  std::string expected = env.temp + "/pelmorad-runtime-" + std::to_string(geteuid());
  EXPECT_EQ(platform::RuntimeFolder(), expected);
  struct stat st {};
  ASSERT_EQ(lstat(expected.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Someone else planted a link where the folder should be.
  std::filesystem::remove(expected);
  std::filesystem::create_directory_symlink(env.home, expected);
  EXPECT_EQ(platform::RuntimeFolder(), "");
}

}  // namespace
