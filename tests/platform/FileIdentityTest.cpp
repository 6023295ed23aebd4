/*
 * Checks that a folder's identity belongs to the folder and not to the spelling of its path, by
 * comparing several paths to one folder.
 */
#include "platform/FileIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, LinksReachTheSameFolderAndMissingPathsHaveNone) {
  const std::string root = pmtest::FreshFolder();
  fs::create_directories(root + "/a/b");
  fs::create_directory_symlink(root + "/a", root + "/link");
  const auto a = platform::IdentityOf(root + "/a");
  // Two empty optionals compare equal, so without this the link checks below could pass with no
  // identity found.
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(platform::IdentityOf(root + "/link"), a);
  EXPECT_EQ(platform::IdentityOf(root + "/a/b/.."), a);
  EXPECT_NE(platform::IdentityOf(root + "/a/b"), a);
  EXPECT_FALSE(platform::IdentityOf(root + "/missing").has_value());
  EXPECT_FALSE(platform::IdentityOf("").has_value());
}

}  // namespace
