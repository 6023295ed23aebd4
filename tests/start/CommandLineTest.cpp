// The command line as the start reads it, before anything else runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modMainStartCommandLine.h"

namespace {

using modMainStart::ParseCommandLine;
using modMainStart::StartRole;
using Paths = std::vector<std::string>;

TEST(CommandLine, RolesPathsAndOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    StartRole role;
    Paths paths;
    std::string option;
  };
  const Case cases[] = {
      {"nothing", {}, StartRole::Viewer, {}, ""},
      {"an absolute path", {"/comics/a.cbz"}, StartRole::Viewer, {"/comics/a.cbz"}, ""},
      {"a relative path", {"pages/p 1.jpg"}, StartRole::Viewer, {"/home/reader/pages/p 1.jpg"}, ""},
      {"several, in order", {"b.jpg", "/x/a.jpg"}, StartRole::Viewer, {"/home/reader/b.jpg", "/x/a.jpg"}, ""},
      {"an empty path counts as none", {""}, StartRole::Viewer, {}, ""},
      {"a path after --", {"--", "-x.jpg"}, StartRole::Viewer, {"/home/reader/-x.jpg"}, ""},
      {"-- twice", {"--", "--"}, StartRole::Viewer, {"/home/reader/--"}, ""},
      {"-h", {"-h"}, StartRole::Help, {}, ""},
      {"--help after a path", {"a.jpg", "--help"}, StartRole::Help, {}, ""},
      {"--version", {"--version"}, StartRole::Version, {}, ""},
      {"an unknown option", {"--bogus"}, StartRole::Refused, {}, "--bogus"},
      {"the first option decides", {"--bogus", "--help"}, StartRole::Refused, {}, "--bogus"},
      {"a lone dash", {"-"}, StartRole::Refused, {}, "-"},
      {"Qt's own switches are ours to refuse", {"-platform", "xcb"}, StartRole::Refused, {}, "-platform"},
      {"a worker's switch alone", {"-ext", "a"}, StartRole::Refused, {}, "-ext"},
      {"the worker's form with one more argument",
       {"-ext", "a.cbz", "-fol", "/t", "-pag", "3", "b"},
       StartRole::Refused,
       {},
       "-ext"},
      {"the worker's switches in another order",
       {"-fol", "/t", "-ext", "a.cbz", "-pag", "3"},
       StartRole::Refused,
       {},
       "-fol"},
      {"a path naming the worker's switches",
       {"/x/ -ext a -fol b.jpg"},
       StartRole::Viewer,
       {"/x/ -ext a -fol b.jpg"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const modMainStart::StartRequest request = ParseCommandLine(c.arguments, "/home/reader");
    EXPECT_EQ(request.role, c.role);
    EXPECT_EQ(request.paths, c.paths);
    EXPECT_EQ(request.option, c.option);
  }
}

TEST(CommandLine, TheWorkersFormCarriesItsJob) {
  const modMainStart::StartRequest request =
      ParseCommandLine({"-ext", "/c/a -fol b.cbz", "-fol", "/tmp/PMTEMPCACHE_1_77", "-pag", "12"}, "/home/reader");
  EXPECT_EQ(request.role, StartRole::Worker);
  EXPECT_EQ(request.worker.archive, "/c/a -fol b.cbz");
  EXPECT_EQ(request.worker.folder, "/tmp/PMTEMPCACHE_1_77");
  EXPECT_EQ(request.worker.page, "12");
  EXPECT_TRUE(request.paths.empty());
}

}  // namespace
