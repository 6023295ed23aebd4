/*
 * Checks how the program picks its folders from environment variables, the desktop's list of user
 * folders and fallbacks under the home folder. Most tests set or unset variables, call one folder
 * function and compare the path it returns, down to the trailing slash. Variables belong to the
 * whole process, so each case puts its own state in place before the call. The fallback folders
 * are also checked on disk, for their mode and for what happens when a link stands in their place.
 */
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
  // Supplies the home and temporary folders that expected paths are built from, so cases work on
  // these and not on the real user's.
  pmtest::IsolatedEnvironment env;
};

// The trailing slash is part of each result: the temporary folder gains one ("/var/tmp" gives
// "/var/tmp/"), while the program and runtime folders lose theirs ("/run/user/7/" gives
// "/run/user/7").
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
    // Copied into a string before the change, since the pointer getenv returns may not stay valid
    // after setenv.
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

// The variable wins even when the list names another folder, and a relative value such as "pics"
// is not used. In the list, $HOME stands for the home folder; with neither source the answer is an
// empty string.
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
    // Takes away the previous case's list, so that a case without a list line really has none.
    std::filesystem::remove(list);
    if (c.listLine != nullptr)
      pmtest::WriteFile(list,
                        "# written by a tool\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + std::string(c.listLine) + "\n");
    EXPECT_EQ(platform::PicturesFolder(), c.expected);
  }
  unsetenv("XDG_PICTURES_DIR");
}

TEST_F(FoldersTest, ProgramFolderDefaultsToTheExecutablesFolder) {
  unsetenv("PELMORAD_PROGRAM_DIR");
  // On Linux this link names the running executable, so the expected folder does not depend on the
  // working directory or on how the test was started.
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(platform::ProgramFolder(), exe);
}

std::string HostName() {
  char name[256] = {};
  // One byte less than the zeroed buffer, so a name cut short by gethostname still ends in a null.
  gethostname(name, sizeof name - 1);
  return name;
}

// The folder's name ends in the host's name, so machines that share a home folder get separate
// ones. Both it and its parent must be 0700.
TEST_F(FoldersTest, RuntimeFallbackIsPrivateInTheUsersCacheAndRefusesALink) {
  unsetenv("XDG_RUNTIME_DIR");
  const std::string cache = env.home + "/.cache";
  const std::string expected = cache + "/pelmorad/runtime-" + HostName();
  EXPECT_EQ(platform::RuntimeFolder(), expected);
  EXPECT_EQ(pmtest::ModeOf(expected), 0700u);
  EXPECT_EQ(pmtest::ModeOf(cache + "/pelmorad"), 0700u);

  // Something planted a link where the folder should be.
  std::filesystem::remove(expected);
  // The link leads to a folder that exists and belongs to the test, so the refusal can only come
  // from its being a link. The refusal shows as an empty path.
  std::filesystem::create_directory_symlink(env.home, expected);
  EXPECT_EQ(platform::RuntimeFolder(), "");
}

// The name the folder once had in the shared temporary folder, made first by another user, no
// longer keeps the copies of the program from meeting.
TEST_F(FoldersTest, AnotherUsersFolderInTheTemporaryFolderBlocksNoRuntimeFolder) {
  unsetenv("XDG_RUNTIME_DIR");
  const std::string taken = env.temp + "/pelmorad-runtime-" + std::to_string(geteuid());
  std::filesystem::create_directory(taken);
  // Without the right to give it away, a folder open to everyone plays the other user's.
  if (geteuid() != 0 || chown(taken.c_str(), 65534, 65534) != 0) chmod(taken.c_str(), 0777);
  const std::string runtime = platform::RuntimeFolder();
  ASSERT_NE(runtime, "");
  EXPECT_NE(runtime, taken);
  EXPECT_TRUE(platform::IsPrivateFolder(runtime));
}

// This and OnDisk give one fixed answer for every folder, so the cases below do not depend on how
// the machine running them mounts /tmp.
bool InMemory(const std::string&) {
  return true;
}
bool OnDisk(const std::string&) {
  return false;
}

// Work folders stay out of memory: where /tmp is a tmpfs and the user set no TMPDIR, they go to
// the user's own cache folder.
TEST_F(FoldersTest, WorkFoldersGoWhereTheUserSaysElseOnDisk) {
  struct Case {
    const char* name;
    const char* tmpdir;  // nullptr: unset
    bool tmpInMemory;
    bool cacheHomeSet;
    std::string expected;
  } cases[] = {
      {"TMPDIR set", "/var/tmp/", true, false, "/var/tmp/"},
      {"/tmp on disk", nullptr, false, false, "/tmp/"},
      {"/tmp in memory", nullptr, true, false, env.home + "/.cache/pelmorad/"},
      {"/tmp in memory and a cache folder set", nullptr, true, true, env.temp + "/cache/pelmorad/"},
  };
  const std::string ownCache = env.temp + "/cache";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.tmpdir != nullptr ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
    c.cacheHomeSet ? setenv("XDG_CACHE_HOME", ownCache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    platform::SetMemoryFolderQueryForTests(c.tmpInMemory ? InMemory : OnDisk);
    EXPECT_EQ(platform::WorkFolderRoot(), c.expected);
    // Only the cache folders are the program's own; /tmp and /var/tmp belong to the system, so
    // their modes are not checked.
    if (c.expected.ends_with("pelmorad/")) {
      EXPECT_EQ(pmtest::ModeOf(c.expected), 0700u);
    }
  }
  // A link in the place of the program's cache folder is not followed: memory it is.
  unsetenv("TMPDIR");
  setenv("XDG_CACHE_HOME", ownCache.c_str(), 1);
  // The last case created this folder. This remove deletes a folder only when it is empty, so the
  // step relies on WorkFolderRoot leaving nothing inside.
  std::filesystem::remove(ownCache + "/pelmorad");
  std::filesystem::create_directory_symlink(pmtest::FreshFolder("elsewhere"), ownCache + "/pelmorad");
  // The query still answers "in memory" from the last case, so this is the fallback used when the
  // cache folder is refused.
  EXPECT_EQ(platform::WorkFolderRoot(), "/tmp/");
  platform::SetMemoryFolderQueryForTests(nullptr);
}

// A process id in a work folder's name means something only where no other machine writes.
TEST_F(FoldersTest, OnlyThisMachinesOwnFileSystemsAreLocal) {
  struct Case {
    const char* name;
    std::string folder;
    bool local;
  };
  // /proc and /sys exist on this machine but are views made by the kernel, so being present is not
  // enough to count as local. A missing folder gives false as well.
  const Case cases[] = {
      {"the test's temporary folder", env.temp, true},
      {"the kernel's process table", "/proc", false},
      {"the kernel's device tree", "/sys", false},
      {"a folder that does not exist", env.temp + "/missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::OnLocalFileSystem(c.folder), c.local);
  }
}

}  // namespace
